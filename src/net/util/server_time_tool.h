#pragma once

#include <cstdint>
#include <ctime>

namespace qm {

// The server clock: Unix seconds set once, then advanced by the monotonic clock so that
// changing the device clock later does not move request timestamps.
class ServerTimeTool {
 public:
  using MonotonicSource = double (*)();

  // Ignored unless above 0 and different from the stored value.
  static void Set(double seconds);
  static double ServerTimeSpanSeconds();
  // Rounded to the nearest second, ties to even; clamped to the 32-bit range.
  static int32_t ServerTimeSpanSecondsInt32();

  // A second clock of the same kind, set without checks.
  static void SetLogin(double seconds);
  static double ServerLoginTimeSpanSeconds();

  // 1970-01-01 00:00 UTC plus `seconds`, as local time.
  static std::tm TimeSpanToDateTime(int64_t seconds);
  static std::tm ServerTimeToLocalDateTime();

  // Seconds since start-up read for "now"; nullptr restores Clock::RealtimeSinceStartup.
  static void SetMonotonicSource(MonotonicSource source);

  static inline double serverTimeSpanSeconds = 0;
  static inline double realtimeSinceStartup = 0;
  static inline double serverLoginTimeSpanSeconds = 0;
  static inline double realtimeLoginSinceStartup = 0;

 private:
  static double Now();
};

}  // namespace qm

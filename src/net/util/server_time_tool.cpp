/*
 * Keeps two clocks, server and login, each as a base value plus the monotonic reading taken when
 * it was set. Reading one adds the time elapsed since that reading, so a base and its reading must
 * change together.
 */
#include "net/util/server_time_tool.h"

#include <cmath>
#include <limits>

#include "engine/core/clock.h"

namespace qm {
namespace {
ServerTimeTool::MonotonicSource g_source = nullptr;
}

double ServerTimeTool::Now() { return g_source ? g_source() : Clock::RealtimeSinceStartup(); }

void ServerTimeTool::SetMonotonicSource(MonotonicSource source) { g_source = source; }

void ServerTimeTool::Set(double seconds) {
  // Written as a negation so that NaN is refused too. A repeated value keeps the old reading: 1000
  // sent again 5 seconds later would otherwise turn the clock back from 1005 to 1000.
  if (!(seconds > 0) || seconds == serverTimeSpanSeconds) return;
  serverTimeSpanSeconds = seconds;
  realtimeSinceStartup = Now();
}

double ServerTimeTool::ServerTimeSpanSeconds() { return serverTimeSpanSeconds + (Now() - realtimeSinceStartup); }

int32_t ServerTimeTool::ServerTimeSpanSecondsInt32() {
  // nearbyint in the default rounding mode rounds half to even.
  const double rounded = std::nearbyint(ServerTimeSpanSeconds());
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // Clamped before the cast, since converting an out-of-range double to int32_t is undefined.
  if (!(rounded >= kMin)) return std::numeric_limits<int32_t>::min();  // also NaN
  if (rounded > kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

void ServerTimeTool::SetLogin(double seconds) {
  serverLoginTimeSpanSeconds = seconds;
  realtimeLoginSinceStartup = Now();
}

double ServerTimeTool::ServerLoginTimeSpanSeconds() {
  return serverLoginTimeSpanSeconds + (Now() - realtimeLoginSinceStartup);
}

std::tm ServerTimeTool::TimeSpanToDateTime(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::tm ServerTimeTool::ServerTimeToLocalDateTime() { return TimeSpanToDateTime(ServerTimeSpanSecondsInt32()); }

}  // namespace qm

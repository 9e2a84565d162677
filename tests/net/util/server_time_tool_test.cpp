/*
 * Checks a server clock that keeps the last stamp received and adds the time a monotonic source
 * has counted since then. A fake source stands in for the real one, so each test chooses the
 * elapsed seconds exactly. The synchronised clock filters the stamps it is given, while the login
 * clock takes any value.
 */
#include "net/util/server_time_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace qm {
namespace {

double g_monotonic = 0;
double FakeMonotonic() { return g_monotonic; }

class ServerTimeToolTest : public ::testing::Test {
 protected:
  // The tool's state is static and outlives a test. Starting the fake at 50 rather than 0 shows
  // that elapsed time is counted from the moment of Set.
  void SetUp() override {
    ServerTimeTool::SetMonotonicSource(&FakeMonotonic);
    g_monotonic = 50;
    ServerTimeTool::serverTimeSpanSeconds = 0;
    ServerTimeTool::realtimeSinceStartup = 0;
  }
  void TearDown() override { ServerTimeTool::SetMonotonicSource(nullptr); }
};

TEST_F(ServerTimeToolTest, AdvancesByTheMonotonicClockAndRoundsHalfToEven) {
  ServerTimeTool::Set(1000);
  // Ties go to the even second: 1000.5 gives 1000 and 1002.5 gives 1002, but 1001.5 gives 1002 and
  // 1003.5 gives 1004.
  const std::pair<double, int32_t> cases[] = {
      {0.0, 1000}, {0.4, 1000}, {0.5, 1000}, {0.6, 1001}, {1.5, 1002}, {2.5, 1002}, {3.5, 1004},
  };
  for (const auto& [elapsed, expected] : cases) {
    g_monotonic = 50 + elapsed;
    EXPECT_DOUBLE_EQ(ServerTimeTool::ServerTimeSpanSeconds(), 1000 + elapsed);
    EXPECT_EQ(ServerTimeTool::ServerTimeSpanSecondsInt32(), expected) << elapsed;
  }
}

TEST_F(ServerTimeToolTest, SetIgnoresZeroNegativeAndTheStoredValue) {
  ServerTimeTool::Set(1700000000);
  g_monotonic = 60;
  // Repeating the stored stamp must not restart the count: the clock has run from 50 to 60, so the
  // result stays 10 s ahead of the stamp.
  for (double ignored : {0.0, -5.0, 1700000000.0}) {
    ServerTimeTool::Set(ignored);
    EXPECT_EQ(ServerTimeTool::ServerTimeSpanSecondsInt32(), 1700000010) << ignored;
  }
  ServerTimeTool::Set(1800000000);
  EXPECT_EQ(ServerTimeTool::ServerTimeSpanSecondsInt32(), 1800000000);
  // Far beyond the 32-bit range the stamp is clamped instead of wrapping.
  ServerTimeTool::Set(1e12);
  EXPECT_EQ(ServerTimeTool::ServerTimeSpanSecondsInt32(), 2147483647);
}

TEST_F(ServerTimeToolTest, LoginClockIsSetWithoutChecks) {
  ServerTimeTool::SetLogin(0);
  g_monotonic = 57;
  EXPECT_DOUBLE_EQ(ServerTimeTool::ServerLoginTimeSpanSeconds(), 7);
  // A new login stamp restarts its count at 57, so the 7 s already elapsed are dropped.
  ServerTimeTool::SetLogin(-100);
  EXPECT_DOUBLE_EQ(ServerTimeTool::ServerLoginTimeSpanSeconds(), -100);
}

TEST_F(ServerTimeToolTest, ConvertsToLocalTime) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  // POSIX reverses the sign in TZ, so JST-9 is nine hours ahead of UTC and 12:00 becomes 21:00.
  setenv("TZ", "JST-9", 1);
  tzset();
  const std::tm t = ServerTimeTool::TimeSpanToDateTime(1741176000);  // 2025-03-05 12:00 UTC
  EXPECT_EQ(t.tm_year + 1900, 2025);
  EXPECT_EQ(t.tm_mon + 1, 3);
  EXPECT_EQ(t.tm_mday, 5);
  EXPECT_EQ(t.tm_hour, 21);
  ServerTimeTool::Set(1741176000);
  EXPECT_EQ(ServerTimeTool::ServerTimeToLocalDateTime().tm_hour, 21);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace qm

/*
 * Checks that each DebugLog call adds one line with its level, and that the colour methods write
 * info lines wrapped in a color tag.
 */
#include "net/util/debug_log.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace qm {
namespace {

TEST(DebugLogTest, LevelsAndColourWrappers) {
  // The whole log is compared below, in call order, so lines left by earlier tests would break the
  // match.
  Log::Clear();
  DebugLog::Log("a");
  DebugLog::LogWarning("b");
  DebugLog::LogError("c");
  DebugLog::Red("r");
  DebugLog::Green("g");
  DebugLog::Blue("b");
  DebugLog::Yellow("y");
  DebugLog::Orange("o");
  DebugLog::Purple("p");
  DebugLog::Black("k");
  DebugLog::Grey("e");
  const std::vector<std::string> expected = {
      "[info] a",
      "[warn] b",
      "[error] c",
      "[info] <color=red>r</color>",
      "[info] <color=green>g</color>",
      "[info] <color=blue>b</color>",
      "[info] <color=yellow>y</color>",
      "[info] <color=orange>o</color>",
      "[info] <color=purple>p</color>",
      "[info] <color=black>k</color>",
      "[info] <color=grey>e</color>",
  };
  EXPECT_EQ(Log::Recent(), expected);
}

}  // namespace
}  // namespace qm

/*
 * Checks how a command line turns into LaunchOptions and how the program answers it. Good
 * arguments go straight to LaunchOptions::Parse; bad ones go to both Parse and Program::Run, which
 * ties the reason and the exit code to one argument list; --help and --version go through
 * Program::Run. Parse reports success as a bool and fills the options and the error text by
 * reference, while Run returns the exit code and writes to the two streams it is given.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "app/program.h"
#include "build_info.h"

namespace qm {
namespace {

using Args = std::vector<std::string>;

// One options object goes through three parses in turn: no arguments for the defaults, then the
// flags together, then explicit zeros.
TEST(LaunchOptionsTest, EveryFlagIsRead) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(LaunchOptions::Parse({}, o, error)) << error;
  EXPECT_FALSE(o.offscreen);
  EXPECT_FALSE(o.verbose);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.frames, 0);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.guideStep.has_value());
  EXPECT_FALSE(o.tips.has_value());

  // The seed here is 2^32 - 1, the largest that is accepted; 4294967296 is among the refused cases
  // of the next test.
  const Args all = {"--offscreen",  "--fast",    "--size",       "300x400",    "--frames", "12",         "--screenshot",
                    "s.png",        "--seed",    "4294967295",   "--data-dir", "/tmp/d",   "--settings", "set.json",
                    "--dump-state", "dump.json", "--guide-step", "4",          "--tips",   "25",         "--replay",
                    "r.json",       "--help",    "--version",    "--verbose"};
  ASSERT_TRUE(LaunchOptions::Parse(all, o, error)) << error;
  EXPECT_TRUE(o.offscreen);
  EXPECT_TRUE(o.fast);
  EXPECT_EQ(o.width, 300);
  EXPECT_EQ(o.height, 400);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.settings, "set.json");
  EXPECT_EQ(o.dumpState, "dump.json");
  EXPECT_EQ(o.guideStep, 4);
  EXPECT_EQ(o.tips, 25);
  EXPECT_EQ(o.replay, "r.json");
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
  EXPECT_TRUE(o.verbose);

  // These three are optionals, empty when the flag is absent. An empty optional never equals 0, so
  // the checks fail if a given 0 is taken for "not given".
  ASSERT_TRUE(LaunchOptions::Parse({"--seed", "0", "--guide-step", "0", "--tips", "0"}, o, error));
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.guideStep, 0);
  EXPECT_EQ(o.tips, 0);
}

TEST(LaunchOptionsTest, BadArgumentsAreRefusedWithAReasonAndExitTwo) {
  struct Case {
    Args args;
    const char* says;
  };
  // Each text is only a part of the expected message. Numbers are tried just outside their range,
  // such as 2147483648 (2^31) for --tips, and trailing text spoils a value: "12abc" is not read as
  // 12.
  const Case cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"offscreen"}, "unknown argument"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "540"}, "bad value \"540\" for --size"},
      {{"--size", "540x"}, "for --size"},
      {{"--size", "0x960"}, "for --size"},
      {{"--size", "540x960x2"}, "for --size"},
      {{"--size", "-540x960"}, "for --size"},
      {{"--size", "9000x960"}, "for --size"},
      {{"--frames", "0"}, "for --frames"},
      {{"--frames", "ten"}, "for --frames"},
      {{"--frames", "12abc"}, "for --frames"},
      {{"--frames"}, "--frames needs a value"},
      {{"--seed", "-1"}, "for --seed"},
      {{"--seed", "4294967296"}, "for --seed"},
      {{"--guide-step", "5"}, "for --guide-step"},
      {{"--guide-step", "-1"}, "for --guide-step"},
      {{"--tips", "-1"}, "for --tips"},
      {{"--tips", "2147483648"}, "for --tips"},
      {{"--screenshot", ""}, "for --screenshot"},
      {{"--dump-state"}, "--dump-state needs a value"},
      {{"--replay"}, "--replay needs a value"},
      {{"--settings"}, "--settings needs a value"},
      {{"--data-dir", ""}, "for --data-dir"},
      {{"--offscreen", "--frames", "3", "--extra"}, "unknown argument \"--extra\""},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(LaunchOptions::Parse(c.args, o, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The same arguments through the whole program: the reason goes to the error stream, and
    // nothing is printed to the normal one.
    std::ostringstream out, err;
    EXPECT_EQ(Program::Run(c.args, out, err), 2);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(LaunchOptionsTest, HelpAndVersionPrintAndExitZero) {
  std::ostringstream out, err;
  EXPECT_EQ(Program::Run({"--help"}, out, err), 0);
  for (const char* flag : {"--offscreen", "--fast", "--size", "--frames", "--screenshot", "--replay", "--dump-state",
                           "--seed", "--guide-step", "--tips", "--data-dir", "--settings", "--version", "--verbose"})
    EXPECT_NE(out.str().find(flag), std::string::npos) << flag;

  // The version is compared as a whole, so it needs a stream without the help text. The error
  // stream is shared, so the check at the end covers both runs.
  std::ostringstream vout;
  EXPECT_EQ(Program::Run({"--version"}, vout, err), 0);
  EXPECT_EQ(vout.str(), std::string("quillomar ") + build::kVersion + "\n");
  EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace qm

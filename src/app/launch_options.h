#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// What the command line asks of the program.
struct LaunchOptions {
  bool offscreen = false;
  bool fast = false;
  int width = 540;
  int height = 960;
  bool sizeGiven = false;  // --size; else the window comes back where the player left it
  int64_t frames = 0;      // 0: until the window is closed
  std::string screenshot;
  std::string replay;
  std::string dumpState;
  std::string dataDir;
  std::string settings;
  std::optional<uint32_t> seed;
  std::optional<int32_t> guideStep;
  std::optional<int32_t> tips;
  // Start the sandbox servers and pay there.
  bool sandbox = false;
  // Every log line on the terminal too, not only warnings and errors.
  bool verbose = false;
  bool help = false;
  bool version = false;

  // Reads the arguments after the program name; false with `error` set on an unknown argument
  // or a bad value.
  [[nodiscard]] static bool Parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
  static std::string HelpText();
};

}  // namespace qm

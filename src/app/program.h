#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/app_identity.h"

namespace qm {

struct LaunchOptions;

// The program: reads the command line, runs the game in a window or offscreen, and at exit
// writes the screenshot and the state dump asked for. Exit status 2 for bad arguments or a bad
// replay file, 1 when the program cannot run or its output cannot be written.
class Program {
 public:
  static int Main(int argc, char** argv);
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  // The game's name, folders and identifier; Run sets it before anything else.
  static AppIdentity Identity();
  // Frames the program goes on for after a replay when no --frames is given.
  static constexpr int64_t kFramesAfterReplay = 60;
  // The setting that shows every log line on the terminal, as --verbose does.
  static constexpr const char* kVerboseKey = "verbose";

 private:
  static int Play(const LaunchOptions& options, std::ostream& err);
};

}  // namespace qm

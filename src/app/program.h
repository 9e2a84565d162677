#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/app_identity.h"

namespace qm {

class InstanceLock;
struct LaunchOptions;

// The program: reads the command line, runs the game in a window or offscreen, and at exit
// writes the screenshot and the state dump asked for. One copy runs per data folder. Exit
// status 2 for bad arguments or a bad replay file, 1 when the program cannot run or its output
// cannot be written.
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
  // How long a second start on the same data folder waits for the running copy to answer.
  static constexpr std::chrono::milliseconds kAskToComeForward{600};

 private:
  static int Play(const LaunchOptions& options, std::ostream& err);
  // Another copy runs on `dataDir`: asks it to come forward and ends (0; 1 offscreen, as that
  // run cannot do its work).
  static int SecondCopy(const InstanceLock& lock, const std::string& dataDir, bool offscreen, std::ostream& err);
};

}  // namespace qm

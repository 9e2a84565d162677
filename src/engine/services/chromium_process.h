#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// One Chromium browser, started for one web view with a fresh profile folder and the debugging
// pipe, and stopped with everything it started.
//
// It cannot outlive the program: it is killed (with its whole process group) and reaped when this
// object goes, it gets SIGKILL from the kernel when our process dies (PR_SET_PDEATHSIG), and it
// leaves on its own when its pipe closes, which the kernel does when we die.
class ChromiumProcess {
 public:
  static constexpr const char* kPathSetting = "chromium_path";

  struct Options {
    std::string executable;
    bool headless = true;
    // The window's size in pixels (the app window's, in a window).
    int width = 800;
    int height = 600;
    // Where the window opens on the desktop, so that it never shows anywhere else first.
    std::optional<int> left;
    std::optional<int> top;
  };

  // The browser to run: the setting "chromium_path" when it names a program, else the first of
  // chromium, chromium-browser and google-chrome on PATH; empty when there is none. A setting
  // that names no program is logged.
  static std::string Find();
  // Starts the browser; nullptr with `error` set when it cannot be started.
  [[nodiscard]] static std::unique_ptr<ChromiumProcess> Start(const Options& options, std::string& error);
  ~ChromiumProcess();
  ChromiumProcess(const ChromiumProcess&) = delete;
  ChromiumProcess& operator=(const ChromiumProcess&) = delete;

  // Our end of the debugging pipe, handed over once (-1 after that).
  int TakePipe();
  [[nodiscard]] pid_t Pid() const { return pid_; }
  [[nodiscard]] const std::string& ProfileDir() const { return profile_; }
  // Kills the browser and what it started (or, when it ended by itself, logs how), reaps it and
  // removes the profile folder. Also done by the destructor.
  void Stop();

 private:
  ChromiumProcess(pid_t pid, int pipe, std::string profile);
  // The command line for `options` and the profile folder `profile`, program first.
  static std::vector<std::string> Arguments(const Options& options, const std::string& profile);
  void RemoveProfile();

  pid_t pid_ = -1;
  int pipe_ = -1;
  std::string profile_;
};

}  // namespace qm

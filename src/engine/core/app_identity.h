#pragma once

#include <string>

namespace qm {

// Who the running program is. The engine names no product of its own: the program sets its
// identity once at start, before it opens a log, a window or a folder, and every name and
// folder the engine makes comes from here.
struct AppIdentity {
  // Shown to people: the window title and the name the desktop and the sound server list.
  std::string name;
  // The folder name under the XDG folders and share/; also the stem of the log file, of the
  // icon file and of the browser's profile folders.
  std::string folder;
  // Settings from the environment are the setting's key in capitals after it ("APP_SERVER_ROOT").
  std::string environmentPrefix;
  // Reported to servers as the application's identifier (reverse DNS).
  std::string applicationId;
  // The desktop entry's name without ".desktop": a Wayland compositor matches the window to
  // the entry by it. Empty: the program's file name stands for it.
  std::string desktopId;

  // The identity set last. Until the program sets one, the running program's file name stands
  // for name and folder, so a tool that never sets it still keeps folders of its own.
  static const AppIdentity& Current();
  static void Set(AppIdentity identity);

  // The function a web page calls to send the program a text: "<folder>PostMessage".
  [[nodiscard]] std::string MessageFunction() const;
};

}  // namespace qm

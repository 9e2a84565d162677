#pragma once

#include <string>
#include <vector>

namespace qm {

// A launcher's ear on an X display: the startup messages (_NET_STARTUP_INFO_BEGIN and its
// pieces) sent to the root window from the moment it is made.
class StartupListener {
 public:
  explicit StartupListener(const std::string& display);
  ~StartupListener();
  StartupListener(const StartupListener&) = delete;
  StartupListener& operator=(const StartupListener&) = delete;

  [[nodiscard]] bool ok() const { return display_ != nullptr; }
  // The messages received so far, each put together from its 20-byte pieces.
  std::vector<std::string> Messages();

 private:
  void* display_ = nullptr;  // Display*: Xlib's macros stay out of the tests
  std::string current_;
  std::vector<std::string> messages_;
};

}  // namespace qm

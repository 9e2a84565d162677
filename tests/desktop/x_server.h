#pragma once

#include <memory>
#include <string>

#include "desktop/child_process.h"
#include "desktop/x_client.h"

namespace qm {

// A private X server for one test: Xvfb on a display number it picks itself (-displayfd, so
// tests in parallel never meet), and openbox managing it, with its own HOME and XDG folders
// under `folder`. Both are ended by PID when it goes.
class XServer {
 public:
  // Throws std::runtime_error when Xvfb or openbox does not come up within a minute.
  explicit XServer(const std::string& folder, int width = 1280, int height = 1024);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N".
  [[nodiscard]] const std::string& Name() const { return name_; }
  XClient& Client() { return *client_; }

 private:
  std::string name_;
  std::unique_ptr<ChildProcess> xvfb_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<ChildProcess> openbox_;
};

}  // namespace qm

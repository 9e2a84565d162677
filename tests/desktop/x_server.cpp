/*
 * Starts Xvfb, learns its display number through a pipe, connects a client to it and then starts
 * openbox on that display. The constructor returns only once the window manager has shown itself
 * on the root window, so a test can open windows at once. Each step needs the one before it, and
 * the destructor undoes them in reverse.
 */
#include "desktop/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "desktop/wait.h"

namespace qm {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(60);

// The display number Xvfb writes once it listens, or "" when it does not in time.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto end = std::chrono::steady_clock::now() + kStartLimit;
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    // Waits of 200 ms let the loop look at its deadline while nothing arrives.
    if (poll(&p, 1, 200) <= 0) continue;
    char chunk[16];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    // A read of 0 means that no writer is left, so no number can come any more.
    if (n <= 0) break;
    number.append(chunk, static_cast<size_t>(n));
  }
  return number.find('\n') == std::string::npos ? std::string() : number.substr(0, number.find('\n'));
}

}  // namespace

XServer::XServer(const std::string& folder, int width, int height) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(folder) / "home");
  int fds[2];
  // Close-on-exec keeps the pipe from leaking into other programs the test starts; the write end
  // is named to ChildProcess for Xvfb.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
  try {
    xvfb_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                                 "-noreset"},
        ChildProcess::Environment{}, folder + "/xvfb.txt", std::vector<int>{fds[1]});
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // With this copy left open, the read end would never report the end of the pipe if Xvfb died
  // early.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start (see " + folder + "/xvfb.txt)");
  name_ = ":" + number;
  client_ = std::make_unique<XClient>(name_);

  const ChildProcess::Environment env = {{"DISPLAY", name_},
                                         {"HOME", folder + "/home"},
                                         {"XDG_CONFIG_HOME", folder + "/home/.config"},
                                         {"XDG_CACHE_HOME", folder + "/home/.cache"},
                                         {"XDG_DATA_HOME", folder + "/home/.local/share"}};
  openbox_ =
      std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, env, folder + "/openbox.txt");
  // openbox is up once it has named itself on the root window.
  const bool up = Wait::Until(kStartLimit, [this] { return client_->WindowManagerRunning() || openbox_->Poll(); });
  // The wait also stops when Poll returns true, so Poll is asked again to tell that ending from a
  // window manager that is up.
  if (!up || openbox_->Poll()) throw std::runtime_error("openbox did not start (see " + folder + "/openbox.txt)");
}

XServer::~XServer() {
  // The server goes last: Xlib by default ends the whole process when a connection is used after
  // its server has gone, and closing the display still talks to it.
  openbox_.reset();
  client_.reset();
  xvfb_.reset();
}

}  // namespace qm

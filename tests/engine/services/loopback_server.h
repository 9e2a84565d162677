#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace qm {

// A cpp-httplib server on a free loopback port, serving from its own thread until destroyed.
class LoopbackServer {
 public:
  using Routes = std::function<void(httplib::Server&, LoopbackServer&)>;

  explicit LoopbackServer(const Routes& routes, std::unique_ptr<httplib::Server> server = nullptr);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Running() const { return port_ > 0 && server_->is_running(); }
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (the scheme is https for a TLS server).
  std::string Url(std::string_view path) const;
  // For a handler that must outlast the client's limits: returns when the server shuts down.
  void Hold();

  // A loopback port with nothing listening on it (a connection is refused).
  static int UnusedPort();

 private:
  void WidenBacklog() const;

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool closing_ = false;
};

}  // namespace qm

#include "engine/services/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace qm {

LoopbackServer::LoopbackServer(const Routes& routes, std::unique_ptr<httplib::Server> server)
    : server_(server ? std::move(server) : std::make_unique<httplib::Server>()),
      scheme_(dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr ? "https" : "http") {
  // Room for every held handler and idle keep-alive connection of a test at once.
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  routes(*server_, *this);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  WidenBacklog();
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  released_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::WidenBacklog() const {
  // The library listens with a backlog of 5, so a burst of connections loses SYNs and waits a
  // second for each retry. Listening again on the same socket only changes the backlog.
  for (int fd = 3; fd < 1024; ++fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    int listening = 0;
    socklen_t flagLength = sizeof(listening);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
        ntohs(address.sin_port) == port_ && getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 &&
        listening != 0) {
      listen(fd, 256);
      return;
    }
  }
}

std::string LoopbackServer::Url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackServer::Hold() {
  std::unique_lock lock(mutex_);
  released_.wait_for(lock, std::chrono::seconds(30), [this] { return closing_; });
}

int LoopbackServer::UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace qm

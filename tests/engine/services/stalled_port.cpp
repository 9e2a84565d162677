#include "engine/services/stalled_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qm {

StalledPort::StalledPort() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  // Backlog 0 and never accepting: Linux drops the SYN of every connection past the first.
  if (bind(listener_, raw, length) != 0 || listen(listener_, 0) != 0 || getsockname(listener_, raw, &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  for (int i = 0; i < 2; ++i) {
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(filler, raw, length);
    fillers_.push_back(filler);
  }
  // Let the handshakes that can complete do so before anyone else knocks.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

StalledPort::~StalledPort() {
  for (int filler : fillers_) close(filler);
  if (listener_ >= 0) close(listener_);
}

}  // namespace qm

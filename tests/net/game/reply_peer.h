#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace qm::test {

// A loopback HTTP peer that answers every request with one fixed reply and counts requests:
// for replies the sandbox never gives (rare result codes, packed bombs).
class ReplyPeer {
 public:
  ReplyPeer() {
    const auto answer = [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      std::lock_guard lock(mutex_);
      res.status = status_;
      res.set_content(body_, "application/json");
    };
    server_.Get(".*", answer);
    server_.Post(".*", answer);
    server_.set_keep_alive_max_count(1);  // no idle connection delays the stop
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ReplyPeer() {
    server_.stop();
    thread_.join();
  }
  ReplyPeer(const ReplyPeer&) = delete;
  ReplyPeer& operator=(const ReplyPeer&) = delete;

  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
  }
  int Hits() const { return hits_; }
  void ResetHits() { hits_ = 0; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string body_ = "{}";
  int status_ = 200;
  std::atomic<int> hits_{0};
};

}  // namespace qm::test

#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/services/http_call.h"
#include "engine/services/http_reply.h"

namespace qm {

class HttpTransfer;

// HTTP on one libcurl multi handle, driven by Poll() from the frame loop: no threads of ours, and
// every completion callback runs inside Poll(). Use it from the frame-loop thread only.
//
// Every accepted call gets exactly one callback, never from inside Send or Cancel; a callback may
// call Send and Cancel. Destroying the client drops what is in flight without callbacks.
// TLS peers and host names are verified; only http and https URLs are fetched, and redirects are not followed.
// The log gets the method, the URL path and the outcome of each call, never its query, headers or
// body (they carry signatures and keys).
class HttpClient {
 public:
  using Done = std::function<void(const HttpReply&)>;

  static constexpr size_t kDefaultBodyLimit = 16u << 20;
  static constexpr double kDefaultConnectTimeLimit = 20;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client the frame loop polls.
  static HttpClient& Shared();

  // Starts `call`; returns its id (never 0). A call that cannot be sent (see HttpCall::Problem)
  // completes with Error at the next Poll.
  uint64_t Send(HttpCall call, Done done);
  // Runs the transfers without waiting and delivers the completions that are ready. Cheap when
  // idle; a callback calling Poll again gets an immediate return.
  void Poll();
  // Stops a running call; its callback gets Aborted at the next Poll, so the caller's bookkeeping
  // for it ends the ordinary way. A call that has already completed (or an unknown id) is left as
  // it is.
  void Cancel(uint64_t id);
  // Calls whose callback has not run yet.
  size_t InFlight() const { return running_.size() + ready_.size(); }

  // A reply body over this many bytes ends its call with Error. Applies to later calls.
  void SetBodyLimit(size_t bytes) { bodyLimit_ = bytes; }
  // How long a connection (TLS handshake included) may take, in seconds, within the call's own
  // time limit; values of 0 or less are ignored. Applies to later calls.
  void SetConnectTimeLimit(double seconds);

 private:
  struct Running {
    std::unique_ptr<HttpTransfer> transfer;
    Done done;
  };
  struct Ready {
    HttpReply reply;
    Done done;
  };

  void Complete(const HttpTransfer& transfer, HttpReply reply, Done done);

  CURLM* multi_ = nullptr;
  uint64_t nextId_ = 1;
  size_t bodyLimit_ = kDefaultBodyLimit;
  double connectSeconds_ = kDefaultConnectTimeLimit;
  bool polling_ = false;
  std::unordered_map<uint64_t, Running> running_;
  std::deque<Ready> ready_;
};

}  // namespace qm

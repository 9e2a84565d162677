/*
 * Runs HTTP transfers on one libcurl multi handle. A call sits in running_ from Send until libcurl
 * finishes it or Cancel takes it out, then Complete logs it and queues its reply in ready_. Poll
 * first advances the transfers and then hands out queued replies, so a call that failed to start
 * and a cancelled one take the same way out as a finished one.
 */
#include "engine/services/http_client.h"

#include <mutex>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/services/http_transfer.h"

namespace qm {
namespace {

// libcurl's global setup has to happen before its other functions are used, and once is enough
// however many clients exist.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) Log::Error(std::string("http: libcurl did not start: ") + curl_easy_strerror(rc));
  });
}

}  // namespace

HttpClient::HttpClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) Log::Error("http: no multi handle; every call will fail");
}

// Each easy handle leaves the multi handle before its transfer is destroyed, and the multi handle
// goes last, as libcurl requires.
HttpClient::~HttpClient() {
  for (auto& [id, running] : running_) curl_multi_remove_handle(multi_, running.transfer->Handle());
  running_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

void HttpClient::SetConnectTimeLimit(double seconds) {
  if (seconds > 0) {
    connectSeconds_ = seconds;
  } else {
    Log::Warning("http: connect time limit must be above 0; keeping " + std::to_string(connectSeconds_) + " s");
  }
}

// An id is spent even when the call cannot start. Without a multi handle libcurl refuses the add,
// so that case also ends in the error path below.
uint64_t HttpClient::Send(HttpCall call, Done done) {
  const uint64_t id = nextId_++;
  auto transfer = std::make_unique<HttpTransfer>(id, std::move(call), bodyLimit_, connectSeconds_);
  std::string problem = transfer->Problem();
  if (problem.empty()) {
    const CURLMcode rc = curl_multi_add_handle(multi_, transfer->Handle());
    if (rc == CURLM_OK) {
      running_.emplace(id, Running{std::move(transfer), std::move(done)});
      return id;
    }
    problem = std::string("could not start: ") + curl_multi_strerror(rc);
  }
  Log::Error("http: " + transfer->Label() + " not sent: " + problem);
  HttpReply reply;
  reply.error = std::move(problem);
  Complete(*transfer, std::move(reply), std::move(done));
  return id;
}

void HttpClient::Poll() {
  if (polling_) return;
  polling_ = true;
  // Clears the flag on every way out, including an exception from a callback; otherwise later
  // polls would return at once for good.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{polling_};

  if (!running_.empty()) {
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // `message` dies with the handle's removal: take what it says first.
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      char* owner = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
      const uint64_t id = static_cast<HttpTransfer*>(static_cast<void*>(owner))->Id();
      curl_multi_remove_handle(multi_, easy);
      // Taking the entry out of the map keeps the transfer alive in `node` until Finish and
      // Complete have read it.
      auto node = running_.extract(id);
      Running& running = node.mapped();
      Complete(*running.transfer, running.transfer->Finish(code), std::move(running.done));
    }
  }

  // Only what is ready now: completions queued by these callbacks (a Cancel) wait for the next
  // frame, so a callback that sends and cancels cannot keep this loop going.
  for (size_t count = ready_.size(); count > 0 && !ready_.empty(); --count) {
    // Moved out and removed before the call, since the callback may itself add to ready_ through
    // Send or Cancel.
    Ready ready = std::move(ready_.front());
    ready_.pop_front();
    if (ready.done) ready.done(ready.reply);
  }
}

// Looks only among running calls, so one whose reply is already queued keeps its real outcome.
void HttpClient::Cancel(uint64_t id) {
  auto found = running_.find(id);
  if (found == running_.end()) return;
  auto node = running_.extract(found);
  Running& running = node.mapped();
  curl_multi_remove_handle(multi_, running.transfer->Handle());
  HttpReply reply;
  reply.outcome = HttpOutcome::Aborted;
  Complete(*running.transfer, std::move(reply), std::move(running.done));
}

// Queues the callback and never runs it. A reply such as 404 still counts as Finished and only
// raises the log level to a warning.
void HttpClient::Complete(const HttpTransfer& transfer, HttpReply reply, Done done) {
  std::string line = "http: " + transfer.Label() + " " + std::string(HttpOutcomeName(reply.outcome));
  if (reply.outcome == HttpOutcome::Finished) {
    line += " " + std::to_string(reply.status);
    if (reply.StatusIsSuccess()) {
      Log::Info(line);
    } else {
      Log::Warning(line);
    }
  } else {
    Log::Warning(line);
  }
  ready_.push_back(Ready{std::move(reply), std::move(done)});
}

}  // namespace qm

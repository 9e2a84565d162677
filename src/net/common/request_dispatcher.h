#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/core/life_token.h"
#include "engine/core/routine.h"
#include "engine/services/http_call.h"
#include "engine/services/http_client.h"
#include "engine/services/http_reply.h"
#include "engine/ui/component.h"
#include "net/util/debug_log.h"

namespace qm {

// The send-and-retry machinery both server dispatchers share: one request per API in flight,
// a wait before each attempt, the waiting overlay while it runs, and retries while attempts
// remain and the reply handling says the attempt was not handled. `Request` has the fields
// `api`, `repeat` (attempts left), `repeatSpace`, `timeout` (seconds) and `waitForTurn` (a
// request for an API in flight waits until it is free instead of being dropped).
template <typename Request>
class RequestDispatcher : public Component {
 public:
  ~RequestDispatcher() override {
    for (const uint64_t id : calls_) HttpClient::Shared().Cancel(id);
  }

  // API names in flight.
  std::set<std::string, std::less<>> uniqueAPIs;

  bool IsInFlight(std::string_view api) const { return uniqueAPIs.find(api) != uniqueAPIs.end(); }
  // True when the request's API is in flight; otherwise it is now, and false.
  bool IsUniqued(const Request& request) { return !uniqueAPIs.insert(request.api).second; }

 protected:
  // Starts the request unless its API is in flight (then it is dropped without notice).
  void Accept(std::shared_ptr<Request> request) {
    if (!this->IsActive()) {
      DebugLog::LogWarning("request dispatcher inactive, dropped api=" + request->api);
      return;
    }
    if (IsUniqued(*request)) {
      if (request->waitForTurn) waiting_.push_back(std::move(request));
      return;
    }
    this->StartRoutine(RequestRoutine(std::move(request)));
  }
  // The first request waiting for `api`, now that it is free.
  void NextInTurn(const std::string& api) {
    if (IsInFlight(api)) return;
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if ((*it)->api != api) continue;
      std::shared_ptr<Request> next = std::move(*it);
      waiting_.erase(it);
      Accept(std::move(next));
      return;
    }
  }

  virtual float DelayBefore(const Request& request) const = 0;
  // The HTTP call of one attempt; nothing, with the reason in `problem`, when the request
  // cannot be sent.
  [[nodiscard]] virtual std::optional<HttpCall> BuildCall(Request& request, std::string& problem) = 0;
  // Whether the attempt is finished (handled); not handled means retried if attempts remain.
  virtual bool DoResponse(Request& request, const HttpReply& reply) = 0;
  // Tells the caller that the request was refused before sending.
  virtual void Refuse(Request& request, std::string_view problem) = 0;
  virtual bool MayRetry(const Request& request) const = 0;
  virtual void ShowWait(const Request& request) = 0;
  virtual void HideWait(const Request& request) = 0;

  // What BuildCall makes of a request both servers read alike: a GET with the query, a POST of
  // the form fields, or with `useRawData` a POST of the JSON text `body()` gives. Nothing when a
  // parameter is wrong (the reason in `problem`) or `body()` gives nothing (it says why there).
  template <typename Body>
  static std::optional<HttpCall> CallFor(Request& request, const std::string& baseUrl, const Body& body,
                                         std::string& problem) {
    if (std::optional<std::string> bad = request.Problem()) {
      problem = std::move(*bad);
      return std::nullopt;
    }
    HttpCall call;
    call.url = baseUrl + "/" + request.api;
    if (request.isGet) {
      call.method = HttpMethod::Get;
      call.url += "?" + request.GenGetParams();
      return call;
    }
    call.method = HttpMethod::Post;
    if (!request.useRawData) {
      request.SetRequestFields(call);
      return call;
    }
    std::optional<std::string> json = body();
    if (!json) return std::nullopt;
    call.AddHeader("Content-Type", "application/json");
    call.body = std::move(*json);
    return call;
  }
  // The log line of an attempt about to go out.
  static void LogCall(const Request& request) {
    DebugLog::Log(DebugLog::Wrap(DebugLog::HttpRequest, std::string(request.isGet ? "GET " : "POST ") + "api=" +
                                                            request.api + " repeat=" + std::to_string(request.repeat)));
  }

 private:
  Routine RequestRoutine(std::shared_ptr<Request> request) {
    const float delay = DelayBefore(*request);
    if (delay > 0) co_await WaitSeconds(delay);
    --request->repeat;
    std::string problem;
    std::optional<HttpCall> call = BuildCall(*request, problem);
    if (!call) {
      // A request that cannot be built never will be: no retry.
      uniqueAPIs.erase(request->api);
      Refuse(*request, problem);
      NextInTurn(request->api);
      co_return;
    }
    call->timeLimitSeconds = request->timeout;
    auto id = std::make_shared<uint64_t>(0);
    *id =
        HttpClient::Shared().Send(std::move(*call), [this, life = life_.Watch(), request, id](const HttpReply& reply) {
          if (!life.Alive()) return;
          calls_.erase(*id);
          OnRequestFinished(request, reply);
        });
    calls_.insert(*id);
    ShowWait(*request);
  }

  Routine RetryRoutine(std::shared_ptr<Request> request) {
    ShowWait(*request);
    uniqueAPIs.insert(request->api);
    if (request->repeatSpace > 0) co_await WaitSeconds(request->repeatSpace);
    co_await RequestRoutine(request);
  }

  void OnRequestFinished(const std::shared_ptr<Request>& request, const HttpReply& reply) {
    HideWait(*request);
    const bool handled = DoResponse(*request, reply);
    if (!handled && request->repeat > 0 && MayRetry(*request))
      this->StartRoutine(RetryRoutine(request));
    else
      NextInTurn(request->api);
  }

  LifeToken life_;
  std::unordered_set<uint64_t> calls_;
  std::deque<std::shared_ptr<Request>> waiting_;
};

}  // namespace qm

#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/single_instance_base.h"
#include "net/common/request_dispatcher.h"
#include "net/game/http_request.h"

namespace qm {

class Response;

// Sends game-server requests: one per API in flight, with their waits and retries, the waiting
// overlay and the default headers; turns each reply into its record through the parser
// registry, applies the result-code rules and calls the request's OnResult.
class ApiHttpManager : public SingleInstanceBase<ApiHttpManager, RequestDispatcher<HttpRequest>> {
 public:
  static constexpr const char* kEngineVersionHeader = "EngineVer";
  // Larger unpacked replies are refused, so a small packed reply cannot exhaust memory.
  static constexpr size_t kMaxUnpackedBytes = 8u << 20;

  // APIs that still get their callback for code 1128, and APIs whose replies are ignored.
  static inline const std::set<std::string, std::less<>> callbackPopupNoticeAPIs = {"game/start"};
  static inline const std::set<std::string, std::less<>> noHandleResponseAPIs = {"client/report"};

  // Nothing is sent when the request may not be sent (doWithNoToken false) or there is no
  // dispatcher, and the log says which; a request whose API is in flight is dropped without notice.
  static void Post(std::unique_ptr<HttpRequest> request);
  static void Get(std::unique_ptr<HttpRequest> request);
  void _Post(std::shared_ptr<HttpRequest> request);
  void _Get(std::shared_ptr<HttpRequest> request);

  // The POST body: the signed JSON, or the encrypted envelope around it when both the
  // configuration and the request ask for encryption; nothing when encryption fails.
  std::optional<std::string> CheckUseEncryptData(HttpRequest& request);
  void SetDefHeaders(HttpCall& call) const;
  void ShowWaittingUI(const HttpRequest& request);
  void HideWaittingUI(const HttpRequest& request);
  static void SendClientLogError(std::string_view info, int32_t number);

  // Base URL (server root + "/api"), fixed the first time the charge hub knows the root.
  const std::string& BaseUrl();
  std::string GSAPIURL;
  std::vector<std::pair<std::string, std::string>> headers;

 protected:
  void _Awake() override;

  float DelayBefore(const HttpRequest& request) const override { return request.delayReq; }
  [[nodiscard]] std::optional<HttpCall> BuildCall(HttpRequest& request, std::string& problem) override;
  bool DoResponse(HttpRequest& request, const HttpReply& reply) override;
  void Refuse(HttpRequest& request, std::string_view problem) override;
  bool MayRetry(const HttpRequest& request) const override { return request.doWithNoToken; }
  void ShowWait(const HttpRequest& request) override { ShowWaittingUI(request); }
  void HideWait(const HttpRequest& request) override { HideWaittingUI(request); }

 private:
  // False, logged, when `request` may not go out or nothing can send it.
  static bool Sendable(const HttpRequest* request);
  // The record a finished reply gives: parsed, or one of the client's failure codes; `text` gets
  // the reply text as read (unpacked; empty after a failing status).
  std::unique_ptr<Response> ReadReply(HttpRequest& request, const HttpReply& reply, std::string& text);
  // The result-code rules; true when handled.
  bool ApplyCode(HttpRequest& request, const Response& response, std::string_view text);
  static void Deliver(HttpRequest& request, const Response& response);
  // A client-made failure, told to the caller unless a later attempt will report instead.
  static void DeliverFailure(HttpRequest& request, const Response& response);
};

}  // namespace qm

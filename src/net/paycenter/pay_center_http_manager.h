#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/single_instance_base.h"
#include "net/common/request_dispatcher.h"
#include "net/paycenter/pay_center_request.h"

namespace qm {

// Sends payment-center requests: one per API in flight, with their waits and retries and the
// waiting overlay. The caller gets the reply text; after a transport failure on the last
// allowed attempt it gets nothing.
class PayCenterHttpManager : public SingleInstanceBase<PayCenterHttpManager, RequestDispatcher<PayCenterRequest>> {
 public:
  static constexpr const char* APIVersion = "v1";

  // Nothing happens without a dispatcher; a request whose API is in flight is dropped.
  static void Post(std::unique_ptr<PayCenterRequest> request);
  // Whether Post or Get would send `request` now (a dispatcher is running and the API is free,
  // or the request waits its turn): what depends on the request going out is done only then.
  static bool WouldSend(const PayCenterRequest& request);
  static void Get(std::unique_ptr<PayCenterRequest> request);

  // Base URL (server root + "/api/v1"), fixed the first time the charge hub knows the root.
  const std::string& BaseUrl();
  std::string APIURL;

 protected:
  void _Awake() override { BaseUrl(); }

  float DelayBefore(const PayCenterRequest& request) const override { return request.delayRe; }
  [[nodiscard]] std::optional<HttpCall> BuildCall(PayCenterRequest& request, std::string& problem) override;
  bool DoResponse(PayCenterRequest& request, const HttpReply& reply) override;
  void Refuse(PayCenterRequest& request, std::string_view problem) override;
  bool MayRetry(const PayCenterRequest&) const override { return true; }
  void ShowWait(const PayCenterRequest& request) override;
  void HideWait(const PayCenterRequest& request) override;
};

}  // namespace qm

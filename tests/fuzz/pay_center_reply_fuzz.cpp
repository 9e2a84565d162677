// A payment-center reply: the first byte picks the reply record it is read as and the HTTP
// status; the rest is the body. It goes through the dispatcher's reply handling to the caller,
// which reads it as its record, prints it and, for a card launch, opens its page scripts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "fixed_hub.h"
#include "net/paycenter/get_merchant_response.h"
#include "net/paycenter/launch_apple_pay_response.h"
#include "net/paycenter/launch_credit_card_response.h"
#include "net/paycenter/launch_paypal_response.h"
#include "net/paycenter/pay_center_http_manager.h"
#include "net/paycenter/pay_center_request.h"
#include "net/paycenter/query_order_response.h"

namespace {

class ReplyReader : public qm::PayCenterHttpManager {
 public:
  using PayCenterHttpManager::DoResponse;
};

ReplyReader& Reader() {
  static qm::Scene scene;
  static ReplyReader& reader = scene.Root().AddChild("Services").AddComponent<ReplyReader>();
  static qm::fuzz::FixedHub hub;
  return reader;
}

template <typename T>
void Read(const std::string& text) {
  const T record = qm::PayCenterResponse::ToObject<T>(text);
  (void)record.ToJson();
  (void)record.ErrorString();
  (void)record.ErrorStringToUser();
  if constexpr (std::is_same_v<T, qm::LaunchCreditCardResponse>) (void)record.data.HelperToJavaScript();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  ReplyReader& reader = Reader();
  if (size == 0) return 0;
  const uint8_t form = data[0];
  qm::HttpReply reply;
  reply.outcome = qm::HttpOutcome::Finished;
  reply.status = (form & 0x80) ? 502 : 200;
  reply.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);

  qm::PayCenterRequest request([form](const std::string& text) {
    switch (form % 5) {
      case 0: Read<qm::GetMerchantResponse>(text); break;
      case 1: Read<qm::LaunchApplePayResponse>(text); break;
      case 2: Read<qm::LaunchCreditCardResponse>(text); break;
      case 3: Read<qm::LaunchPaypalResponse>(text); break;
      default: Read<qm::QueryOrderResponse>(text); break;
    }
  });
  request.api = "pay/fuzz";
  reader.DoResponse(request, reply);
  reader.uniqueAPIs.clear();
  qm::Log::Clear();
  return 0;
}

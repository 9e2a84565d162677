/*
 * Asks the payment center for the merchant of a group, with the build code as a second parameter.
 */
#pragma once

#include <string>
#include <utility>

#include "net/common/charge_hub_link.h"
#include "net/paycenter/pay_center_request.h"

namespace qm {

// The merchant of a group for this build.
class GetMerchantRequest : public PayCenterRequest {
 public:
  GetMerchantRequest(std::string _group, ResultCallback onResult)
      : PayCenterRequest(std::move(onResult), "pay/merchant") {
    const ChargeHubLink* hub = ChargeHubLink::Linked();
    AddParam("group", std::move(_group));
    // Without a linked hub the parameter is still added, with an empty text.
    AddParam("version", hub ? hub->BuildCode() : std::string());
    repeat = 5;
    repeatSpace = 1.0f;
  }
};

}  // namespace qm

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/common/form_field.h"
#include "net/common/java_script.h"
#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/common/monitor.h"
#include "net/paycenter/pay_center_response.h"

namespace qm {

// Reply to a card launch: the next step, the page to open and the encrypted page scripts.
class LaunchCreditCardResponse : public JsonRecord<LaunchCreditCardResponse, PayCenterResponse> {
 public:
  // One encrypted page script: `content` is the IV text (16 bytes), "#", the Base64 cipher.
  struct Helper {
    std::string sub_string;
    std::string content;
  };

  struct Data {
    std::string step;
    std::string order_no;
    std::string app_order_id;
    std::string url;
    int32_t status = 0;
    Monitor monitor;
    std::vector<FormField> fields;
    std::string request_id;
    std::vector<Helper> helpers;

    // The page scripts, deciphered with the application secret (none without helpers). An
    // entry that is empty or not of the form IV#cipher is left out; one that does not
    // decipher (wrong IV size, bad Base64, key or fill) fails the whole answer: nothing, with
    // an error line, so the caller ends the attempt as a failure.
    [[nodiscard]] std::optional<std::vector<JavaScript>> HelperToJavaScript() const;
  };

  Data data;
};
QM_JSON_DECLARE(LaunchCreditCardResponse::Helper)
QM_JSON_DECLARE(LaunchCreditCardResponse::Data)
QM_JSON_DECLARE(LaunchCreditCardResponse)

}  // namespace qm

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/common/java_script.h"

namespace qm {

// One payment page as its opener fills it.
struct PayWebViewParams {
  std::string deposite_type;  // "paypal" or "credit_card": the opener
  int32_t charge_id = 0;
  std::string order_id;
  std::string order_no;  // payment center only
  std::string channel;
  std::string url;
  std::string currency;
  std::vector<std::string> sub_string;  // end markers
  std::vector<JavaScript> javascripts;  // scripts as Base64 texts
};

}  // namespace qm

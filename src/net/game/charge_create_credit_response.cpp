/*
 * Derives the channel and the error text from a credit order's fields.
 */
#include "net/game/charge_create_credit_response.h"

namespace qm {

const std::string& ChargeCreateCreditResponse::Data::ChannelName() {
  if (_channel.empty()) {
    // "ab_cd_12" gives "ab_cd"; without an underscore past the first character the channel stays
    // empty.
    const size_t last = order_id.rfind('_');
    if (last != std::string::npos && last > 0) _channel = order_id.substr(0, last);
  }
  return _channel;
}

std::string ChargeCreateCreditResponse::Data::ErrorEx() const {
  if (!error_code) return {};
  if (*error_code == 400) return "Fail";
  return error;
}

}  // namespace qm

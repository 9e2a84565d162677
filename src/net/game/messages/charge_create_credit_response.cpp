/*
 * Converts the card charge reply and works out its channel name and error text.
 */
#include "net/game/messages/charge_create_credit_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(ChargeCreateCreditResponse::Data, step, charge_id, order_id, url, js, monitor, javascript, fields,
               _channel, user_id, id, error_handle, error_code, charge_activity_id, error, channel)
QM_JSON_DERIVED_RECORD(ChargeCreateCreditResponse, Response, data)

const std::string& ChargeCreateCreditResponse::Data::ChannelName() {
  if (_channel.empty()) {
    const size_t last = order_id.rfind('_');
    // "abc_card_17" gives "abc_card", while "_17" gives nothing. Once filled, the name is kept
    // even if order_id changes later.
    if (last != std::string::npos && last > 0) _channel = order_id.substr(0, last);
  }
  return _channel;
}

std::string ChargeCreateCreditResponse::Data::ErrorEx() const {
  if (!error_code) return {};
  // Code 400 hides the server's own text behind a fixed word.
  if (*error_code == 400) return "Fail";
  return error;
}

}  // namespace qm

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/charge_channel.h"
#include "net/game/response.h"

namespace qm {

// Reply with the channels the payment side offers, in the server's order.
class ChargeChannelPayCResponse : public JsonRecord<ChargeChannelPayCResponse, Response> {
 public:
  struct Data {
    std::vector<std::string> white_list;
    // A JSON object of channel name -> list, in the server's order.
    std::vector<std::pair<std::string, std::vector<std::string>>> channel_list;

    // One channel per key of `channel_list`, named after it.
    [[nodiscard]] std::vector<ChargeChannel> ToChargeChannels() const;
  };

  Data data;
};
void to_json(Json& json, const ChargeChannelPayCResponse::Data& data);
// Throws when `channel_list` is not an object of text lists.
void from_json(const Json& json, ChargeChannelPayCResponse::Data& data);
QM_JSON_DECLARE(ChargeChannelPayCResponse)

}  // namespace qm

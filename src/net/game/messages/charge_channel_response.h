#pragma once

#include <vector>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/charge_channel.h"
#include "net/game/response.h"

namespace qm {

// Reply with the player's payment channels.
class ChargeChannelResponse : public JsonRecord<ChargeChannelResponse, Response> {
 public:
  std::vector<ChargeChannel> data;
};
QM_JSON_DECLARE(ChargeChannelResponse)

}  // namespace qm

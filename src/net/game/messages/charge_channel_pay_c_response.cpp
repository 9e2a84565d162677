/*
 * Converts the channel reply to and from JSON by hand, because channel_list is an object on the
 * wire but a vector of pairs in memory.
 */
#include "net/game/messages/charge_channel_pay_c_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_DERIVED_RECORD(ChargeChannelPayCResponse, Response, data)

std::vector<ChargeChannel> ChargeChannelPayCResponse::Data::ToChargeChannels() const {
  std::vector<ChargeChannel> channels;
  channels.reserve(channel_list.size());
  // Only the name is carried over, so {"a": ["x"], "b": []} gives the channels a and b without
  // their lists.
  for (const auto& entry : channel_list) channels.push_back(ChargeChannel{entry.first, {}, {}});
  return channels;
}

void to_json(Json& json, const ChargeChannelPayCResponse::Data& data) {
  json["white_list"] = data.white_list;
  Json list = Json::object();
  // A name that occurs twice keeps its last list, as object keys are unique.
  for (const auto& [name, values] : data.channel_list) list[name] = values;
  json["channel_list"] = std::move(list);
}

void from_json(const Json& json, ChargeChannelPayCResponse::Data& data) {
  JsonHelper::Read(json, "white_list", data.white_list);
  const auto it = json.find("channel_list");
  // A missing or null list leaves the current one untouched.
  if (it == json.end() || it->is_null()) return;
  if (!it->is_object()) throw std::runtime_error("channel_list is not an object");
  // Cleared first so that reading into a used record replaces the old channels instead of adding
  // to them.
  data.channel_list.clear();
  for (const auto& [name, values] : it->items())
    data.channel_list.emplace_back(name, values.get<std::vector<std::string>>());
}

}  // namespace qm

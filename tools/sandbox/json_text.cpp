/*
 * Gives nlohmann::json the settings that replace its exceptions: the `replace` handler when
 * dumping, and a discarded value, turned into nullopt, when parsing.
 */
#include "json_text.h"

namespace qm::sandbox {

std::string JsonText::Dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace qm::sandbox

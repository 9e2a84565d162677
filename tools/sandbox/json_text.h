#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// JSON in and out without exceptions: replies echo what clients sent, which need not be UTF-8.
class JsonText {
 public:
  // Compact; bytes that are not UTF-8 become U+FFFD.
  static std::string Dump(const nlohmann::ordered_json& value);
  // Nothing when the text is not JSON.
  static std::optional<nlohmann::json> Parse(std::string_view text);
};

}  // namespace qm::sandbox

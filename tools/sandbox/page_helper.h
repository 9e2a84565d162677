#pragma once

#include "order.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// The helper script a card launch hands out with its page: it defines `all`, which fills the
// page's card form (the payment web page injects it and calls all a second later).
class PageHelper {
 public:
  static std::string Script(const Order& order);
  // {"sub_string": the page's path, "content": IV text "#" Base64 of the script enciphered with
  // AES-CBC under the application secret}; nothing when the secret cannot key AES.
  static std::optional<nlohmann::ordered_json> Entry(const Order& order, std::string_view appSecret);
};

}  // namespace qm::sandbox

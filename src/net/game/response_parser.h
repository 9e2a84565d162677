#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "net/common/json_text.h"
#include "net/game/response.h"

namespace qm {

// The registry that turns a game-server reply text into the record of its API.
class ResponseParser {
 public:
  // (API name, reply text) -> the reply record; may throw when the text does not read, and
  // may return nullptr.
  using Parser = std::function<std::unique_ptr<Response>(std::string_view, std::string_view)>;

  static std::map<std::string, Parser, std::less<>>& responseParsers();

  // A parser reading the text into T (throwing when it does not read).
  template <typename T>
  static void Register(std::string api) {
    responseParsers()[std::move(api)] = [](std::string_view, std::string_view text) {
      return std::unique_ptr<Response>(std::make_unique<T>(JsonText::ToObject<T>(text)));
    };
  }
  // One parser per game-server API of the message catalogue.
  static void RegisterDefaults();

  // The registered parser of `api`, or nullptr.
  static const Parser* ToObjectEx(std::string_view api);
};

}  // namespace qm

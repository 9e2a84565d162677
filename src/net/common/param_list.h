#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/http_call.h"
#include "net/common/param_value.h"

namespace qm {

// The ordered parameters of one server request. Adding never replaces: a key added twice is
// sent twice.
class ParamList {
 public:
  using Item = std::pair<std::string, ParamValue>;

  void Add(std::string key, ParamValue value) { items_.emplace_back(std::move(key), std::move(value)); }
  [[nodiscard]] const std::vector<Item>& Items() const { return items_; }
  [[nodiscard]] size_t Size() const { return items_.size(); }
  // The first value under `key`, or nullptr.
  ParamValue* Find(std::string_view key);
  [[nodiscard]] const ParamValue* Find(std::string_view key) const;

  // Sorts in place by key, "_" before every other character, otherwise by byte; equal keys
  // keep their order.
  void SortByKey();
  static bool KeyLess(std::string_view a, std::string_view b);

  // The first parameter that cannot be sent, as " error:Key=null" (empty key) or
  // " error:Value=null" (no value); nothing when all can.
  [[nodiscard]] std::optional<std::string> Problem() const;

  // "&key=value" for every parameter in list order, the value percent-escaped for a query.
  void AppendQuery(std::string& out) const;
  // One text field per parameter in list order; a parameter that cannot be sent is skipped
  // with an error line naming `generator` and `api`.
  void AddFormFields(HttpCall& call, std::string_view generator, std::string_view api) const;
  // Whether the parameter can be sent; when not, the error line above is written.
  static bool Sendable(const Item& item, std::string_view generator, std::string_view api);

  // Escapes what would change the meaning of a query value: "&" as "%26", and "%", "#", "+",
  // blanks, control and non-ASCII bytes.
  static void AppendQueryValue(std::string& out, std::string_view value);

 private:
  std::vector<Item> items_;
};

}  // namespace qm

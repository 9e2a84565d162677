#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::sandbox {

// The parameters of one request in the order they arrived; a key may come more than once.
class WireParams {
 public:
  using Item = std::pair<std::string, std::string>;

  void Add(std::string key, std::string value);
  // The first value under the key, or nullptr.
  const std::string* Find(std::string_view key) const;
  const std::vector<Item>& Items() const { return items_; }
  // Sorted by key the way the clients sort before signing ("_" before letters and digits);
  // equal keys keep their arrival order.
  std::vector<Item> SortedByKey() const;

  // key=value pairs joined by "&", percent escapes decoded; plusIsSpace for form bodies.
  static WireParams FromQuery(std::string_view text, bool plusIsSpace);

 private:
  static bool KeyLess(std::string_view a, std::string_view b);
  static std::string Decode(std::string_view text, bool plusIsSpace);

  std::vector<Item> items_;
};

}  // namespace qm::sandbox

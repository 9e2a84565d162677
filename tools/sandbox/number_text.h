#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qm::sandbox {

// Numbers as the clients write them in parameters: plain decimal text, nothing around it.
class NumberText {
 public:
  static std::optional<int64_t> ToInt64(std::string_view text);
  static std::optional<int32_t> ToInt32(std::string_view text);
  // "9.99"; finite values only.
  static std::optional<double> ToDouble(std::string_view text);
};

}  // namespace qm::sandbox

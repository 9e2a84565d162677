#pragma once

#include <optional>
#include <string_view>

namespace qm {

// Number parsing that never depends on the device's locale: "." is the decimal point and
// "," may group the digits before it ("1,234.5"). Surrounding blanks and a leading "+" are
// allowed; anything else, or a value out of range, gives nothing.
class CultureConverter {
 public:
  static std::optional<float> ToSingle(std::string_view text);
  static std::optional<double> ToDouble(std::string_view text);
};

}  // namespace qm

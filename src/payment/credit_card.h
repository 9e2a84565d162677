#pragma once

#include <string_view>

namespace qm {

class CreditCard {
 public:
  // The Luhn check of a digit string; an empty string passes, a non-digit fails.
  static bool IsLuhnValid(std::string_view digits);
};

}  // namespace qm

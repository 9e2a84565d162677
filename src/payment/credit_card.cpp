/*
 * Computes the Luhn checksum from the last digit backwards, doubling every second one.
 */
#include "payment/credit_card.h"

namespace qm {

bool CreditCard::IsLuhnValid(std::string_view digits) {
  int sum = 0;
  bool doubled = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it < '0' || *it > '9') return false;
    int d = *it - '0';
    if (doubled) {
      d *= 2;
      // Same as adding both digits: 7 doubles to 14, giving 5.
      if (d >= 10) d -= 9;
    }
    sum += d;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

}  // namespace qm

/*
 * Picks a scripted answer for a card number and, separately, checks that a number is well formed.
 * For does not call Valid, so a malformed number gets DECLINED as well.
 */
#include "test_card.h"

namespace qm::sandbox {

TestCard::Answer TestCard::For(std::string_view number) {
  if (number == "4242424242424242") return Answer::PAID;
  if (number == "4000000000003220") return Answer::PAGE;
  if (number == "4000000000000077") return Answer::BROWSER;
  if (number == "4000000000000101") return Answer::WAIT_FORM;
  return Answer::DECLINED;
}

bool TestCard::Valid(std::string_view number) {
  if (number.size() < 12 || number.size() > 19) {
    return false;
  }
  int sum = 0;
  bool doubled = false;
  for (auto it = number.rbegin(); it != number.rend(); ++it) {
    if (*it < '0' || *it > '9') {
      return false;
    }
    int digit = *it - '0';
    // Every second digit from the right is doubled, and taking off 9 equals adding the two digits
    // of the result: 7 gives 14, then 5.
    if (doubled) {
      digit *= 2;
      if (digit > 9) {
        digit -= 9;
      }
    }
    sum += digit;
    doubled = !doubled;
  }
  // For 4242424242424242 each pair adds 2 + 8, so eight pairs make 80 and the number passes.
  return sum % 10 == 0;
}

}  // namespace qm::sandbox

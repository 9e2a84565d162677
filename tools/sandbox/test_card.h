#pragma once

#include <string_view>

namespace qm::sandbox {

// The test cards and the answer each one gets, as payment providers' test cards do.
class TestCard {
 public:
  enum class Answer {
    PAID,       // 4242424242424242: paid at once, step "complete"
    PAGE,       // 4000000000003220: step "webview", the page asks for a code, helper script fills it
    DECLINED,   // 4000000000009995 and every other valid number: declined, the order ends PayFailed
    BROWSER,    // 4000000000000077: step "browser"
    WAIT_FORM,  // 4000000000000101: step "wait_form"
  };

  static Answer For(std::string_view number);
  // Digits only, at least 12 of them, passing the Luhn check.
  static bool Valid(std::string_view number);
};

}  // namespace qm::sandbox

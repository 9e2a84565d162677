#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/common/json.h"
#include "net/common/json_text.h"
#include "net/paycenter/pay_center_error.h"

namespace qm {

// The envelope every payment-center reply shares; the reply records extend it with `data`.
class PayCenterResponse {
 public:
  using Error = PayCenterError;

  PayCenterResponse() = default;
  PayCenterResponse(const PayCenterResponse&) = default;
  PayCenterResponse& operator=(const PayCenterResponse&) = default;
  virtual ~PayCenterResponse() = default;

  std::string info;
  std::optional<int32_t> status;  // 1: success
  std::optional<Error> error;

  [[nodiscard]] int32_t Status() const { return status.value_or(-1); }
  [[nodiscard]] bool IsFailed() const { return Status() != 1; }
  // "error_code={0},error_msg={1}", or empty without an error.
  [[nodiscard]] std::string ErrorString() const;
  [[nodiscard]] std::string ErrorStringToUser() const;
  [[nodiscard]] virtual std::string ToJson() const;

  // {"info":"","status":0,"error":{"error_code":0,"error_msg":message}}
  static std::string FailureText(std::string_view message);

  // The error of a reply that cannot be read for `reason`, told in a warning line.
  static Error Unreadable(std::string_view reason);
  // The text read into T. A text that does not read gives a default T without a status (so
  // IsFailed) whose error names the reason.
  template <typename T>
  static T ToObject(std::string_view text) {
    try {
      return JsonText::ToObject<T>(text);
    } catch (const std::exception& e) {
      T failed{};
      failed.error = Unreadable(e.what());
      return failed;
    }
  }
};
QM_JSON_DECLARE(PayCenterResponse)

}  // namespace qm

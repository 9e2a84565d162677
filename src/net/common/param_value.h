#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace qm {

// The value of one request parameter: a text, a number or a flag, or none at all (a request
// holding a parameter without a value is refused before sending).
class ParamValue {
 public:
  using Value = std::variant<std::monostate, std::string, int32_t, int64_t, double, bool>;

  ParamValue() = default;
  ParamValue(const char* text) : value_(std::string(text)) {}
  ParamValue(std::string text) : value_(std::move(text)) {}
  ParamValue(std::string_view text) : value_(std::string(text)) {}
  ParamValue(int32_t number) : value_(number) {}
  ParamValue(int64_t number) : value_(number) {}
  ParamValue(double number) : value_(number) {}
  ParamValue(bool flag) : value_(flag) {}

  [[nodiscard]] bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }
  [[nodiscard]] const Value& Get() const { return value_; }

  // The wire text: integers in decimal, numbers in their shortest exact decimal form with "."
  // whatever the locale ("9.99"), flags "true"/"false", nothing as "".
  [[nodiscard]] std::string Text() const;
  void AppendText(std::string& out) const;

 private:
  Value value_;
};

}  // namespace qm

/*
 * Turns a parameter's stored alternative into text by visiting the variant, with one overload per
 * type.
 */
#include "net/common/param_value.h"

#include <charconv>

namespace qm {
namespace {

template <typename N>
void AppendNumber(std::string& out, N number) {
  // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308, so
  // 64 leaves ample room.
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, number);
  if (ec == std::errc()) out.append(text, end);
}

}  // namespace

std::string ParamValue::Text() const {
  std::string out;
  AppendText(out);
  return out;
}

void ParamValue::AppendText(std::string& out) const {
  struct Visitor {
    std::string& out;
    // A missing value appends nothing, just like an empty text; only HasValue tells them apart.
    void operator()(std::monostate) const {}
    void operator()(const std::string& text) const { out.append(text); }
    void operator()(int32_t n) const { AppendNumber(out, n); }
    void operator()(int64_t n) const { AppendNumber(out, n); }
    void operator()(double n) const { AppendNumber(out, n); }
    void operator()(bool flag) const { out.append(flag ? "true" : "false"); }
  };
  std::visit(Visitor{out}, value_);
}

}  // namespace qm

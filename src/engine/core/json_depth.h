#pragma once

#include <string>
#include <string_view>

namespace qm {

// The nesting limit for JSON that comes from outside (servers, the browser, files). The JSON
// library recurses once per level when it copies, prints or destroys a value, so a deep text
// (a few hundred KiB of brackets) would overflow the stack long after it parsed. Readers check
// the text here before they build a tree from it.
class JsonDepth {
 public:
  static constexpr int kLimit = 128;

  // The deepest nesting of arrays and objects in `text`, counting brackets outside strings.
  // Stops counting once past `stopAbove`. A text that is not JSON gets some number; the parser
  // refuses it anyway, and never before it has read as deep as counted here.
  static int Of(std::string_view text, int stopAbove = kLimit);
  // Empty when `text` nests at most kLimit deep, else why it is refused.
  static std::string Problem(std::string_view text);
};

}  // namespace qm

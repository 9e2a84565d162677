/*
 * Measures nesting in one pass over the bytes with a counter instead of recursion, so a deep text
 * costs no stack here.
 */
#include "engine/core/json_depth.h"

#include <algorithm>

namespace qm {

int JsonDepth::Of(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket after it is still text.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        deepest = std::max(deepest, ++depth);
        // With the default limit this returns 129 at the 129th open level, which is enough for
        // Problem to refuse the text.
        if (deepest > stopAbove) return deepest;
        break;
      case ']':
      case '}':
        // A stray closer cannot lower the count below the top: what follows it is not read.
        depth = std::max(depth - 1, 0);
        break;
      default: break;
    }
  }
  return deepest;
}

std::string JsonDepth::Problem(std::string_view text) {
  if (Of(text) <= kLimit) return {};
  return "JSON nested deeper than " + std::to_string(kLimit) + " levels";
}

}  // namespace qm

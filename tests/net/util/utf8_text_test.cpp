/*
 * Checks that decoding leaves valid UTF-8 byte for byte as it was and puts U+FFFD in place of
 * broken sequences.
 */
#include "net/util/utf8_text.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Utf8TextTest, WellFormedTextIsKept) {
  // The byte order mark is kept too. Its literal is split because a hex escape would otherwise
  // swallow the b of "bom".
  for (std::string_view text : {"", "plain", "Ödeme", "支付", "😀 emoji",
                                "\xEF\xBB\xBF"
                                "bom"}) {
    EXPECT_EQ(Utf8Text::Decode(text), text);
  }
}

// A prefix that could still have become a character gets one replacement, as with E6 94; bytes
// that cannot start or continue one get one each, so ED A0 80 gives three.
TEST(Utf8TextTest, IllFormedSequencesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string_view, std::string> cases[] = {
      {"a\xFF"
       "b",
       "a" + r + "b"},
      {"\xC0\xAF", r + r},                  // overlong
      {"\xED\xA0\x80", r + r + r},          // encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xE6\x94", r},                      // cut short: one replacement for the prefix
      {"\xE6\x94"
       "x",
       r + "x"},
      {"\x80\x80", r + r},  // lone continuation bytes
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(Utf8Text::Decode(bytes), expected);
}

}  // namespace
}  // namespace qm

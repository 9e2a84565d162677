/*
 * Checks Base64 in both directions against standard vectors, by round trips over small and large
 * data, and with malformed text that must be refused.
 */
#include "net/util/base64.h"

#include <gtest/gtest.h>

#include <string>

#include "net/util/utf8_text.h"

namespace qm {
namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe", "//4="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(Utf8Text::AsBytes(plain)), encoded);
    const auto decoded = Base64::Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(Text(*decoded), plain);
  }
}

TEST(Base64Test, RoundTripsEveryByteAndLargeInput) {
  std::vector<uint8_t> all(256 * 40);
  // Since 7 is odd, each run of 256 steps visits all 256 byte values once, in a mixed order.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 7);
  EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
  const std::vector<uint8_t> big(3 * 1024 * 1024 + 2, 0x5A);  // spans two encoding slices
  const std::string encoded = Base64::Encode(big);
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  // Groups of three bytes are rounded up: 3145730 bytes make 1048577 groups and 4194308
  // characters.
  EXPECT_EQ(encoded.size(), (big.size() + 2) / 3 * 4);
  EXPECT_EQ(Base64::Decode(encoded), big);
}

TEST(Base64Test, LineBreaksAreIgnoredAndMalformedTextRefused) {
  EXPECT_EQ(Text(Base64::Decode("Zm9v\r\nYmFy\n").value()), "foobar");
  // Among these are missing or misplaced fill, data after the fill, and the "-" and "_" of the URL
  // alphabet.
  for (std::string_view bad : {"Zg", "Zg=", "Zm9v!", "=Zg=", "Zg==Zg==", "Z===", "Zm9-", "Zm9_", "Zg=a"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace qm

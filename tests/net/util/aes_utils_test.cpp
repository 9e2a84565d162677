/*
 * Checks two Base64 cipher formats that share the key sizes of 16, 24 and 32 bytes. AESEncrypt
 * gives the same output for the same input, and its decryption leaves the fill on the data.
 * AesEncrypt2 puts a random IV in clear before the cipher text, and AesDecrypt2 removes the fill.
 * Both report failure with an empty result.
 */
#include "net/util/aes_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/util/base64.h"
#include "net/util/utf8_text.h"

namespace qm {
namespace {

constexpr std::string_view kKey16 = "0123456789abcdef";
constexpr std::string_view kKey24 = "0123456789abcdef01234567";
constexpr std::string_view kKey32 = "0123456789abcdef0123456789ABCDEF";

// Makes an owned copy, as the second format is called and compared with vectors here.
std::vector<uint8_t> Bytes(std::string_view text) {
  const auto b = Utf8Text::AsBytes(text);
  return {b.begin(), b.end()};
}

size_t DecodedSize(const std::string& base64) { return Base64::Decode(base64).value().size(); }

// Searches the recent log lines, so a test has to clear the log first or it may find lines of an
// earlier one.
bool LogMentions(std::string_view needle) {
  for (const auto& line : Log::Recent()) {
    if (line.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Reference values from `openssl enc -aes-*-cbc -iv 0` over a zero block followed by the data:
// with R as its own IV the first plaintext block turns into zero, so the output is exactly that.
TEST(AESUtilsTest, EncryptMatchesReferenceAndIsDeterministic) {
  EXPECT_EQ(AESUtils::AESEncrypt(kKey16, std::string_view("hello")), "C5sV2ktEoPUVHc/EwB811WTP/dAjIZ0mUsiEa3MykHA=");
  // Starts with the same 21 characters as the result above, since the leading block depends on the
  // key alone.
  EXPECT_EQ(AESUtils::AESEncrypt(kKey16, std::vector<uint8_t>{}), "C5sV2ktEoPUVHc/EwB811b8xuRnjiS3cO1khLWp7EeY=");
  EXPECT_EQ(AESUtils::AESEncrypt(kKey32, std::string_view(R"({"name":"paypal"})")),
            "dVrH0OlTzdAMfwGLoOQlYTshMYnLIvQfMLu7FJfax4OR0xQlihLCKaAjb4Iob7lM");
  EXPECT_EQ(AESUtils::AESEncrypt(kKey24, std::string_view("same")),
            AESUtils::AESEncrypt(kKey24, std::string_view("same")));
}

// Fill is added even to whole blocks: 15 bytes give 16 + 16 = 32, and 16 bytes give 16 + 32 = 48.
TEST(AESUtilsTest, OutputLengthIsIvBlockPlusPaddedData) {
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 32u, 33u}) {
    const auto out = AESUtils::AESEncrypt(kKey16, std::vector<uint8_t>(n, 0x41));
    ASSERT_TRUE(out) << n;
    EXPECT_EQ(DecodedSize(*out), 16 + 16 * (n / 16 + 1)) << n;
  }
}

TEST(AESUtilsTest, DecryptBytesReturnsDataWithItsFill) {
  for (std::string_view data : {"", "a", "exactly16bytes!!", "{\"charge_id\":7,\"name\":\"é\"}"}) {
    const auto encrypted = AESUtils::AESEncrypt(kKey32, data);
    ASSERT_TRUE(encrypted);
    const auto plain = AESUtils::AESDecryptBytes(kKey32, Utf8Text::AsBytes(*encrypted));
    ASSERT_TRUE(plain);
    // Runs from 1 to 16 and is never 0: one byte of data gets 15, and sixteen bytes get a full
    // extra block.
    const size_t fill = 16 - data.size() % 16;
    ASSERT_EQ(plain->size(), data.size() + fill);
    EXPECT_EQ(std::string(plain->begin(), plain->begin() + static_cast<long>(data.size())), data);
    for (size_t i = data.size(); i < plain->size(); ++i) EXPECT_EQ((*plain)[i], fill);
  }
  // Fifteen characters leave room for one fill byte, which stays on the text as character 1.
  const auto text = AESUtils::AESDecrypt(
      kKey16, Utf8Text::AsBytes(*AESUtils::AESEncrypt(kKey16, std::string_view("0123456789abcde"))));
  EXPECT_EQ(text, std::string("0123456789abcde\x01"));
}

TEST(AESUtilsTest, BadKeyOrInputGivesNothingAndNeverLogsTheKey) {
  Log::Clear();
  // Unusual texts, so that finding them in the log could only mean that the key was written there.
  const std::string key15 = "k3yText-fifteen";
  const std::string key17 = "k3yText-seventeen";
  EXPECT_FALSE(AESUtils::AESEncrypt(key15, std::string_view("data")));
  EXPECT_FALSE(AESUtils::AESEncrypt(key17, std::string_view("data")));
  EXPECT_FALSE(AESUtils::AesEncrypt2(key15, Bytes("data")));
  EXPECT_FALSE(AESUtils::AESDecryptBytes(key17, Utf8Text::AsBytes("AAAAAAAAAAAAAAAAAAAAAA==")));
  // Not Base64, shorter than the IV, not whole blocks.
  EXPECT_FALSE(AESUtils::AESDecryptBytes(kKey16, Utf8Text::AsBytes("not base64!")));
  EXPECT_FALSE(AESUtils::AESDecrypt(kKey16, Utf8Text::AsBytes("AAAA")));
  // Twenty bytes are the IV and four more, which is not a whole block.
  EXPECT_FALSE(AESUtils::AESDecryptBytes(kKey16, Utf8Text::AsBytes(Base64::Encode(std::vector<uint8_t>(20)))));
  // Shows that the failure does reach the log. Without it, the two absences below would prove
  // little.
  EXPECT_TRUE(LogMentions("AES key must be 16, 24 or 32 bytes, got 15"));
  EXPECT_FALSE(LogMentions(key15));
  EXPECT_FALSE(LogMentions(key17));
}

TEST(AESUtilsTest, SecondFormatRoundTripsWithFreshIv) {
  const std::vector<uint8_t> data = Bytes("card script: pay(7) – ü");
  const auto a = AESUtils::AesEncrypt2(kKey24, data);
  const auto b = AESUtils::AesEncrypt2(kKey24, data);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);  // the IV is random and in clear
  // The text takes 26 bytes in UTF-8, as the dash needs three and the ü two. Filled up, that is
  // 32, after 16 for the IV.
  EXPECT_EQ(DecodedSize(std::string(a->begin(), a->end())), 16 + 32u);
  EXPECT_EQ(AESUtils::AesDecrypt2(kKey24, *a), data);
  EXPECT_EQ(AESUtils::AesDecrypt2(kKey24, *b), data);
  EXPECT_FALSE(AESUtils::AesDecrypt2(kKey24, Bytes("@@@@")));
  EXPECT_FALSE(AESUtils::AesDecrypt2(kKey16, Bytes(Base64::Encode(std::vector<uint8_t>(16)))))
      << "an IV without any block has no fill to remove";
}

}  // namespace
}  // namespace qm

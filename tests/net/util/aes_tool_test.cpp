/*
 * Checks AESTool, which is given key, IV, mode and padding once and then turns text into Base64
 * cipher text and back. Known answers pin the exact output, round trips cover text of different
 * lengths, and bad input must yield an empty result.
 */
#include "net/util/aes_tool.h"

#include <gtest/gtest.h>

#include <string>

#include "net/util/base64.h"

namespace qm {
namespace {

// NIST SP 800-38A F.2.1 / F.1.1, first block (AES-128).
const std::string kNistKey = "\x2b\x7e\x15\x16\x28\xae\xd2\xa6\xab\xf7\x15\x88\x09\xcf\x4f\x3c";
// The length is passed because the first byte is zero, where a plain C string would already end.
const std::string kNistIv("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16);
const std::string kNistPlain = "\x6b\xc1\xbe\xe2\x2e\x40\x9f\x96\xe9\x3d\x7e\x11\x73\x93\x17\x2a";

// Reference values are in hex while Encrypt gives Base64. Each byte yields its high digit first,
// so 0x76 becomes "76".
std::string Hex(const std::string& base64) {
  std::string out;
  const std::vector<uint8_t> bytes = Base64::Decode(base64).value();
  for (uint8_t b : bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

TEST(AESToolTest, KnownAnswers) {
  // The plain text is exactly one block. PKCS7 would add a second one and lengthen the output.
  const AESTool cbc(kNistKey, kNistIv, CipherMode::CBC, PaddingMode::NONE);
  EXPECT_EQ(Hex(cbc.Encrypt(kNistPlain).value()), "7649abac8119b246cee98e9b12e9197d");
  // ECB makes no use of the IV, so passing one has no effect on the result.
  const AESTool ecb(kNistKey, kNistIv, CipherMode::ECB, PaddingMode::NONE);
  EXPECT_EQ(Hex(ecb.Encrypt(kNistPlain).value()), "3ad77bb40d7a3660a89ecaf32466ef97");
  // Text key and IV as the payment center sends them (reference: openssl enc -aes-128-cbc).
  const AESTool script("0123456789abcdef", "fedcba9876543210", CipherMode::CBC, PaddingMode::PKCS7);
  // Eleven bytes plus five of fill make one block, hence 24 Base64 characters.
  EXPECT_EQ(script.Encrypt("alert(\"hi\")"), "Sn7gy3Eu7pN32KB1bYsktA==");
  EXPECT_EQ(script.Decipher("Sn7gy3Eu7pN32KB1bYsktA=="), "alert(\"hi\")");
}

TEST(AESToolTest, RoundTripsUtf8Text) {
  const AESTool tool("0123456789abcdef0123456789abcdef", "1234567890123456", CipherMode::CBC, PaddingMode::PKCS7);
  for (std::string_view text :
       {"", "x", "document.getElementById('card').value = '4111';", "Ödeme başarılı — 支付成功"}) {
    const auto encrypted = tool.Encrypt(text);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(tool.Decipher(*encrypted), text);
  }
}

TEST(AESToolTest, FailuresAreReported) {
  // Construction accepts a 15-byte key, and the failure shows on each use.
  const AESTool shortKey("0123456789abcde", "1234567890123456", CipherMode::CBC, PaddingMode::PKCS7);
  EXPECT_FALSE(shortKey.GetCrypto(true));
  EXPECT_FALSE(shortKey.Encrypt("x"));
  EXPECT_FALSE(shortKey.Decipher("Sn7gy3Eu7pN32KB1bYsktA=="));
  const AESTool longIv("0123456789abcdef", "12345678901234567", CipherMode::CBC, PaddingMode::PKCS7);
  EXPECT_FALSE(longIv.Encrypt("x"));

  const AESTool tool("0123456789abcdef", "fedcba9876543210", CipherMode::CBC, PaddingMode::PKCS7);
  EXPECT_FALSE(tool.Decipher("not*base64"));
  EXPECT_FALSE(tool.Decipher("AAAA")) << "three bytes are not a whole block";
  // A block whose last byte is 0x00 after decryption has no valid fill.
  const AESTool raw("0123456789abcdef", "fedcba9876543210", CipherMode::CBC, PaddingMode::NONE);
  // Encrypted without fill under the same key and IV, so the other tool decrypts it to sixteen
  // zero bytes. A PKCS7 fill byte must be 1 to 16.
  const auto badFill = raw.Encrypt(std::string(16, '\0'));
  ASSERT_TRUE(badFill);
  EXPECT_FALSE(tool.Decipher(*badFill));

  const auto enc = tool.GetCrypto(true);
  ASSERT_TRUE(enc);
  EXPECT_TRUE(enc->IsEncrypt());
  EXPECT_FALSE(tool.GetCrypto(false)->IsEncrypt());
}

}  // namespace
}  // namespace qm

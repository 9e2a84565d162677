/*
 * Checks the text packing and digest helpers. Packing turns text into a zlib stream and then
 * Base64, and unpacking reverses both steps. Failures come back as an empty string, the same
 * result as for empty input, so the tests clear the shared log before a call and read it
 * afterwards to tell the cases apart.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/core/log.h"
#include "net/util/base64.h"
#include "net/util/helper_funcs.h"
#include "net/util/utf8_text.h"

namespace qm {
namespace {

bool LogHas(std::string_view needle) {
  for (const auto& line : Log::Recent()) {
    if (line.find(needle) != std::string::npos) return true;
  }
  return false;
}

std::vector<uint8_t> Packed(const std::string& base64) { return Base64::Decode(base64).value(); }

TEST(ZipCompressTest, RoundTripsTextAsZlibAtTheDefaultLevel) {
  const std::string big(100000, 'q');
  for (const std::string& text :
       {std::string("The quick brown fox"), std::string("{\"encrypted\":\"ü 支付 😀\"}"), big}) {
    const std::string packed = HelperFuncs::ZipCompress(text);
    ASSERT_FALSE(packed.empty());
    const auto bytes = Packed(packed);
    // A zlib stream has at least a 2-byte header and a 4-byte Adler-32 checksum; 78 9C is the
    // header for a 32 KB window at the default level.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[1], 0x9C);
    EXPECT_EQ(HelperFuncs::ZipDecompress(packed), text);
  }
  // Reference: the same stream as zlib's own compress2 at level 6.
  EXPECT_EQ(HelperFuncs::ZipCompress("The quick brown fox"), "eJwLyUhVKCzNTM5WSCrKL89TSMuvAABFLgcU");
  Log::Clear();
  HelperFuncs::ZipCompress("The quick brown fox");
  // The length is logged before Base64: 27 bytes become the 36 characters compared above.
  EXPECT_TRUE(LogHas("[info] ZipCompress compressedData.Length = 27"));
}

TEST(ZipCompressTest, EmptyTextIsEmptyWithoutLogging) {
  Log::Clear();
  EXPECT_EQ(HelperFuncs::ZipCompress(""), "");
  EXPECT_EQ(HelperFuncs::ZipDecompress(""), "");
  // Any other text makes ZipCompress log its length, so an empty log shows that empty input takes
  // an early way out.
  EXPECT_TRUE(Log::Recent().empty());
}

TEST(ZipCompressTest, DamagedInputFailsWithAnErrorLine) {
  const std::string good = HelperFuncs::ZipCompress("payload that is long enough to matter");
  auto bytes = Packed(good);
  ASSERT_GT(bytes.size(), 6u);
  auto flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x55;
  auto badChecksum = bytes;
  // The last byte belongs to the checksum, so the data itself still inflates and only the final
  // comparison fails.
  badChecksum.back() ^= 0x01;
  // Five bytes take away the whole checksum and the last byte of the compressed data.
  const std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 5);
  auto trailing = bytes;
  trailing.push_back(0x00);
  // Raw deflate and gzip framing both lack the zlib header.
  z_stream zs{};
  // Adding 16 to the 15 window bits asks zlib for a gzip wrapper instead of a zlib one.
  ASSERT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<uint8_t> gzip(64);
  const std::string text = "gzip";
  zs.next_in = const_cast<Bytef*>(Utf8Text::AsBytes(text).data());
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = gzip.data();
  zs.avail_out = static_cast<uInt>(gzip.size());
  // A single Z_FINISH call reports Z_STREAM_END only if all the output fitted in the 64-byte
  // buffer.
  ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  gzip.resize(zs.total_out);
  deflateEnd(&zs);

  const std::pair<std::string, std::string_view> cases[] = {
      {"not base64!", "not Base64"},
      {Base64::Encode(Utf8Text::AsBytes("plain text, valid Base64")), "incorrect header check"},
      {Base64::Encode(gzip), "incorrect header check"},
      {Base64::Encode(flipped), ""},
      {Base64::Encode(badChecksum), "incorrect data check"},
      {Base64::Encode(truncated), "truncated zlib stream"},
      {Base64::Encode(trailing), "data after the end"},
  };
  for (const auto& [input, reason] : cases) {
    // Cleared for each case, or a line from an earlier one could satisfy the checks.
    Log::Clear();
    EXPECT_EQ(HelperFuncs::ZipDecompress(input), "") << input;
    EXPECT_TRUE(LogHas("[error] ZipDecompress fail ")) << input;
    EXPECT_TRUE(LogHas(reason)) << input;
  }
}

TEST(ZipCompressTest, SizeLimitStopsABomb) {
  // One byte more than 8 MiB. Deflate shrinks a run of equal bytes about a thousandfold, so the
  // packed size gives no hint of the unpacked one and the limit has to apply to the output.
  const std::string bomb = HelperFuncs::ZipCompress(std::string(8 * 1024 * 1024 + 1, 'z'));
  EXPECT_LT(bomb.size(), 20000u);
  constexpr size_t kLimit = 8 * 1024 * 1024;
  Log::Clear();
  EXPECT_EQ(HelperFuncs::ZipDecompress(bomb, kLimit), "");
  EXPECT_TRUE(LogHas("ZipDecompress fail unpacked data exceeds 8388608 bytes"));
  // The limit is inclusive: exactly 8 MiB passes, as do 3 bytes under a limit of 3, while 4 fail.
  const std::string exact = HelperFuncs::ZipCompress(std::string(kLimit, 'z'));
  EXPECT_EQ(HelperFuncs::ZipDecompress(exact, kLimit).size(), kLimit);
  EXPECT_EQ(HelperFuncs::ZipDecompress(HelperFuncs::ZipCompress("abc"), 3), "abc");
  EXPECT_EQ(HelperFuncs::ZipDecompress(HelperFuncs::ZipCompress("abcd"), 3), "");
}

// ZipDecompress drops the mark that Utf8Text::Decode keeps, so the result starts directly with the
// JSON brace.
TEST(ZipCompressTest, LeadingByteOrderMarkIsSkipped) {
  EXPECT_EQ(HelperFuncs::ZipDecompress(HelperFuncs::ZipCompress("\xEF\xBB\xBF{\"code\":0}")), "{\"code\":0}");
}

// Hash is SHA-1 in upper-case hex. The two MD5 forms differ only in the case of their digits,
// which follows the x or X in the name.
TEST(DigestTest, KnownAnswersAndForms) {
  EXPECT_EQ(HelperFuncs::Hash("hello"), "AAF4C61DDCC5E8A2DABEDE0F3B482CD9AEA9434D");
  EXPECT_EQ(HelperFuncs::Hash(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(HelperFuncs::GetMD5x2("hello"), "5d41402abc4b2a76b9719d911017c592");
  EXPECT_EQ(HelperFuncs::GetMD5X2("hello"), "5D41402ABC4B2A76B9719D911017C592");
  EXPECT_EQ(HelperFuncs::GetMD5x2("héllo"), "be50e8478cf24ff3595bc7307fb91b50");
  EXPECT_EQ(HelperFuncs::GetMD5x2(""), "d41d8cd98f00b204e9800998ecf8427e");
  for (std::string_view text : {"a", "timestamp=1700000000key", "支付"}) {
    const std::string sha = HelperFuncs::Hash(text);
    // Two digits for each byte, leading zeros included: 20 bytes give 40 characters here, and the
    // 16 bytes of MD5 give 32 below.
    EXPECT_EQ(sha.size(), 40u);
    EXPECT_EQ(sha.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    const std::string md5 = HelperFuncs::GetMD5x2(text);
    EXPECT_EQ(md5.size(), 32u);
    EXPECT_EQ(md5.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

}  // namespace
}  // namespace qm

// The AES helpers on outside bytes: the message cipher's two formats and the configured
// cipher, each deciphering the input under fixed keys, and each format's round trip.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "net/util/aes_tool.h"
#include "net/util/aes_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string_view key : {std::string_view("0123456789abcdef"), std::string_view("short")}) {
    (void)qm::AESUtils::AESDecryptBytes(key, bytes);
    (void)qm::AESUtils::AESDecrypt(key, bytes);
    (void)qm::AESUtils::AesDecrypt2(key, bytes);
  }
  // The configured cipher takes its IV from the first 16 bytes, the Base64 cipher from the rest.
  const std::string iv(text.substr(0, std::min<size_t>(16, text.size())));
  for (const qm::CipherMode mode : {qm::CipherMode::CBC, qm::CipherMode::ECB})
    for (const qm::PaddingMode padding : {qm::PaddingMode::PKCS7, qm::PaddingMode::NONE}) {
      const qm::AESTool tool("0123456789abcdef0123456789abcdef", iv, mode, padding);
      (void)tool.Decipher(text.substr(iv.size()));
    }

  const std::optional<std::vector<uint8_t>> sealed = qm::AESUtils::AesEncrypt2("0123456789abcdef", bytes);
  if (!sealed) __builtin_trap();
  const std::optional<std::vector<uint8_t>> opened = qm::AESUtils::AesDecrypt2("0123456789abcdef", *sealed);
  if (!opened || !std::equal(opened->begin(), opened->end(), bytes.begin(), bytes.end())) __builtin_trap();
  qm::Log::Clear();
  return 0;
}

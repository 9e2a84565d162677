/*
 * Encrypts text to Base64 and back with the key, IV, mode and padding given at construction. Both
 * directions build a new CryptoTransform for each call, so a wrong key or IV size shows up as an
 * empty result there and not in the constructor.
 */
#include "net/util/aes_tool.h"

#include <utility>

#include "net/util/base64.h"
#include "net/util/debug_log.h"
#include "net/util/utf8_text.h"

namespace qm {

AESTool::AESTool(std::string key, std::string iv, CipherMode model, PaddingMode padding)
    : Key(std::move(key)), IV(std::move(iv)), Model(model), Padding(padding) {}

std::optional<CryptoTransform> AESTool::GetCrypto(bool isEncrypt) const {
  return CryptoTransform::Create(Utf8Text::AsBytes(Key), Utf8Text::AsBytes(IV), Model, Padding, isEncrypt);
}

std::optional<std::string> AESTool::Encrypt(std::string_view content) const {
  const auto transform = GetCrypto(true);
  if (!transform) return std::nullopt;
  const auto cipher = transform->TransformFinalBlock(Utf8Text::AsBytes(content));
  if (!cipher) return std::nullopt;
  return Base64::Encode(*cipher);
}

std::optional<std::string> AESTool::Decipher(std::string_view base64Str) const {
  const auto transform = GetCrypto(false);
  if (!transform) return std::nullopt;
  // Base64::Decode fails without a log line, so the error is logged here; the transform logs its
  // own failures.
  const auto cipher = Base64::Decode(base64Str);
  if (!cipher) {
    DebugLog::LogError("AESTool.Decipher: the text is not Base64");
    return std::nullopt;
  }
  const auto plain = transform->TransformFinalBlock(*cipher);
  if (!plain) return std::nullopt;
  return Utf8Text::Decode(*plain);
}

}  // namespace qm

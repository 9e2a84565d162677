/*
 * Builds the text to be signed from the sorted parameters and hashes it with MD5.
 */
#include "pay_center_signature.h"

#include "base64.h"
#include "digest.h"

namespace qm::sandbox {

std::string PayCenterSignature::Compute(const WireParams& params, std::string_view appSecret) {
  std::string text;
  for (const auto& [key, value] : params.SortedByKey()) {
    if (key == "signature") {
      continue;
    }
    // Base64 text contains no "&", so a value cannot imitate the separator. The last pair gets one
    // too: a=1 gives "YQ==MQ==&", then the secret.
    text += Base64::Encode(key);
    text += Base64::Encode(value);
    text += '&';
  }
  text += appSecret;
  return Digest::Md5Hex(text);
}

}  // namespace qm::sandbox

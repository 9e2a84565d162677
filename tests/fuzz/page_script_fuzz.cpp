// The encrypted page scripts of a card launch: each line of the input is one helper, its name
// and its "IV#cipher" content split by the first tab. Some content is made valid (enciphered
// under the hub's secret) so the deciphering is reached past the Base64 and size checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "fixed_hub.h"
#include "net/paycenter/launch_credit_card_response.h"
#include "net/util/aes_tool.h"
#include "net/util/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  static qm::fuzz::FixedHub hub;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  qm::LaunchCreditCardResponse::Data reply;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    const size_t tab = line.find('\t');
    qm::LaunchCreditCardResponse::Helper helper;
    helper.sub_string = std::string(line.substr(0, tab));
    if (tab != std::string_view::npos) {
      helper.content = std::string(line.substr(tab + 1));
      // "=" in front: the rest is a script to encipher under a fixed IV, a well-formed helper.
      if (!helper.content.empty() && helper.content[0] == '=') {
        const std::string iv = "fedcba9876543210";
        const qm::AESTool tool(qm::fuzz::FixedHub::kSecret, iv, qm::CipherMode::CBC, qm::PaddingMode::PKCS7);
        const std::optional<std::string> cipher = tool.Encrypt(helper.content.substr(1));
        if (!cipher) __builtin_trap();
        // Scripts are text: ill-formed bytes come back as U+FFFD.
        const std::optional<std::string> back = tool.Decipher(*cipher);
        if (!back || *back != qm::Utf8Text::Decode(helper.content.substr(1))) __builtin_trap();
        helper.content = iv + "#" + *cipher;
      }
    }
    reply.helpers.push_back(std::move(helper));
    start = end + 1;
  }
  (void)reply.HelperToJavaScript();
  qm::Log::Clear();
  return 0;
}

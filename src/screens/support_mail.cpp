/*
 * Builds the support e-mail as one mailto link and hands it to the system's opener. Send checks
 * that an address and an opener exist, gathers the user id and device facts, and lets Link fill
 * the body template and pass subject and body through PercentEncode.
 */
#include "screens/support_mail.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/services/device_info.h"
#include "engine/services/open_url.h"
#include "monetize/function_define.h"

namespace qm {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: "é" gives %C3%A9,
// while "&" gives %26.
std::string SupportMail::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Unsigned, because a negative char shifted right would index before the start of kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out.push_back(ch);
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
  }
  return out;
}

std::string SupportMail::Link(std::string_view address, int32_t userId, std::string_view version,
                              std::string_view model, std::string_view operatingSystem) {
  const std::string details = "ID:" + std::to_string(userId) + "\nVersion:" + std::string(version) +
                              "\nModel:" + std::string(model) + "\n" + std::string(operatingSystem);
  std::string body = SupportEmailBody;
  // Filled in before encoding, which would turn the braces into %7B and %7D. The template must
  // keep its {0}: without it find returns npos and replace throws.
  body.replace(body.find("{0}"), 3, details);
  return "mailto:" + std::string(address) + "?subject=" + PercentEncode(kSubject) + "&body=" + PercentEncode(body);
}

bool SupportMail::HasAddress() {
  const FunctionDefine* hub = FunctionDefine::Instance;
  return hub && !hub->serverEmail.empty();
}

bool SupportMail::Send() {
  const FunctionDefine* hub = FunctionDefine::Instance;
  if (!hub || hub->serverEmail.empty()) {
    Log::Error(std::string("support mail: no support address is set (the \"") + FunctionDefine::kServerEmailKey +
               "\" setting)");
    return false;
  }
  OpenUrl* opener = OpenUrl::Main();
  if (!opener) {
    Log::Error("support mail: nothing to open the mail program with");
    return false;
  }
  const DeviceInfo& device = DeviceInfo::Shared();
  return opener->OpenExternal(
      Link(hub->serverEmail, hub->userId, device.version(), device.model(), device.operatingSystem()), true);
}

}  // namespace qm

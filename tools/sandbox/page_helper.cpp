#include "page_helper.h"

#include "aes_cbc.h"
#include "base64.h"
#include "json_text.h"
#include "provider_pages.h"
#include "secure_random.h"
#include "site_links.h"

namespace qm::sandbox {

namespace {

// A JavaScript string literal: JSON's escaping is a subset of JavaScript's.
std::string Literal(std::string_view text) { return JsonText::Dump(nlohmann::ordered_json(text)); }

}  // namespace

std::string PageHelper::Script(const Order& order) {
  return std::string("function all(){var f=document.getElementById(") + Literal(ProviderPages::kFormId) +
         ");if(!f){return false;}f.elements[" + Literal(ProviderPages::kHolderField) +
         "].value=" + Literal(order.cardHolder) + ";f.elements[" + Literal(ProviderPages::kCodeField) +
         "].value=" + Literal(order.verificationCode) + ";return true;}";
}

std::optional<nlohmann::ordered_json> PageHelper::Entry(const Order& order, std::string_view appSecret) {
  const std::string iv = SecureRandom::Alnum(16);
  // The page decodes the deciphered text from Base64 before it runs it.
  const std::optional<std::string> cipher = AesCbc::Encrypt(appSecret, iv, Base64::Encode(Script(order)));
  if (!cipher) {
    return std::nullopt;
  }
  nlohmann::ordered_json entry;
  entry["sub_string"] = SiteLinks::PagePath(order.id);
  entry["content"] = iv + "#" + Base64::Encode(*cipher);
  return entry;
}

}  // namespace qm::sandbox

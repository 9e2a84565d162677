/*
 * Screens a link, passes it to the subclass's Launch and logs the result. An untrusted link must
 * satisfy IsWebUrl, while a trusted one skips that test; both must be non-empty and not start with
 * a dash. SchemeOf and HostOf cut the text apart, serving the web test as well as the log texts of
 * Describe.
 */
#include "engine/services/open_url.h"

#include <cctype>

#include "engine/core/log.h"

namespace qm {
namespace {

bool SchemeChar(char c, bool first) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

// The scheme in lower case, or empty when the text does not start with one.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  // "mailto:x" has a scheme; "page.html" and ":x" have none.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    if (!SchemeChar(url[i], i == 0)) return {};
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
  }
  return scheme;
}

// The host (and port) after "scheme://", or empty.
std::string_view HostOf(std::string_view url) {
  const size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  const size_t end = rest.find_first_of("/?#");
  rest = rest.substr(0, end);
  const size_t at = rest.rfind('@');  // user information is not the host
  return at == std::string_view::npos ? rest : rest.substr(at + 1);
}

}  // namespace

OpenUrl::OpenUrl() { main_ = this; }

OpenUrl::~OpenUrl() {
  // A later opener may have taken over main_, and destroying an older one must not clear it.
  if (main_ == this) main_ = nullptr;
}

bool OpenUrl::IsWebUrl(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  const std::string scheme = SchemeOf(url);
  if (scheme != "http" && scheme != "https") return false;
  // SchemeOf needs no slashes, so "https:host" gets this far and is refused here.
  if (url.substr(scheme.size(), 3) != "://") return false;
  return !HostOf(url).empty();
}

std::string OpenUrl::Describe(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  if (scheme.empty()) return "a text that is not a URL";
  if (scheme == "http" || scheme == "https") return scheme + "://" + std::string(HostOf(url));
  return "a " + scheme + ": link";
}

bool OpenUrl::OpenExternal(std::string_view url, bool trusted) {
  if (!trusted && !IsWebUrl(url)) {
    Log::Warning("open-url: refused " + Describe(url) + " from outside (only http and https open)");
    return false;
  }
  // The opener would read a leading dash as one of its options.
  if (url.empty() || url.front() == '-') {
    // Neither text has a scheme, so Describe yields "a text that is not a URL".
    Log::Error("open-url: refused " + Describe(url));
    return false;
  }
  if (!Launch(std::string(url))) {
    Log::Error("open-url: could not open " + Describe(url));
    return false;
  }
  Log::Info("open-url: opening " + Describe(url));
  return true;
}

}  // namespace qm

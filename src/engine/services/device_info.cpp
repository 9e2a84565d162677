/*
 * Gathers facts about the program and its machine from build constants, locale variables, system
 * files and the C library. The constructor reads the fixed ones through static helpers that take
 * their source as an argument, and each helper has a fallback, so a missing file still gives a
 * usable text. Time zone queries ask the C library afresh, while the network check lists the
 * interfaces and keeps its result briefly in the object.
 */
#include "engine/services/device_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utility>

#include "build_info.h"
#include "engine/core/app_identity.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace qm {
namespace {

std::string Trim(std::string s) {
  // The cast matters because isspace is undefined for negative char values, which bytes outside
  // ASCII can be.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && space(s[i])) ++i;
  return s.substr(i);
}

// A value of an os-release line: quoted with " (backslash escapes) or ', or bare.
std::string Unquote(std::string v) {
  v = Trim(std::move(v));
  // Single quotes take everything between them literally, so backslashes stay.
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return v.substr(1, v.size() - 2);
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return v;
  std::string out;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    // Skips the backslash and copies what follows, so "a\"b" in quotes becomes a"b. The bound
    // keeps a backslash just before the closing quote as itself, instead of copying that quote.
    if (v[i] == '\\' && i + 2 < v.size()) ++i;
    out.push_back(v[i]);
  }
  return out;
}

// Families other than IPv4 and IPv6, such as the packet entries getifaddrs also lists, count as
// not routable.
bool Routable(const sockaddr* a) {
  if (a->sa_family == AF_INET) {
    // Host byte order puts the first two octets in the top 16 bits, whatever the machine's
    // endianness.
    const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
    return (ip >> 16) != 0xA9FE;  // 169.254/16 is link-local
  }
  if (a->sa_family == AF_INET6) {
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
    return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip);
  }
  return false;
}

}  // namespace

// Members are initialised in declaration order, so language_ must stay declared before
// languageName_, which is looked up from it.
DeviceInfo::DeviceInfo()
    : version_(build::kVersion),
      applicationId_(AppIdentity::Current().applicationId),
      platform_(kPlatform),
      language_(LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))),
      languageName_(LanguageName(language_)),
      model_(ReadModel(kModelFile)),
      operatingSystem_(ReadOperatingSystem(kOsReleaseFile)) {
  // localtime_r, unlike localtime, is not required to load the zone from TZ, so it is loaded here.
  tzset();
}

DeviceInfo& DeviceInfo::Shared() {
  static DeviceInfo info;
  return info;
}

// "fr_CA.UTF-8" gives "fr". With LC_ALL set to "C", LANG is not consulted and the result is "en";
// a three-letter code such as "ast" also becomes "en".
std::string DeviceInfo::LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first one set decides, as for the C library's messages.
  std::string locale;
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) {
      locale = v;
      break;
    }
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  const bool letters = code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                       std::isalpha(static_cast<unsigned char>(code[1]));
  return letters ? code : "en";  // "C", "POSIX" and nothing at all mean English
}

// Codes must be lower case, as LanguageFromLocale returns them.
std::string DeviceInfo::LanguageName(std::string_view code) {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"ca", "Catalan"},
      {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},     {"en", "English"},
      {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},   {"fi", "Finnish"},
      {"fo", "Faroese"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},     {"hr", "Croatian"},
      {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},   {"ja", "Japanese"},
      {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"ms", "Malay"},     {"nb", "Norwegian"},
      {"nl", "Dutch"},     {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"sr", "Serbian"},
      {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
      {"zh", "Chinese"},
  };
  for (const auto& [c, name] : kNames)
    if (code == c) return name;
  return "Unknown";
}

// A missing file, an empty line and a placeholder name all end up as "PC".
std::string DeviceInfo::ReadModel(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  line = Trim(line);
  // Boards that were never given a name say so in words.
  for (const char* blank : {"To Be Filled By O.E.M.", "System Product Name", "Default string", "Not Specified"})
    if (line == blank) line.clear();
  return line.empty() ? "PC" : line;
}

std::string DeviceInfo::ReadOperatingSystem(const std::string& osReleasePath) {
  std::ifstream in(osReleasePath);
  for (std::string line; in && std::getline(in, line);) {
    // Matches only at the start of the line; the 12 below is the length of this prefix.
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string name = Unquote(line.substr(12));
    // An empty value doesn't end the search; if no line gives a name, the kernel's name and
    // release are used.
    if (!name.empty()) return name;
  }
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
  return kPlatform;
}

std::string DeviceInfo::TimeZoneName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local) || !local.tm_zone) return "UTC";
  return local.tm_zone;
}

// Positive east of Greenwich: 3600 for CET, and 0 when the local time can't be worked out.
long DeviceInfo::UtcOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return local.tm_gmtoff;
}

// The list holds one entry per address, so an interface can appear several times, and one good
// address is enough.
bool DeviceInfo::AnyReachable(const ifaddrs* interfaces) {
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    // An entry may have no address at all, so the null test must come before Routable reads the
    // family.
    if (!i->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    if (Routable(i->ifa_addr)) return true;
  }
  return false;
}

bool DeviceInfo::NetworkReachable() {
  const double now = Clock::RealtimeSinceStartup();
  // A negative time means never read. After a read at 10.0 s, an ask at 11.5 s gets the kept
  // result and one at 12.0 s reads again.
  if (reachableAt_ >= 0 && now - reachableAt_ < kReachabilityRefreshSeconds) return reachable_;
  // Stamped before the attempt, so a failure is also kept for the interval and the warning isn't
  // logged at each call.
  reachableAt_ = now;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Log::Warning("device info: cannot list the network interfaces");
    reachable_ = false;
    return reachable_;
  }
  reachable_ = AnyReachable(list);
  freeifaddrs(list);
  return reachable_;
}

}  // namespace qm

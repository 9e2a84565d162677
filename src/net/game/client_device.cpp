/*
 * Collects device and program facts from the build, the locale variables and two system files.
 * Each lookup that can fail ends in a fixed text instead of an error. Results are not cached, so
 * the environment and files are read again on each call.
 */
#include "net/game/client_device.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "build_info.h"

namespace qm {
namespace {

std::string Trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

std::string LocaleName() {
  // The first variable that is set and not empty wins; a set but empty one is passed over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}

}  // namespace

std::string ClientDevice::AppVersion() { return build::kVersion; }

std::string ClientDevice::EngineVersion() { return build::kVersion; }

std::string ClientDevice::SystemLanguageName() {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNames = {{
      {"ar", "Arabic"},    {"cs", "Czech"},      {"da", "Danish"},  {"de", "German"},     {"el", "Greek"},
      {"en", "English"},   {"es", "Spanish"},    {"fi", "Finnish"}, {"fr", "French"},     {"he", "Hebrew"},
      {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},
      {"nl", "Dutch"},     {"no", "Norwegian"},  {"pl", "Polish"},  {"pt", "Portuguese"}, {"ru", "Russian"},
      {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"}, {"zh", "Chinese"},
  }};
  const std::string locale = LocaleName();
  // These locales name no language and "C" would match no table entry, so they are settled first.
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
  // "de_DE.UTF-8" is cut to "de" and gives "German"; without a separator the whole name is the
  // code.
  const std::string_view code = std::string_view(locale).substr(0, locale.find_first_of("_.@"));
  for (const auto& [iso, name] : kNames)
    if (iso == code) return std::string(name);
  return "Unknown";
}

std::string ClientDevice::DeviceModel() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string line;
  if (in && std::getline(in, line) && !Trimmed(line).empty()) return Trimmed(line);
  return "Unknown";
}

std::string ClientDevice::OperatingSystem() {
  std::ifstream in("/etc/os-release");
  std::string line;
  constexpr std::string_view kKey = "PRETTY_NAME=";
  while (in && std::getline(in, line)) {
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = Trimmed(line.substr(kKey.size()));
    // Removes one matching pair of quotes; the size test keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // An empty name does not end the search.
    if (!value.empty()) return value;
  }
  return "Linux";
}

}  // namespace qm

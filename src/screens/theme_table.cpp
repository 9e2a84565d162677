/*
 * Reads the background themes from a JSON file and falls back to four built-in ones. Load reads
 * the whole file and passes it to Parse, which has ReadTheme check each entry and ReadColor its
 * three colours; the first failure fills the error text and rejects the entire list. Both sources
 * hold at least one theme, so Load never returns an empty list.
 */
#include "screens/theme_table.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/data_files.h"

namespace qm {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColor(const nlohmann::json& entry, const char* member, Color& out, std::string& error) {
  const auto it = entry.find(member);
  if (it == entry.end() || !it->is_string() || !ThemeTable::ParseColor(it->get<std::string>(), out)) {
    error = std::string("\"") + member + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
  }
  return true;
}

bool ReadTheme(const nlohmann::json& entry, Theme& theme, std::string& error) {
  if (!entry.is_object()) {
    error = "not an object";
    return false;
  }
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = "\"name\" is not a text";
    return false;
  }
  theme.name = name->get<std::string>();
  // Stops at the first bad colour, so the error names that one.
  if (!ReadColor(entry, "top", theme.top, error) || !ReadColor(entry, "bottom", theme.bottom, error) ||
      !ReadColor(entry, "accent", theme.accent, error))
    return false;
  const auto snow = entry.find("snow");
  if (snow != entry.end() && !snow->is_boolean()) {
    error = "\"snow\" is not true or false";
    return false;
  }
  theme.snow = snow != entry.end() && snow->get<bool>();
  return true;
}

}  // namespace

std::string ThemeTable::DefaultPath() { return DataFiles::Locate(kThemesFileSetting, kFile); }

bool ThemeTable::ParseColor(std::string_view text, Color& out) {
  // Lengths 7 and 9 are the # with three or four pairs of digits.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha stays 255 unless a fourth pair is given: "#FFB547" becomes 255, 181, 71, 255, where the
  // pair "47" is 4 * 16 + 7 = 71.
  int channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[i * 2 + 1]);
    const int lo = HexDigit(text[i * 2 + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = hi * 16 + lo;
  }
  out = Color::Rgb(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

bool ThemeTable::Parse(std::string_view json, std::vector<Theme>& out, std::string& error) {
  // With exceptions off, malformed text comes back as a discarded value instead of throwing.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return false;
  }
  const auto list = doc.is_object() ? doc.find("themes") : doc.end();
  if (list == doc.end() || !list->is_array() || list->empty()) {
    error = "no \"themes\" list with at least one theme";
    return false;
  }
  // Collected apart from `out`, which keeps its old contents when an entry fails.
  std::vector<Theme> themes;
  for (size_t i = 0; i < list->size(); ++i) {
    Theme theme;
    if (!ReadTheme((*list)[i], theme, error)) {
      // The index counts from 0, so an error in the second entry reads "theme 1: ...".
      error = "theme " + std::to_string(i) + ": " + error;
      return false;
    }
    themes.push_back(std::move(theme));
  }
  out = std::move(themes);
  return true;
}

std::vector<Theme> ThemeTable::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stands when the file does not open, which includes the empty path DefaultPath gives when there
  // is no file; Parse overwrites it on failure.
  std::string error = "cannot be read";
  std::vector<Theme> themes;
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (Parse(text.str(), themes, error)) return themes;
  }
  Log::Error("themes: " + path + ": " + error + "; using the built-in themes");
  return BuiltIn();
}

std::vector<Theme> ThemeTable::BuiltIn() {
  return {
      {"Ocean", Color::Rgb(91, 155, 213), Color::Rgb(36, 59, 115), Color::Rgb(255, 181, 71), false},
      {"Lagoon", Color::Rgb(79, 179, 169), Color::Rgb(29, 85, 102), Color::Rgb(255, 138, 101), false},
      {"Dusk", Color::Rgb(154, 132, 204), Color::Rgb(58, 45, 102), Color::Rgb(255, 209, 102), false},
      {"Winter", Color::Rgb(163, 196, 220), Color::Rgb(62, 92, 135), Color::Rgb(228, 87, 106), true},
  };
}

}  // namespace qm

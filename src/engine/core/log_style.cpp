/*
 * Turns tagged log text into terminal text or bare text with one shared scanner, so both forms
 * recognise the same tags. The colour flag decides only whether a recognised tag becomes an escape
 * sequence or nothing. An opening tag with an unknown colour stays in the text, while a closing
 * tag is taken out even without an opening one.
 */
#include "engine/core/log_style.h"

#include <array>
#include <optional>

namespace qm {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

struct Rgb {
  int r, g, b;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB", "#RRGGBBAA" or one of the names the log helpers use.
std::optional<Rgb> ParseColour(std::string_view text) {
  // The length check makes the indexes 1 to 6 read below valid. The two alpha digits of the long
  // form are neither read nor checked.
  if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9)) {
    std::array<int, 3> c{};
    for (size_t i = 0; i < 3; ++i) {
      // For "#8D6DFF" and i = 1 this reads characters 3 and 4, "6D", giving 6 * 16 + 13 = 109.
      const int hi = HexDigit(text[1 + 2 * i]);
      const int lo = HexDigit(text[2 + 2 * i]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[i] = hi * 16 + lo;
    }
    return Rgb{c[0], c[1], c[2]};
  }
  struct Named {
    std::string_view name;
    Rgb rgb;
  };
  static constexpr std::array<Named, 10> kNames = {{{"red", {255, 64, 64}},
                                                    {"green", {64, 200, 64}},
                                                    {"blue", {80, 140, 255}},
                                                    {"yellow", {255, 220, 0}},
                                                    {"orange", {255, 165, 0}},
                                                    {"purple", {190, 100, 255}},
                                                    {"black", {128, 128, 128}},  // readable on dark terminals
                                                    {"grey", {160, 160, 160}},
                                                    {"white", {255, 255, 255}},
                                                    {"cyan", {0, 220, 220}}}};
  // Names match exactly, in lower case only.
  for (const Named& n : kNames)
    if (n.name == text) return n.rgb;
  return std::nullopt;
}

}  // namespace

std::string LogStyle::ToTerminal(std::string_view line) { return Convert(line, true); }

std::string LogStyle::Strip(std::string_view line) { return Convert(line, false); }

std::string LogStyle::Convert(std::string_view line, bool colour) {
  std::string out;
  out.reserve(line.size() + 16);
  size_t i = 0;
  while (i < line.size()) {
    // compare stops at the end of the line, so a tail shorter than the tag is simply unequal.
    if (line.compare(i, kClose.size(), kClose) == 0) {
      // Resets to the terminal's default, not to an enclosing tag's colour: in nested tags, the
      // text after the inner close is uncoloured.
      if (colour) out += "\x1b[0m";
      i += kClose.size();
      continue;
    }
    if (line.compare(i, kOpen.size(), kOpen) == 0) {
      const size_t end = line.find('>', i + kOpen.size());
      if (end != std::string_view::npos) {
        // For "<color=red>" at i = 0, end is 10 and the length is 10 - 0 - 7 = 3, "red". When
        // parsing fails, the '<' is copied as plain text and the scan moves on by one.
        if (const std::optional<Rgb> rgb = ParseColour(line.substr(i + kOpen.size(), end - i - kOpen.size()))) {
          if (colour)
            out += "\x1b[38;2;" + std::to_string(rgb->r) + ";" + std::to_string(rgb->g) + ";" + std::to_string(rgb->b) +
                   "m";
          i = end + 1;
          continue;
        }
      }
    }
    // Control characters from outside (a server's text) must not drive the terminal.
    const auto c = static_cast<unsigned char>(line[i]);
    // The unsigned value matters: where char is signed, UTF-8 bytes above 127 would be negative
    // and turn into '?'. Line breaks are replaced too; tabs stay.
    out.push_back(c < 0x20 && c != '\t' ? '?' : line[i]);
    ++i;
  }
  return out;
}

}  // namespace qm

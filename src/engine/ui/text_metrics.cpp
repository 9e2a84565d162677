/*
 * Gives the width of a line of text from the installed measure, or from a per-character estimate
 * when there is none.
 */
#include "engine/ui/text_metrics.h"

#include "engine/core/utf8.h"

namespace qm {
namespace {

bool Wide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace

// A local static is built on first use, so Install works even during another file's static
// initialisation.
TextMetrics::Measure& TextMetrics::Slot() {
  static Measure measure;
  return measure;
}

void TextMetrics::Install(Measure measure) { Slot() = std::move(measure); }

bool TextMetrics::Installed() { return static_cast<bool>(Slot()); }

float TextMetrics::Width(std::string_view utf8, float fontSize, bool bold) {
  if (utf8.empty()) return 0;
  if (const Measure& m = Slot()) return m(utf8, fontSize, bold);
  return Estimate(utf8, fontSize);
}

float TextMetrics::Estimate(std::string_view utf8, float fontSize) {
  float ems = 0;
  // One wide and two narrow characters make 2.1 em, or 84 units at size 40.
  for (char32_t cp : Utf8::Decode(utf8)) ems += Wide(cp) ? 1.0f : 0.55f;
  return ems * fontSize;
}

}  // namespace qm

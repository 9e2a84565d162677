/*
 * Finds the installed files of a fixed set of font families and opens them by face, weight and
 * pixel size. The constructor copies paths from a lookup made once per process; Font maps a file
 * on first use and keeps one entry per combination. Pick goes through Font as well, to count which
 * face covers a text best. EndFrame moves on the counter that Font stamps on entries, and drops
 * those left unused.
 */
#include "engine/sdl/font_library.h"

#include <fontconfig/fontconfig.h>

#include <vector>

#include "engine/core/log.h"

namespace qm {
namespace {

struct Wanted {
  const char* family;
  const char* regular;
  const char* bold;
};
constexpr Wanted kWanted[FontLibrary::kFaces] = {
    {"DejaVu Sans", "Book", "Bold"},
    {"Noto Sans CJK SC", "Regular", "Bold"},
    {"Noto Sans CJK KR", "Regular", "Bold"},
};
constexpr int kProbeSize = 16;
// Sizes not asked for in this many drawn frames are closed.
constexpr int64_t kKeepFrames = 120;

// fontconfig answers every query with its nearest font; we only take the family we asked for.
bool Lookup(const char* family, const char* style, std::string& path, long& index) {
  const std::string name = std::string(family) + ":style=" + style;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool found = false;
  FcChar8* got = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(got, reinterpret_cast<const FcChar8*>(family)) == 0) found = true;
  FcChar8* file = nullptr;
  int faceIndex = 0;
  if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // Copied here because the string belongs to the match, which is destroyed below.
    path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) == FcResultMatch) index = faceIndex;
  } else {
    found = false;
  }
  FcPatternDestroy(match);
  return found;
}

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<uint32_t> CodePoints(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow, -1 when it cannot lead: 0xEA starts with the bits
    // 1110, so two. For EA B0 80 the mask 0x0F leaves 0xA, and two steps of six bits give 0x2B0,
    // then 0xAC00.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // A malformed sequence passes only one byte, so a good character right behind it is still
    // read.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

bool IsHangul(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF);
}

}  // namespace

FontLibrary::FontLibrary() {
  // Fonts do not move while we run: fontconfig is asked once per process and then let go.
  struct Found {
    FontFile files[kFaces][2];
  };
  static const Found found = [] {
    Found f;
    if (!FcInit()) {
      Log::Error("fontconfig cannot start: no fonts for labels");
      return f;
    }
    for (int face = 0; face < kFaces; ++face) {
      for (int b = 0; b < 2; ++b) {
        const char* style = b ? kWanted[face].bold : kWanted[face].regular;
        FontFile& file = f.files[face][b];
        if (!Lookup(kWanted[face].family, style, file.path, file.index)) {
          // An empty path marks the font as missing, and Font returns nullptr for it.
          file = {};
          Log::Warning(std::string("font not installed: ") + kWanted[face].family + " " + style);
        }
      }
    }
    FcFini();
    return f;
  }();
  for (int face = 0; face < kFaces; ++face)
    for (int b = 0; b < 2; ++b) files_[face][b] = found.files[face][b];
}

TTF_Font* FontLibrary::Font(Face face, bool bold, int pixelSize) {
  const FontFile& file = File(face, bold);
  if (file.path.empty()) return nullptr;
  const auto key = std::make_tuple(face, bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font.get();
  }
  auto& mapped = mapped_[file.path];
  std::string error;
  if (!mapped) mapped = std::make_unique<MappedFile>(file.path, error);
  FontPtr font;
  if (mapped->data()) {
    SDL_RWops* rw = SDL_RWFromConstMem(mapped->data(), static_cast<int>(mapped->size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font. The bytes beneath are read
    // in place, so the mapping must outlive the fonts opened on it.
    if (rw) font.reset(TTF_OpenFontIndexRW(rw, 1, pixelSize, file.index));
    if (!font) error = TTF_GetError();
  }
  if (!font && !warned_) {
    warned_ = true;
    Log::Error("cannot open font " + file.path + ": " + error);
  }
  TTF_Font* raw = font.get();
  // A failed open is stored as a null font too, so it is not tried again until the entry expires.
  fonts_[key] = Sized{std::move(font), frame_};
  return raw;
}

void FontLibrary::EndFrame() {
  ++frame_;
  // An entry last used in frame 10 stays through frame 130 and goes at 131; a pointer from Font is
  // good only that long.
  std::erase_if(fonts_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepFrames; });
}

FontLibrary::Face FontLibrary::Pick(std::string_view utf8, bool bold) {
  const std::vector<uint32_t> text = CodePoints(utf8);
  bool hangul = false;
  for (uint32_t cp : text) hangul = hangul || IsHangul(cp);
  const Face order[kFaces] = {Face::Latin, hangul ? Face::Korean : Face::Chinese,
                              hangul ? Face::Chinese : Face::Korean};
  Face best = Face::Latin;
  size_t bestCount = 0;
  bool any = false;
  for (Face face : order) {
    TTF_Font* font = Font(face, bold, kProbeSize);
    if (!font) continue;
    size_t count = 0;
    size_t needed = 0;
    for (uint32_t cp : text) {
      if (cp <= 0x20) continue;  // spaces and line breaks
      ++needed;
      if (TTF_GlyphIsProvided32(font, cp)) ++count;
    }
    // Full cover ends the search, so the order above decides between faces that both have it. Text
    // of spaces alone needs no glyph and takes the first face that opens.
    if (count == needed) return face;
    // Only a higher count replaces the best, so 2, 4 and 4 of five glyphs give the second face.
    // `any` lets the first face that opens stand in even with a count of 0.
    if (!any || count > bestCount) {
      best = face;
      bestCount = count;
      any = true;
    }
  }
  return best;
}

}  // namespace qm

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sdl/mapped_file.h"
#include "engine/sdl/sdl_handles.h"

namespace qm {

// The fonts labels are drawn with, found through fontconfig: DejaVu Sans for Latin, Turkish and
// Cyrillic, Noto Sans CJK for Chinese and Korean, each in a regular and a bold weight. Each font
// file is opened once and mapped into memory; every pixel size of a face is made from that
// mapping and kept.
class FontLibrary {
 public:
  enum class Face { Latin, Chinese, Korean };
  static constexpr int kFaces = 3;

  FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face with a glyph for every character of `utf8` (Latin first; for text with Hangul the
  // Korean face before the Chinese one), or the one covering most of it.
  Face Pick(std::string_view utf8, bool bold);
  // nullptr when the face is not installed.
  TTF_Font* Font(Face face, bool bold, int pixelSize);

 private:
  struct FontFile {
    std::string path;
    long index = 0;  // face inside a collection (.ttc)
  };
  [[nodiscard]] const FontFile& File(Face face, bool bold) const {
    return files_[static_cast<int>(face)][bold ? 1 : 0];
  }

  FontFile files_[kFaces][2];
  // Before the fonts made from them, so they go after.
  std::map<std::string, std::unique_ptr<MappedFile>> mapped_;
  std::map<std::tuple<Face, bool, int>, FontPtr> fonts_;
  bool warned_ = false;
};

}  // namespace qm

#pragma once

#include <cstdint>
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
// mapping and kept while in use (an animated label asks for a new size every frame, and each
// size holds its own face and glyph cache).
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
  // Called after each drawn frame: closes the sizes the last frames did not ask for.
  void EndFrame();
  [[nodiscard]] size_t count() const { return fonts_.size(); }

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
  struct Sized {
    FontPtr font;  // nullptr when it cannot be opened
    int64_t lastUsed = 0;
  };
  std::map<std::tuple<Face, bool, int>, Sized> fonts_;
  int64_t frame_ = 0;
  bool warned_ = false;
};

}  // namespace qm

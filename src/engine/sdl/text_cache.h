#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sdl/font_library.h"
#include "engine/sdl/pixel_source.h"
#include "engine/sdl/tinted_copies.h"

namespace qm {

// Label text rendered once at its on-screen pixel size (white, anti-aliased; the label colour
// tints it when drawn) and kept while it is in use.
class TextCache {
 public:
  enum class LineAlign { Left, Center, Right };
  struct Text {
    PixelSource picture;  // no texture when nothing could be rendered
    int64_t lastUsed = 0;
    int framesUsed = 1;
    [[nodiscard]] TintedCopies::Source source() const { return picture.source(); }
    [[nodiscard]] int width() const { return picture.width(); }
    [[nodiscard]] int height() const { return picture.height(); }
  };

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

  // `wrapPx` 0: lines break only at line breaks.
  const Text& Get(const std::string& utf8, bool bold, int pixelSize, int wrapPx, LineAlign align);
  // Called after each drawn frame, before `copies`' own: drops what the last frames did not use,
  // and its copies with it.
  void EndFrame(TintedCopies& copies);
  [[nodiscard]] size_t count() const { return texts_.size(); }

 private:
  using Key = std::tuple<std::string, bool, int, int, LineAlign>;
  // Looks a text up without copying it.
  using KeyView = std::tuple<std::string_view, bool, int, int, LineAlign>;
  // Orders keys and key views alike (not every compiler's library compares a tuple of strings
  // with a tuple of string views).
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& k) {
      return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
    }
    static const KeyView& View(const KeyView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  Text Render(const std::string& utf8, bool bold, int pixelSize, int wrapPx, LineAlign align);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::map<Key, Text, KeyLess> texts_;
  int64_t frame_ = 0;
};

}  // namespace qm

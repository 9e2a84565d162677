/*
 * Renders each distinct combination of text, weight, size, wrap width and alignment once and hands
 * out the stored result. Get looks up or calls Render, and records the frames in which an entry is
 * used. EndFrame ages the entries by those records and drops stale ones together with their tinted
 * copies.
 */
#include "engine/sdl/text_cache.h"

#include "engine/core/log.h"

namespace qm {
namespace {
// Texts unused for this many drawn frames are dropped; one drawn in a single frame only (a label
// growing through sizes) goes as soon as a frame passes without it.
constexpr int64_t kKeepFrames = 120;
}  // namespace

const TextCache::Text& TextCache::Get(const std::string& utf8, bool bold, int pixelSize, int wrapPx, LineAlign align) {
  auto it = texts_.find(KeyView{utf8, bold, pixelSize, wrapPx, align});
  if (it == texts_.end())
    it = texts_.emplace(Key{utf8, bold, pixelSize, wrapPx, align}, Render(utf8, bold, pixelSize, wrapPx, align)).first;
  else if (it->second.lastUsed != frame_)
    it->second.framesUsed++;
  // Set after the comparison above, so several requests in one frame count as one frame of use.
  it->second.lastUsed = frame_;
  return it->second;
}

// On failure the result has no picture, and Get stores it all the same, so the text is not tried
// again while its entry lives.
TextCache::Text TextCache::Render(const std::string& utf8, bool bold, int pixelSize, int wrapPx, LineAlign align) {
  Text out;
  const FontLibrary::Face face = fonts_.Pick(utf8, bold);
  TTF_Font* font = fonts_.Font(face, bold, pixelSize);
  if (!font) return out;
  // Alignment is a setting of the font, not an argument of the render call, so it is set before
  // each one.
  TTF_SetFontWrappedAlign(font, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == LineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
  const SDL_Color white{255, 255, 255, 255};
  SurfacePtr rendered(TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapPx)));
  if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888)
    rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!rendered) {
    Log::Error("cannot render text \"" + utf8 + "\": " + TTF_GetError());
    return out;
  }
  out.picture = PixelSource::Make(renderer_, std::move(rendered));
  if (!out.picture.texture()) Log::Error("cannot render text \"" + utf8 + "\": " + SDL_GetError());
  return out;
}

void TextCache::EndFrame(TintedCopies& copies) {
  ++frame_;
  std::erase_if(texts_, [&](const auto& entry) {
    // A text last drawn in frame 10 has 1 here when that frame ends and 2 after the next.
    const int64_t unused = frame_ - entry.second.lastUsed;
    const bool drop = unused > kKeepFrames || (unused > 1 && entry.second.framesUsed == 1);
    if (drop) copies.Forget(entry.second.source().id);
    return drop;
  });
}

}  // namespace qm

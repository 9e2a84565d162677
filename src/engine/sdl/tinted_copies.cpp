#include "engine/sdl/tinted_copies.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace qm {
namespace {

// Drawn frames a resampled area is kept unused: long enough for a new colour of its size to be
// copied from it (fades no longer are).
constexpr int64_t kKeepResampled = 8;
// What a frame asked for without a copy, remembered for the next: a whole new screen's worth.
constexpr size_t kMaxAsked = 1024;
// Sources dropped in one frame, room kept so that dropping them allocates nothing.
constexpr size_t kForgottenRoom = 256;

uint32_t Pack(SDL_Color c) {
  return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

}  // namespace

TintedCopies::TintedCopies(SDL_Renderer* renderer, size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {
  for (std::vector<Key>* keys : {&asked_, &before_, &earlier_, &restsMade_}) keys->reserve(kMaxAsked);
  forgotten_.reserve(kForgottenRoom);
}

uint64_t TintedCopies::NewSourceId() {
  // Counting starts at 1, so an id left at 0 matches no source numbered here. Relaxed order is
  // enough, as only uniqueness counts.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

size_t TintedCopies::KeyHash::operator()(const Key& k) const {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(k.source);
  // Rounding to 64ths affects the hash alone; it also gives 0.0 and -0.0, which compare equal, the
  // same hash.
  for (const float f : {k.x0, k.y0, k.x1, k.y1}) mix(static_cast<uint64_t>(std::lround(f * 64.0f)));
  mix((static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32) | static_cast<uint32_t>(k.height));
  mix(k.tint);
  return static_cast<size_t>(h);
}

TintedCopies::Drawing TintedCopies::Get(const Source& source, const Area& area, int width, int height, SDL_Color tint) {
  if (!source.pixels || width <= 0 || height <= 0) return {};
  const Key key{source.id, area.x0, area.y0, area.x1, area.y1, width, height, Pack(tint)};
  if (SDL_Texture* copy = Find(key)) return {copy};
  // Nothing is known to change in the first frame: all of it is copied.
  const bool steady = begun_ <= 1 || AskedBefore(key, false);
  if (asked_.size() < kMaxAsked) asked_.push_back(key);
  // SDL mirrors only through temporary surfaces.
  const bool mirrored = area.x1 < area.x0 || area.y1 < area.y0;
  if (steady || mirrored) return {Keep(key, source, area)};
  const auto rest = rests_.find(AreaOf(key));
  const bool restSized = rest != rests_.end() && rest->second.width == width && rest->second.height == height;
  // Drawn one to one (a text), a copy takes no resampling: one is made at once, but a fade of
  // one kept is that copy with SDL's alpha.
  if (area.x1 - area.x0 == static_cast<float>(width) && area.y1 - area.y0 == static_cast<float>(height)) {
    const uint32_t had = restSized ? rest->second.tint : 0;
    if (!restSized || (had | 0xFF000000u) != (Pack(tint) | 0xFF000000u) || (had >> 24) != 0xFF)
      return {Keep(key, source, area)};
    ++changing_;
    Drawing fade;
    fade.mod = {255, 255, 255, tint.a};
    fade.texture = Find(rest->second);
    return fade;
  }
  Key white = key;
  white.tint = Pack(SDL_Color{255, 255, 255, 255});
  Key untinted = key;
  untinted.tint = 0;
  ++changing_;
  Drawing drawing;
  drawing.mod = tint;
  // The size stays (kept resampled, or asked before): its white copy, tinted by SDL.
  if (!(key == white)) drawing.texture = Find(white);
  if (drawing.texture) return drawing;
  if (resampled_.contains(untinted) || AskedBefore(key, true)) {
    drawing.texture = Keep(white, source, area);
    return drawing;
  }
  // A size of this frame only (a dot growing or shrinking): SDL scales the copy of its last
  // size, one pass without temporary surfaces, or else the source's area.
  drawing.scaled = true;
  if (rest != rests_.end()) {
    const uint32_t had = rest->second.tint;
    const uint32_t want = Pack(tint);
    if ((had | 0xFF000000u) == (want | 0xFF000000u) && (had >> 24) == 0xFF)
      drawing.mod = {255, 255, 255, tint.a};
    else if (had != white.tint)
      drawing.mod.a = 0;  // no copy to modulate into this tint
    if (drawing.mod.a != 0 && (drawing.texture = Find(rest->second))) return drawing;
  }
  drawing.mod = tint;
  drawing.texture = source.texture;
  const auto x0 = static_cast<int>(std::lround(area.x0));
  const auto y0 = static_cast<int>(std::lround(area.y0));
  drawing.area = {x0, y0, static_cast<int>(std::lround(area.x1)) - x0, static_cast<int>(std::lround(area.y1)) - y0};
  if (!drawing.texture || drawing.area.w <= 0 || drawing.area.h <= 0) return {Keep(key, source, area)};
  return drawing;
}

SDL_Texture* TintedCopies::Find(const Key& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  it->second->lastUsed = frame_;
  return it->second->texture.get();
}

SDL_Texture* TintedCopies::Keep(const Key& key, const Source& source, const Area& area) {
  TexturePtr texture = Make(key, source, area);
  if (!texture) return nullptr;
  ++made_;
  const size_t bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
  order_.push_front(Copy{key, std::move(texture), bytes, frame_});
  index_[key] = order_.begin();
  restsMade_.push_back(key);
  bytes_ += bytes;
  return order_.front().texture.get();
}

TintedCopies::Key TintedCopies::AreaOf(const Key& key) {
  Key area = key;
  area.width = 0;
  area.height = 0;
  area.tint = 0;
  return area;
}

bool TintedCopies::AskedBefore(const Key& key, bool anyTint) const {
  auto same = [&key, anyTint](const Key& k) {
    return k.source == key.source && k.x0 == key.x0 && k.y0 == key.y0 && k.x1 == key.x1 && k.y1 == key.y1 &&
           k.width == key.width && k.height == key.height && (anyTint || k.tint == key.tint);
  };
  return std::any_of(before_.begin(), before_.end(), same) || std::any_of(earlier_.begin(), earlier_.end(), same);
}

void TintedCopies::BeginFrame() {
  // The copies made since are drawn from only now: a whole redraw decides as its frame did.
  for (const Key& made : restsMade_)
    if (index_.contains(made)) rests_[AreaOf(made)] = made;
  restsMade_.clear();
  ++begun_;
  changing_ = 0;
  std::swap(earlier_, before_);
  std::swap(before_, asked_);
  asked_.clear();
}

const std::vector<uint32_t>& TintedCopies::Resample(const Key& key, const Source& source, const Area& area) {
  Key sized = key;
  sized.tint = 0;
  Resampled& out = resampled_[sized];
  out.lastUsed = frame_;
  if (!out.pixels.empty()) return out.pixels;
  resampler_.Resample(*source.pixels, area, key.width, key.height, out.pixels);
  bytes_ += out.pixels.size() * 4;
  return out.pixels;
}

TexturePtr TintedCopies::Make(const Key& key, const Source& source, const Area& area) {
  const std::vector<uint32_t>& pixels = Resample(key, source, area);
  // Each channel's 256 products with its tint, in place: a pixel is then four look-ups.
  std::array<std::array<uint32_t, 256>, 4> times{};
  for (uint32_t v = 0; v < 256; ++v) {
    for (size_t c = 0; c < 4; ++c) {
      const uint32_t shift = 8 * static_cast<uint32_t>(c);
      times[c][v] = ((v * ((key.tint >> shift) & 0xFF) + 127) / 255) << shift;
    }
  }
  scratch_.resize(pixels.size());
  uint32_t alphas = 0xFF000000u;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    const uint32_t a = times[3][p >> 24];
    alphas &= a;
    scratch_[i] = a | times[2][(p >> 16) & 0xFF] | times[1][(p >> 8) & 0xFF] | times[0][p & 0xFF];
  }
  const bool opaque = alphas == 0xFF000000u;
  TexturePtr texture(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, key.width, key.height));
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture.get(), nullptr, scratch_.data(), key.width * 4);
  // An opaque copy is copied straight: blending it would give the same pixels at a higher cost.
  SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return texture;
}

void TintedCopies::Forget(uint64_t source) { forgotten_.push_back(source); }

void TintedCopies::Release(Order::iterator copy) {
  bytes_ -= copy->bytes;
  if (const auto rest = rests_.find(AreaOf(copy->key)); rest != rests_.end() && rest->second == copy->key)
    rests_.erase(rest);
  index_.erase(copy->key);
  order_.erase(copy);
}

void TintedCopies::EndFrame() {
  std::sort(forgotten_.begin(), forgotten_.end());
  auto gone = [this](uint64_t source) { return std::binary_search(forgotten_.begin(), forgotten_.end(), source); };
  if (!forgotten_.empty()) {
    for (auto it = order_.begin(); it != order_.end();) {
      const auto next = std::next(it);
      if (gone(it->key.source)) Release(it);
      it = next;
    }
  }
  std::erase_if(resampled_, [&](const auto& entry) {
    if (frame_ - entry.second.lastUsed <= kKeepResampled && !gone(entry.first.source)) return false;
    bytes_ -= entry.second.pixels.size() * 4;
    return true;
  });
  forgotten_.clear();
  while (bytes_ > budget_ && !order_.empty() && order_.back().lastUsed != frame_) Release(std::prev(order_.end()));
  ++frame_;
}

}  // namespace qm

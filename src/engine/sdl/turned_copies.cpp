#include "engine/sdl/turned_copies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qm {
namespace {

// Straight-alpha ARGB texel, transparent outside the picture: turned edges fade out smoothly.
struct Texel {
  float a = 0, r = 0, g = 0, b = 0;  // colour weighted by alpha
};

Texel At(const SDL_Surface& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.w || y >= s.h) return {};
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s.pitch);
  const uint32_t p = row[x];
  const float a = static_cast<float>(p >> 24);
  return {a, a * static_cast<float>((p >> 16) & 0xff), a * static_cast<float>((p >> 8) & 0xff),
          a * static_cast<float>(p & 0xff)};
}

}  // namespace

TurnedCopies::Entry* TurnedCopies::Take(uint64_t source, int width, int height, bool fit) {
  Entry* entry = nullptr;
  for (Entry& e : entries_) {
    if (e.taken || e.source != source) continue;
    if (fit ? e.width < width || e.height < height : e.width != width || e.height != height) continue;
    if (!entry || e.width * e.height < entry->width * entry->height) entry = &e;
  }
  if (!entry) {
    Entry* grown = nullptr;
    if (fit) {
      // An untaken texture too small grows instead of another joining it, and by whole steps:
      // the textures a drag needs are soon made, and then only drawn into.
      constexpr int kStep = 64;
      for (Entry& e : entries_)
        if (!e.taken && e.source == source) grown = &e;
      if (grown) {
        width = std::max(width, grown->width);
        height = std::max(height, grown->height);
      }
      width = (width + kStep - 1) / kStep * kStep;
      height = (height + kStep - 1) / kStep * kStep;
    }
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    entry = grown ? grown : &entries_.emplace_back();
    entry->source = source;
    entry->width = width;
    entry->height = height;
    entry->texture = std::move(texture);
    entry->drawn = false;
    entry->idleFrames = 0;
  }
  entry->taken = true;
  return entry;
}

bool TurnedCopies::Get(const TintedCopies::Source& source, const Turn& turn, Copy& out) {
  // A square the turned rect fits in at any angle, and a pixel of edge on each side.
  const int side = static_cast<int>(std::ceil(std::hypot(turn.width, turn.height))) + 2;
  Entry* entry = Take(source.id, side, side, false);
  if (!entry) return false;
  out.texture = entry->texture.get();
  out.box = {static_cast<int>(std::floor(turn.centre.x)) - side / 2,
             static_cast<int>(std::floor(turn.centre.y)) - side / 2, side, side};
  out.area = {};
  if (!entry->drawn || !(entry->turn == turn)) {
    Draw(*source.pixels, turn, out.box);
    SDL_UpdateTexture(out.texture, nullptr, scratch_.data(), side * static_cast<int>(sizeof(uint32_t)));
    entry->turn = turn;
    entry->drawn = true;
  }
  return true;
}

bool TurnedCopies::GetRoundedRect(const Turn& turn, Copy& out) {
  const double radians = turn.degrees * 3.14159265358979323846 / 180.0;
  const auto c = static_cast<float>(std::fabs(std::cos(radians)));
  const auto s = static_cast<float>(std::fabs(std::sin(radians)));
  // The turned rect's bounding box, and a pixel of edge on each side.
  const float halfW = (turn.width * c + turn.height * s) / 2;
  const float halfH = (turn.width * s + turn.height * c) / 2;
  const int x0 = static_cast<int>(std::floor(turn.centre.x - halfW)) - 1;
  const int y0 = static_cast<int>(std::floor(turn.centre.y - halfH)) - 1;
  out.box = {x0, y0, static_cast<int>(std::ceil(turn.centre.x + halfW)) + 1 - x0,
             static_cast<int>(std::ceil(turn.centre.y + halfH)) + 1 - y0};
  Entry* entry = Take(0, out.box.w, out.box.h, true);
  if (!entry) return false;
  out.texture = entry->texture.get();
  out.area = {0, 0, out.box.w, out.box.h};
  // The box's place matters too: the outline lands on other pixels when it moves a fraction.
  Turn placed = turn;
  placed.centre = {turn.centre.x - static_cast<float>(x0), turn.centre.y - static_cast<float>(y0)};
  if (!entry->drawn || !(entry->turn == placed)) {
    DrawRoundedRect(placed, out.area);
    SDL_UpdateTexture(out.texture, &out.area, scratch_.data(), out.area.w * static_cast<int>(sizeof(uint32_t)));
    entry->turn = placed;
    entry->drawn = true;
  }
  return true;
}

void TurnedCopies::Draw(const SDL_Surface& pixels, const Turn& turn, const SDL_Rect& box) {
  // Pixels the loop skips stay fully transparent.
  scratch_.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  const double radians = turn.degrees * 3.14159265358979323846 / 180.0;
  const auto c = static_cast<float>(std::cos(radians));
  const auto s = static_cast<float>(std::sin(radians));
  // Source texels per screen pixel along the drawing's own axes.
  const float sx = static_cast<float>(pixels.w) / turn.width;
  const float sy = static_cast<float>(pixels.h) / turn.height;
  const float tr = static_cast<float>(turn.tint.r) / 255, tg = static_cast<float>(turn.tint.g) / 255;
  const float tb = static_cast<float>(turn.tint.b) / 255, ta = static_cast<float>(turn.tint.a) / 255;
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) {
      // The pixel's centre, turned back into the drawing's axes (clockwise on screen, y down).
      const float dx = static_cast<float>(box.x + x) + 0.5f - turn.centre.x;
      const float dy = static_cast<float>(box.y + y) + 0.5f - turn.centre.y;
      // Texel centres lie at halves, hence the last 0.5. Unturned, 20 texels drawn 10 pixels wide
      // give sx 2, and the leftmost pixel (dx -4.5) lands at u 0.5, midway between texels 0 and 1.
      const float u = (c * dx + s * dy + turn.width / 2) * sx - 0.5f;
      const float v = (-s * dx + c * dy + turn.height / 2) * sy - 0.5f;
      if (u <= -1 || v <= -1 || u >= static_cast<float>(pixels.w) || v >= static_cast<float>(pixels.h)) continue;
      // Floor, not a plain cast: u -0.25 must give texel -1 and fraction 0.75.
      const int u0 = static_cast<int>(std::floor(u));
      const int v0 = static_cast<int>(std::floor(v));
      const float fu = u - static_cast<float>(u0);
      const float fv = v - static_cast<float>(v0);
      const Texel t[4] = {At(pixels, u0, v0), At(pixels, u0 + 1, v0), At(pixels, u0, v0 + 1),
                          At(pixels, u0 + 1, v0 + 1)};
      const float w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
      Texel sum;
      for (int i = 0; i < 4; ++i) {
        sum.a += w[i] * t[i].a;
        sum.r += w[i] * t[i].r;
        sum.g += w[i] * t[i].g;
        sum.b += w[i] * t[i].b;
      }
      if (sum.a <= 0) continue;
      auto byte = [](float f) { return static_cast<uint32_t>(std::clamp(std::lround(f), 0l, 255l)); };
      const uint32_t a = byte(sum.a * ta);
      if (a == 0) continue;
      scratch_[static_cast<size_t>(y) * static_cast<size_t>(box.w) + static_cast<size_t>(x)] =
          a << 24 | byte(sum.r / sum.a * tr) << 16 | byte(sum.g / sum.a * tg) << 8 | byte(sum.b / sum.a * tb);
    }
  }
}

void TurnedCopies::DrawRoundedRect(const Turn& turn, const SDL_Rect& box) {
  scratch_.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  const double radians = turn.degrees * 3.14159265358979323846 / 180.0;
  const auto c = static_cast<float>(std::cos(radians));
  const auto s = static_cast<float>(std::sin(radians));
  const float r = std::clamp(turn.radius, 0.0f, std::min(turn.width, turn.height) / 2);
  // The straight part of each half side: past it the corners round off.
  const float innerX = turn.width / 2 - r;
  const float innerY = turn.height / 2 - r;
  const uint32_t rgb = static_cast<uint32_t>(turn.tint.r) << 16 | static_cast<uint32_t>(turn.tint.g) << 8 | turn.tint.b;
  const float alpha = static_cast<float>(turn.tint.a);
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) {
      const float dx = static_cast<float>(box.x + x) + 0.5f - turn.centre.x;
      const float dy = static_cast<float>(box.y + y) + 0.5f - turn.centre.y;
      // How far the pixel's centre lies outside the outline (negative inside); a pixel is
      // covered by as much of it as lies within half a pixel inside.
      const float qx = std::fabs(c * dx + s * dy) - innerX;
      const float qy = std::fabs(-s * dx + c * dy) - innerY;
      const float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) : std::max(qx, qy);
      const float cover = std::clamp(0.5f + r - outside, 0.0f, 1.0f);
      if (cover <= 0) continue;
      const auto a = static_cast<uint32_t>(std::lround(cover * alpha));
      if (a == 0) continue;
      scratch_[static_cast<size_t>(y) * static_cast<size_t>(box.w) + static_cast<size_t>(x)] = a << 24 | rgb;
    }
  }
}

void TurnedCopies::EndFrame() {
  // Runs before the marks are cleared, as only untaken entries age.
  std::erase_if(entries_, [](Entry& e) { return !e.taken && ++e.idleFrames > kKeptFrames; });
  for (Entry& e : entries_) {
    if (e.taken) e.idleFrames = 0;
    e.taken = false;
  }
}

}  // namespace qm

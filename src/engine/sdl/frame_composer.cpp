#include "engine/sdl/frame_composer.h"

#include <algorithm>

namespace qm {
namespace {

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

bool FrameComposer::Compose(DrawList& now, const DrawList* was, bool all) {
  // The last frame's textures may be gone with the caches that made them.
  batchTexture_ = nullptr;
  KeyGroups(now, all);
  damage_.Reset(target_.width(), target_.height());
  const size_t common = was ? now.CommonStart(*was) : 0;
  if (all || !was) {
    damage_.AddAll();
  } else {
    FindDamage(now, *was, common);
    GrowDamageOverWholeItems(now);
  }
  hashes_.clear();
  for (const Item& item : now.items) hashes_.push_back(item.hash);
  // Drawn anew, the frame neither uses the layer nor counts towards what settles in it.
  const size_t backdrop = all ? 0 : backdrop_.Follow(hashes_, common);
  const bool drew = !damage_.empty();
  if (drew) {
    target_.BeginFrame();
    MakeComposites(now);
    // The backdrop shares the layers' budget: with a large shape kept composed it mostly holds the same pixels.
    if (backdrop && composites_.Fits({0, 0, target_.width(), target_.height()}, 0)) MakeBackdrop(now, backdrop);
    DrawDamage(now, !all);
    target_.EndFrame(damage_.rects(), damage_.count());
  }
  composites_.EndFrame();
  return drew;
}

void FrameComposer::Resize() { composites_.SetFrame(target_.width(), target_.height()); }

void FrameComposer::Drop() {
  backdrop_.Drop();
  composites_.Drop();
}

size_t FrameComposer::bytes() const { return backdrop_.bytes() + composites_.bytes(); }

void FrameComposer::KeyGroups(DrawList& now, bool all) {
  for (Group& group : now.groups) {
    if (!all && group.last < backdrop_.count()) continue;
    uint64_t key = DrawList::kHashStart;
    DrawList::Hash(key, &group.box, sizeof group.box);
    bool composable = true;
    // Opaque fills alone (a gradient's bands) are filled as fast as a layer is copied.
    bool filled = true;
    for (size_t i = 0; i <= group.last && composable; ++i) {
      const Item& item = now.items[i];
      SDL_Rect inside;
      if (!SDL_IntersectRect(&item.bounds, &group.box, &inside)) continue;
      // Drawn only whole: cut by the box, its texels would land elsewhere than on the frame.
      if ((item.wholeX || item.wholeY) && !SDL_RectEquals(&inside, &item.bounds)) composable = false;
      filled = filled && item.solid && item.color.a == 255;
      DrawList::Hash(key, &item.hash, sizeof item.hash);
    }
    if (!composable || filled) continue;
    group.key = key;
    group.layer = composites_.Note(key, group.ripe);
  }
}

void FrameComposer::MakeComposites(DrawList& now) {
  SDL_Renderer* r = target_.renderer();
  for (Group& group : now.groups) {
    if (!group.ripe) continue;
    bool reached = false;
    for (int d = 0; d < damage_.count() && !reached; ++d)
      reached = SDL_HasIntersection(&group.box, &damage_.rects()[d]);
    if (!reached || !composites_.Fits(group.box, backdrop_.bytes())) continue;
    SDL_Texture* layer = composites_.Make(r, group.key, group.box);
    const int batches = batchCount_;
    const bool drawn = layer && DrawLayer(now, group, layer);
    batchCount_ = batches;
    target_.BeginFrame();
    if (!drawn) {
      composites_.Drop();
      for (Group& each : now.groups) each.layer = nullptr;
      return;
    }
    group.layer = layer;
  }
}

bool FrameComposer::DrawLayer(const DrawList& now, const Group& group, SDL_Texture* layer) {
  if (SDL_Texture* frame = target_.frame()) return DrawLayerInFrame(now, group, layer, frame);
  SDL_Renderer* r = target_.renderer();
  if (SDL_SetRenderTarget(r, layer) != 0) return false;
  // Drawn where it stands on the frame: the box's corner is the layer's.
  const SDL_Rect shifted{-group.box.x, -group.box.y, target_.width(), target_.height()};
  SDL_RenderSetViewport(r, &shifted);
  DrawArea(now, group.box, 0, group.last + 1);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderTarget(r, nullptr);
  return true;
}

bool FrameComposer::DrawLayerInFrame(const DrawList& now, const Group& group, SDL_Texture* layer, SDL_Texture* frame) {
  // GL rounds what it draws at another origin a little differently: through a shifted view, a
  // shape's edge pixels in the layer would differ from the same edge drawn in the frame. So the
  // box is drawn in place and copied out, and the frame gets back what it held there.
  SDL_Renderer* r = target_.renderer();
  const SDL_Rect& box = group.box;
  const TexturePtr kept(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
  if (!kept) return false;
  SDL_SetTextureBlendMode(kept.get(), SDL_BLENDMODE_NONE);
  SDL_BlendMode frameBlend = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(frame, &frameBlend);
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  bool drawn = false;
  if (SDL_SetRenderTarget(r, kept.get()) == 0 && SDL_RenderCopy(r, frame, &box, nullptr) == 0) {
    target_.BeginFrame();
    SDL_RenderSetClipRect(r, &box);
    DrawArea(now, box, 0, group.last + 1);
    SDL_RenderSetClipRect(r, nullptr);
    drawn = SDL_SetRenderTarget(r, layer) == 0 && SDL_RenderCopy(r, frame, &box, nullptr) == 0;
    target_.BeginFrame();
    SDL_RenderCopy(r, kept.get(), nullptr, &box);
  }
  SDL_SetTextureBlendMode(frame, frameBlend);
  return drawn;
}

void FrameComposer::FindDamage(const DrawList& nowList, const DrawList& wasList, size_t common) {
  const std::vector<Item>& now = nowList.items;
  const std::vector<Item>& was = wasList.items;
  if (now.size() == was.size()) {
    // The same drawings: each one that differs is drawn again where it was and where it is.
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i].hash == was[i].hash) continue;
      damage_.Add(was[i].bounds);
      damage_.Add(now[i].bounds);
    }
    return;
  }
  // Drawings came or went: what lies between the common start and the common end is new.
  const size_t head = common;
  const size_t shorter = std::min(now.size(), was.size());
  size_t tail = 0;
  while (tail < shorter - head && now[now.size() - 1 - tail].hash == was[was.size() - 1 - tail].hash) ++tail;
  for (size_t i = head; i < now.size() - tail; ++i) damage_.Add(now[i].bounds);
  for (size_t i = head; i < was.size() - tail; ++i) damage_.Add(was[i].bounds);
}

void FrameComposer::GrowDamageOverWholeItems(const DrawList& now) {
  // Growing may reach further items; a few rounds settle any real frame.
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    bool grown = false;
    for (const Item& item : now.items) {
      if (!item.wholeX && !item.wholeY) continue;
      const SDL_Rect& b = item.bounds;
      for (int d = 0; d < damage_.count(); ++d) {
        const SDL_Rect& area = damage_.rects()[d];
        SDL_Rect grow;
        if (!SDL_IntersectRect(&b, &area, &grow)) continue;
        const bool cutX = item.wholeX && (grow.x != b.x || grow.w != b.w);
        const bool cutY = item.wholeY && (grow.y != b.y || grow.h != b.h);
        if (!cutX && !cutY) continue;
        // Only across the axes a cut would shift.
        if (cutX) {
          grow.x = b.x;
          grow.w = b.w;
        }
        if (cutY) {
          grow.y = b.y;
          grow.h = b.h;
        }
        damage_.Add(grow);
        grown = true;
        break;
      }
    }
    if (!grown) return;
  }
  damage_.AddAll();
}

void FrameComposer::DrawDamage(const DrawList& now, bool composed) {
  SDL_Renderer* r = target_.renderer();
  batchCount_ = 0;
  SDL_Texture* backdrop = composed ? backdrop_.texture() : nullptr;
  for (int d = 0; d < damage_.count(); ++d) {
    const SDL_Rect& area = damage_.rects()[d];
    SDL_RenderSetClipRect(r, &area);
    if (backdrop) {
      SDL_RenderCopy(r, backdrop, &area, &area);
      ++batchCount_;
      DrawArea(now, area, backdrop_.count());
    } else {
      DrawArea(now, area, 0);
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
}

void FrameComposer::MakeBackdrop(const DrawList& now, size_t count) {
  SDL_Renderer* r = target_.renderer();
  SDL_Texture* layer = backdrop_.Take(r, target_.width(), target_.height(), hashes_, count);
  if (!layer || SDL_SetRenderTarget(r, layer) != 0) {
    backdrop_.Drop();
    target_.BeginFrame();
    return;
  }
  const SDL_Rect frame{0, 0, target_.width(), target_.height()};
  SDL_RenderSetClipRect(r, &frame);
  const int batches = batchCount_;
  DrawArea(now, frame, 0, count);
  batchCount_ = batches;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderTarget(r, nullptr);
  target_.BeginFrame();
}

void FrameComposer::DrawArea(const DrawList& now, const SDL_Rect& area, size_t from, size_t to) {
  SDL_Renderer* r = target_.renderer();
  to = std::min(to, now.items.size());
  auto usable = [from, to](const Group& group) { return group.layer && group.first >= from && group.last < to; };
  // A kept layer holding the whole area holds all under it there too: drawing starts from it.
  size_t start = from;
  bool covered = false;
  for (const Group& group : now.groups) {
    if (!usable(group) || !Contains(group.box, area)) continue;
    start = group.first;
    covered = true;
  }
  if (from == 0 && !covered) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &area);
    ++batchCount_;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_Rect batchClip = area;
  size_t next = 0;  // the first group not passed yet
  for (size_t n = start; n < to; ++n) {
    while (next < now.groups.size() && now.groups[next].first < n) ++next;
    if (next < now.groups.size() && now.groups[next].first == n && usable(now.groups[next])) {
      const Group& group = now.groups[next];
      if (SDL_Rect part; SDL_IntersectRect(&area, &group.box, &part)) {
        Flush();
        SetClip(area, batchClip);
        const SDL_Rect source{part.x - group.box.x, part.y - group.box.y, part.w, part.h};
        SDL_RenderCopy(r, group.layer, &source, &part);
        ++batchCount_;
      }
      n = group.last;
      continue;
    }
    const Item& item = now.items[n];
    if (!SDL_HasIntersection(&item.bounds, &area)) continue;
    SDL_Rect clip = area;
    if (item.clipped && !SDL_IntersectRect(&item.clip, &area, &clip)) continue;
    if (item.copy) {
      Flush();
      SetClip(clip, batchClip);
      DrawCopy(item);
      continue;
    }
    if (item.solid) {
      Flush();
      SetClip(clip, batchClip);
      // Opaque: blending would give the same pixels at many times the cost.
      if (item.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, item.color.r, item.color.g, item.color.b, item.color.a);
      SDL_RenderFillRect(r, &item.fill);
      if (item.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      ++batchCount_;
      continue;
    }
    if (item.texture != batchTexture_ || !SDL_RectEquals(&clip, &batchClip)) {
      Flush();
      batchTexture_ = item.texture;
      SetClip(clip, batchClip);
    }
    const int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), now.vertices.begin() + item.firstVertex,
                          now.vertices.begin() + item.firstVertex + item.vertexCount);
    for (int i = 0; i < item.indexCount; ++i)
      batchIndices_.push_back(base + now.indices[static_cast<size_t>(item.firstIndex) + static_cast<size_t>(i)]);
    if (item.stretchX || item.stretchY) {
      const auto x0 = static_cast<float>(clip.x), x1 = static_cast<float>(clip.x + clip.w);
      const auto y0 = static_cast<float>(clip.y), y1 = static_cast<float>(clip.y + clip.h);
      for (size_t v = static_cast<size_t>(base); v < batchVertices_.size(); ++v) {
        SDL_FPoint& p = batchVertices_[v].position;
        if (item.stretchX) p.x = std::clamp(p.x, x0, x1);
        if (item.stretchY) p.y = std::clamp(p.y, y0, y1);
      }
    }
  }
  Flush();
}

void FrameComposer::DrawCopy(const Item& item) {
  SDL_Renderer* r = target_.renderer();
  const SDL_Rect* area = SDL_RectEmpty(&item.area) ? nullptr : &item.area;
  ++batchCount_;
  if (!item.modulated) {
    SDL_RenderCopy(r, item.texture, area, &item.fill);
    return;
  }
  // The texture's colour, alpha and blending go with this copy only: it is shared.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(item.texture, &blend);
  const SDL_Color& c = item.color;
  SDL_SetTextureColorMod(item.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(item.texture, c.a);
  if (c.a < 255) SDL_SetTextureBlendMode(item.texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(r, item.texture, area, &item.fill);
  SDL_SetTextureColorMod(item.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(item.texture, 255);
  SDL_SetTextureBlendMode(item.texture, blend);
}

void FrameComposer::SetClip(const SDL_Rect& clip, SDL_Rect& current) {
  if (!SDL_RectEquals(&clip, &current)) SDL_RenderSetClipRect(target_.renderer(), &clip);
  current = clip;
}

void FrameComposer::Flush() {
  if (!batchIndices_.empty()) {
    SDL_RenderGeometry(target_.renderer(), batchTexture_, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
    ++batchCount_;
  }
  batchVertices_.clear();
  batchIndices_.clear();
}

}  // namespace qm

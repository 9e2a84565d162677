#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/backdrop_layer.h"
#include "engine/sdl/composite_layers.h"
#include "engine/sdl/damage_list.h"
#include "engine/sdl/draw_list.h"
#include "engine/sdl/render_target.h"

namespace qm {

// Draws a listed frame onto the render target over the frame on screen: only the rectangles
// where the two lists differ are drawn again, and only they go to the window. The leading
// drawings that stay the same while later ones change (what lies under moving dots) are kept
// drawn in a backdrop layer that redrawn areas start from, and large shapes that stay keep what
// they and all under them compose to, so an area inside one starts from a copy of it instead of
// blending it again. Triangles go to SDL batched per texture and clip.
class FrameComposer {
 public:
  explicit FrameComposer(RenderTarget& target) : target_(target) { Resize(); }
  FrameComposer(const FrameComposer&) = delete;
  FrameComposer& operator=(const FrameComposer&) = delete;

  // Draws `now` where it differs from `was`, the frame on screen (nullptr: there is none, so all
  // of it is drawn). `all`: the whole frame again from nothing, without the backdrop layer
  // (which stays as it is for the frames that follow). True when anything was drawn.
  bool Compose(DrawList& now, const DrawList* was, bool all);
  // The layers' budget follows the target's size.
  void Resize();
  // Lets the layers and their textures go (before the renderer that made them, or for a new size).
  void Drop();

  // Draw calls (fills, copies, batches of triangles) the last drawn frame gave SDL.
  [[nodiscard]] int BatchCount() const { return batchCount_; }
  [[nodiscard]] size_t BackdropCount() const { return backdrop_.count(); }
  [[nodiscard]] size_t CompositeCount() const { return composites_.count(); }
  // The pixels the layers hold.
  [[nodiscard]] size_t bytes() const;

 private:
  using Item = DrawList::Item;
  using Group = DrawList::Group;

  // Keys the listed groups by all they compose; finds their kept layers. `all`: a whole redraw,
  // which draws without the backdrop layer; otherwise a group the backdrop holds keeps no layer
  // (areas start from the backdrop, past it).
  void KeyGroups(DrawList& now, bool all);
  // Composes the ripe groups that a redrawn area reaches.
  void MakeComposites(DrawList& now);
  // Draws the group's box, with all under it, into `layer`; false when SDL cannot.
  [[nodiscard]] bool DrawLayer(const DrawList& now, const Group& group, SDL_Texture* layer);
  // The same with GL: drawn where it stands in the frame, then copied out.
  [[nodiscard]] bool DrawLayerInFrame(const DrawList& now, const Group& group, SDL_Texture* layer, SDL_Texture* frame);
  // `common`: how many leading drawings the two lists share.
  void FindDamage(const DrawList& nowList, const DrawList& wasList, size_t common);
  void GrowDamageOverWholeItems(const DrawList& now);
  // `composed`: the areas start from the backdrop layer where there is one.
  void DrawDamage(const DrawList& now, bool composed);
  // Draws the listed drawings from `from` up to `to` over `area` (from the first: over black).
  void DrawArea(const DrawList& now, const SDL_Rect& area, size_t from, size_t to = SIZE_MAX);
  // Draws the first `count` drawings into the backdrop layer.
  void MakeBackdrop(const DrawList& now, size_t count);
  void Flush();
  // A listed copy, with its modulation when it has one.
  void DrawCopy(const Item& item);
  void SetClip(const SDL_Rect& clip, SDL_Rect& current);

  RenderTarget& target_;
  DamageList damage_;
  std::vector<uint64_t> hashes_;  // of this frame's drawings, in order
  BackdropLayer backdrop_;
  CompositeLayers composites_;
  // One batch of triangles for SDL: items in a row with one texture and one clip.
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  SDL_Texture* batchTexture_ = nullptr;
  int batchCount_ = 0;
};

}  // namespace qm

#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/draw_list.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/render_target.h"
#include "engine/sdl/shape_textures.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/tinted_copies.h"
#include "engine/sdl/turned_copies.h"
#include "engine/ui/affine.h"

namespace qm {

class Image;
class Label;
class Scene;
class View;

// Lists what the scene's view tree draws: every active view in tree order, its images and labels
// in the order of its components, each through the view's full transform and with the alpha of
// the views above it; a clipping view keeps its children inside its rect (its bounding box on
// screen, when turned). Shapes and text become fills and copies where they stand upright, turned
// copies where a whole texture or a rounded rect is turned, and textured triangles for the rest
// (a mirrored nine-slice). Upright textured drawings are tinted copies of their exact size. It
// keeps the textures the drawings sample, made on the target's renderer.
class SceneLister {
 public:
  // How much a pressed button darkens its image.
  static constexpr float kPressedShade = 0.72f;
  // Largest text size we render; bigger labels are clamped.
  static constexpr int kMaxTextPixels = 512;

  SceneLister(const RenderTarget& target, FontLibrary& fonts);
  SceneLister(const SceneLister&) = delete;
  SceneLister& operator=(const SceneLister&) = delete;

  // Lists `scene` at the target's size into `out`. `again`: the frame listed last, drawn whole
  // once more, for which the tinted copies decide as they did then.
  void List(const Scene& scene, bool again, DrawList& out);
  // After each listed frame.
  void EndFrame();
  // The tinted copies' budget follows the target's size.
  void Resize();
  // The last new frame drew changing shapes without copies of their own.
  [[nodiscard]] bool Changing() const { return copies_->changing() > 0; }
  [[nodiscard]] const TintedCopies& copies() const { return *copies_; }

 private:
  using Item = DrawList::Item;
  using Group = DrawList::Group;
  struct Grid {
    int n = 2;         // 2 x 2 points make a quad, 4 x 4 a nine-slice
    float xs[4] = {};  // local x, left to right
    float ys[4] = {};  // local y, top to bottom
    float us[4] = {};
    float vs[4] = {};
    bool hollow = false;  // a nine-slice without its middle cell
  };

  // Lists the drawings from `first` on as one large shape when they are one.
  void AddGroup(size_t first);
  // `alpha`: the product of the alphas above the view.
  void ListView(const View& view, const Affine& rootToScreen, float alpha);
  void ListImage(const Image& image, const View& view, const Affine& toScreen, float alpha);
  void ListLabel(const Label& label, const View& view, const Affine& toScreen, float alpha);
  void ListClippedChildren(const View& view, const Affine& rootToScreen, const Affine& toScreen, float alpha);
  // `top` and `bottom` colour the grid's top and bottom edges (a vertical gradient when they differ).
  void AddGrid(const TintedCopies::Source& source, const Affine& toScreen, const Grid& grid, Color top, Color bottom);
  // Lists the upright cell whose four listed `corners` (top left, top right, bottom left, bottom
  // right) were just added as a tinted copy of its size; false when it cannot be one. `single`:
  // a whole quad, drawn at its texture's size when within a pixel of it.
  bool ListCopy(const TintedCopies::Source& source, SDL_Vertex* corners, bool single);
  // A whole texture on a turned quad, as a turned copy of our own filtered rotation: the
  // triangles of AddGrid sample it unfiltered, which leaves turned edges jagged. False when the
  // quad is not one (a part of the texture, a gradient, a mirror).
  bool CopyTurned(const TintedCopies::Source& source, const Affine& toScreen, const Grid& grid, Color top,
                  Color bottom);
  // How the unmirrored, turned rect from `lo` to `hi` lands on screen; false when mirrored or empty.
  static bool TurnOf(const Affine& toScreen, Vec2 lo, Vec2 hi, Color color, TurnedCopies::Turn& turn);
  void ListTurned(const TurnedCopies::Turn& turn, const TurnedCopies::Copy& copy);
  void AddGradient(const Affine& toScreen, Vec2 lo, Vec2 hi, Color top, Color bottom);
  // Nine slices of the disc texture: quarter discs in the corners, stretched edges between;
  // turned, a turned copy worked out from its outline.
  void AddRoundedRect(const Affine& toScreen, Vec2 lo, Vec2 hi, float radius, Color color);
  void EndItem(SDL_Texture* texture, bool wholeX, bool wholeY, bool stretchX = false, bool stretchY = false);
  // Gives the item its clip and its bounds, `box` inside clip and frame; false when nothing shows.
  bool Place(Item& item, const SDL_Rect& box) const;

  const RenderTarget& target_;
  std::unique_ptr<ShapeTextures> shapes_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<TintedCopies> copies_;
  std::unique_ptr<TurnedCopies> turned_;
  DrawList* out_ = nullptr;      // while listing
  std::vector<SDL_Rect> clips_;  // nested clipping rects, innermost last
};

}  // namespace qm

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/backdrop_layer.h"
#include "engine/sdl/composite_layers.h"
#include "engine/sdl/damage_list.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/frame_image.h"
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

// Draws the scene's view tree onto a render target: every active view in tree order, its images
// and labels in the order of its components, each through the view's full transform and with
// the alpha of the views above it; a clipping view keeps its children inside its rect (its
// bounding box on screen, when turned). Shapes and text become fills and copies where they stand
// upright, turned copies where a whole texture or a rounded rect is turned, and textured
// triangles batched per texture for the rest (a mirrored nine-slice). While it lives, its fonts
// measure text for TextMetrics.
//
// Each drawing is first listed (its triangles, texture and clip) and compared with the list of
// the frame on screen: only the rectangles where the two differ are drawn again, over the kept
// frame, and only they go to the window. Upright textured drawings are copied one to one from
// tinted copies of their exact size; the leading drawings that stay the same while later ones
// change (what lies under moving dots) are kept drawn in a backdrop layer that redrawn areas
// start from, and large shapes that stay keep what they and all under them compose to, so an
// area inside one starts from a copy of it instead of blending it again.
class Renderer {
 public:
  // How much a pressed button darkens its image.
  static constexpr float kPressedShade = 0.72f;

  explicit Renderer(std::unique_ptr<RenderTarget> target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderTarget& target() { return *target_; }

  // Draws when something changed since the last drawn frame (View::Dirty()), or when that frame
  // drew changing shapes without copies of their own (they get them now). True when drawn.
  bool DrawIfChanged(const Scene& scene);
  // Draws the whole frame again from nothing, changed or not: every drawing, none of them
  // taken from the backdrop layer (which stays as it is for the frames that follow).
  void DrawAll(const Scene& scene);
  // The output follows the window (or the offscreen size).
  void Resize(int width, int height);

  [[nodiscard]] int64_t DrawCount() const { return drawCount_; }
  // Draw calls (fills, copies, batches of triangles) the last drawn frame gave SDL.
  [[nodiscard]] int BatchCount() const { return batchCount_; }
  // How many leading drawings the backdrop layer holds now.
  [[nodiscard]] size_t BackdropCount() const { return backdrop_.count(); }
  // Pixels the drawing keeps besides the output, in output-sized buffers: the backdrop, the
  // composed shapes, the tinted copies.
  [[nodiscard]] double KeptBuffers() const;
  // Tinted copies made so far.
  [[nodiscard]] int64_t CopiesMade() const { return copies_->made(); }
  // How many large shapes are kept composed.
  [[nodiscard]] size_t CompositeCount() const { return composites_.count(); }
  [[nodiscard]] FrameImage Read() const { return target_->Read(); }

 private:
  struct Grid {
    int n = 2;         // 2 x 2 points make a quad, 4 x 4 a nine-slice
    float xs[4] = {};  // local x, left to right
    float ys[4] = {};  // local y, top to bottom
    float us[4] = {};
    float vs[4] = {};
    bool hollow = false;  // a nine-slice without its middle cell
  };

  // One shape or text as listed: its triangles, the texture they sample, where they may draw.
  struct Item {
    SDL_Texture* texture = nullptr;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;  // indices count from the item's first vertex
    int indexCount = 0;
    SDL_Rect bounds{};  // on screen, inside the clip
    SDL_Rect clip{};
    bool clipped = false;
    // Drawn only whole across x (y): cut by a clip on that axis, its texels would shift.
    bool wholeX = false;
    bool wholeY = false;
    // Stretching a single texel across x (y): cut on that axis, its own corners move instead,
    // as SDL would lose the texel when cutting it.
    bool stretchX = false;
    bool stretchY = false;
    // An upright rectangle of one colour: filled straight (blended only when translucent).
    bool solid = false;
    // An upright texture cell as a tinted copy of its exact size: `texture` copied one to one,
    // or its `area` part scaled, multiplied by `color` when `modulated`.
    bool copy = false;
    bool modulated = false;
    SDL_Rect fill{};    // a solid fill's or a copy's rectangle
    SDL_Rect area{};    // a copy's part of its texture; empty: all of it
    SDL_Color color{};  // a solid fill's, a modulated copy's
    uint64_t hash = 0;
  };
  // The drawings of one large shape, and what it and all under it compose to inside its box.
  struct Group {
    size_t first = 0;
    size_t last = 0;
    SDL_Rect box{};
    uint64_t key = 0;
    SDL_Texture* layer = nullptr;  // when kept composed
    bool ripe = false;             // listed the same in the frame before: to be composed now
  };
  struct DrawList {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Item> items;
    void Clear();
  };

  void MakeCaches();
  // Lists the drawings from `first` on as one large shape when they are one.
  void AddGroup(size_t first);
  // Keys the listed groups by all they compose; finds their kept layers. `all`: a whole redraw,
  // which draws without the backdrop layer; otherwise a group the backdrop holds keeps no layer
  // (areas start from the backdrop, past it).
  void KeyGroups(bool all);
  // Composes the ripe groups that a redrawn area reaches.
  void MakeComposites();
  // Lists the scene, finds what changed and draws that; true when anything was drawn.
  bool Draw(const Scene& scene, bool all);
  void FindDamage();
  void GrowDamageOverWholeItems();
  // `composed`: the areas start from the backdrop layer where there is one.
  void DrawDamage(bool composed);
  // Draws the listed drawings from `from` up to `to` over `area` (from the first: over black).
  void DrawArea(const SDL_Rect& area, size_t from, size_t to = SIZE_MAX);
  // Draws the first `count` drawings into the backdrop layer.
  void MakeBackdrop(size_t count);
  // `alpha`: the product of the alphas above the view.
  void DrawView(const View& view, const Affine& rootToScreen, float alpha);
  void DrawImage(const Image& image, const View& view, const Affine& toScreen, float alpha);
  void DrawLabel(const Label& label, const View& view, const Affine& toScreen, float alpha);
  void DrawClippedChildren(const View& view, const Affine& rootToScreen, const Affine& toScreen, float alpha);
  float MeasureText(std::string_view utf8, float fontSize, bool bold);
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
  void Flush();
  // A listed copy, with its modulation when it has one.
  void DrawCopy(const Item& item);
  void SetClip(const SDL_Rect& clip, SDL_Rect& current);

  std::unique_ptr<RenderTarget> target_;
  FontLibrary fonts_;
  std::unique_ptr<ShapeTextures> shapes_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<TintedCopies> copies_;
  std::unique_ptr<TurnedCopies> turned_;
  DrawList list_;   // this frame's
  DrawList shown_;  // the frame on screen
  DamageList damage_;
  std::vector<uint64_t> hashes_;  // of this frame's drawings, in order
  BackdropLayer backdrop_;
  std::vector<Group> groups_;  // this frame's, in drawing order
  CompositeLayers composites_;
  // One batch of triangles for SDL: items in a row with one texture and one clip.
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Rect> clips_;  // nested clipping rects, innermost last
  bool drawnOnce_ = false;
  bool settling_ = false;  // the last listed frame drew changes without copies
  int64_t drawCount_ = 0;
  int batchCount_ = 0;
};

}  // namespace qm

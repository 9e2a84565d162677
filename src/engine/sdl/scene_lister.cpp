#include "engine/sdl/scene_lister.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// Height in pixels of one flat band of an upright gradient.
constexpr float kGradientBand = 4;
constexpr float kMaxGradientBands = 1024;
// A shape is kept composed when its box covers at least this share of the frame (1 / n).
constexpr int64_t kComposedShare = 16;

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Neither turned nor slanted: its edges run along the pixel grid.
bool Upright(const Affine& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

// Pixels per local unit along the view's x and y axes.
float ScaleX(const Affine& m) { return std::hypot(m.a, m.b); }
float ScaleY(const Affine& m) { return std::hypot(m.c, m.d); }

// Tinted copies kept: three quarters of a frame's worth of pixels. Only what stays is copied, so
// a screen's dots in every level colour, its texts and cards fit, and what it no longer draws
// goes first (a whole frame's worth made no fewer copies a move; half of one made copies again
// while a link bar was dragged).
size_t CopyBudget(int width, int height) {
  constexpr size_t kLeast = 1u << 20;
  return std::max(kLeast, 3 * static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)));
}

TextCache::LineAlign LineAlignOf(Label::Align a) {
  switch (a) {
    case Label::Align::Start: return TextCache::LineAlign::Left;
    case Label::Align::End: return TextCache::LineAlign::Right;
    case Label::Align::Center: break;
  }
  return TextCache::LineAlign::Center;
}

}  // namespace

SceneLister::SceneLister(const RenderTarget& target, FontLibrary& fonts)
    : target_(target),
      shapes_(std::make_unique<ShapeTextures>(target.renderer())),
      pictures_(std::make_unique<PictureCache>(target.renderer())),
      texts_(std::make_unique<TextCache>(target.renderer(), fonts)),
      copies_(std::make_unique<TintedCopies>(target.renderer(), CopyBudget(target.width(), target.height()))),
      turned_(std::make_unique<TurnedCopies>(target.renderer())) {}

void SceneLister::List(const Scene& scene, bool again, DrawList& out) {
  out.Clear();
  out_ = &out;
  clips_.clear();
  if (!again) copies_->BeginFrame();
  ListView(scene.Root(), scene.RootToScreenTransform(), 1.0f);
  out_ = nullptr;
}

void SceneLister::EndFrame() {
  shapes_->EndFrame(*copies_);
  texts_->EndFrame(*copies_);
  copies_->EndFrame();
  turned_->EndFrame();
}

void SceneLister::Resize() { copies_->SetBudget(CopyBudget(target_.width(), target_.height())); }

void SceneLister::AddGroup(size_t first) {
  const size_t end = out_->items.size();
  if (end == first) return;
  SDL_Rect box = out_->items[first].bounds;
  for (size_t i = first + 1; i < end; ++i) SDL_UnionRect(&box, &out_->items[i].bounds, &box);
  // A small shape costs little to blend again, less than a texture of its own.
  const int64_t frame = static_cast<int64_t>(target_.width()) * target_.height();
  if (static_cast<int64_t>(box.w) * box.h * kComposedShare < frame) return;
  // Drawn right after a shape this one covers but for a thin rim, it shares that shape's layer:
  // a layer of its own there would hold a second copy of nearly the same pixels.
  if (!out_->groups.empty() && out_->groups.back().last + 1 == first) {
    Group& before = out_->groups.back();
    SDL_Rect both;
    if (SDL_IntersectRect(&before.box, &box, &both) &&
        (static_cast<int64_t>(before.box.w) * before.box.h - static_cast<int64_t>(both.w) * both.h) * kComposedShare <
            frame) {
      SDL_UnionRect(&before.box, &box, &before.box);
      before.last = end - 1;
      return;
    }
  }
  out_->groups.push_back({first, end - 1, box});
}

void SceneLister::ListView(const View& view, const Affine& rootToScreen, float alpha) {
  if (!view.ActiveInHierarchy()) return;
  alpha *= view.Alpha();
  if (alpha <= 0) return;  // nothing below shows
  const Affine toScreen = rootToScreen * view.ToRoot();
  for (const auto& c : view.Components()) {
    if (!c->IsActive()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      const size_t first = out_->items.size();
      ListImage(*image, view, toScreen, alpha);
      AddGroup(first);
    } else if (const auto* label = dynamic_cast<const Label*>(c.get())) {
      ListLabel(*label, view, toScreen, alpha);
    }
  }
  if (view.ClipChildren()) {
    ListClippedChildren(view, rootToScreen, toScreen, alpha);
    return;
  }
  for (const auto& child : view.Children()) ListView(*child, rootToScreen, alpha);
}

void SceneLister::ListClippedChildren(const View& view, const Affine& rootToScreen, const Affine& toScreen,
                                      float alpha) {
  const Vec2 lo = view.RectMin();
  const Vec2 hi = view.RectMax();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
    const Vec2 p = toScreen.Apply(corner);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  SDL_Rect rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
  rect.w = static_cast<int>(std::lround(x1)) - rect.x;
  rect.h = static_cast<int>(std::lround(y1)) - rect.y;
  if (!clips_.empty()) SDL_IntersectRect(&rect, &clips_.back(), &rect);
  if (rect.w <= 0 || rect.h <= 0) return;  // nothing of the children can show
  clips_.push_back(rect);
  for (const auto& child : view.Children()) ListView(*child, rootToScreen, alpha);
  clips_.pop_back();
}

void SceneLister::ListImage(const Image& image, const View& view, const Affine& toScreen, float alpha) {
  const Vec2 lo = view.RectMin();
  const Vec2 hi = view.RectMax();
  const Button* button = view.GetComponent<Button>();
  const float shade = button && button->pressed() ? kPressedShade : 1.0f;
  auto shaded = [shade, alpha](Color c) { return Color{c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; };
  const Color color = shaded(image.color());
  const float sx = ScaleX(toScreen);
  const float sy = ScaleY(toScreen);
  const float onScreen = std::max((hi.x - lo.x) * sx, (hi.y - lo.y) * sy);
  Grid quad;
  quad.xs[0] = lo.x;
  quad.xs[1] = hi.x;
  quad.ys[0] = hi.y;
  quad.ys[1] = lo.y;
  quad.us[1] = 1;
  quad.vs[1] = 1;

  switch (image.shape()) {
    case Image::Shape::Rect: AddGrid({}, toScreen, quad, color, color); return;
    case Image::Shape::Gradient: AddGradient(toScreen, lo, hi, color, shaded(image.bottomColor())); return;
    case Image::Shape::Disc:
      AddGrid(shapes_->Disc(ShapeTextures::LevelFor(onScreen)), toScreen, quad, color, color);
      return;
    case Image::Shape::Ring:
      AddGrid(shapes_->Ring(ShapeTextures::LevelFor(onScreen), image.ringThickness()), toScreen, quad, color, color);
      return;
    case Image::Shape::Picture:
      if (image.picture().empty()) return;
      if (const TintedCopies::Source picture = pictures_->Get(image.picture()); picture.texture)
        AddGrid(picture, toScreen, quad, color, color);
      return;
    case Image::Shape::RoundedRect: AddRoundedRect(toScreen, lo, hi, image.cornerRadius(), color); return;
  }
}

void SceneLister::AddGradient(const Affine& toScreen, Vec2 lo, Vec2 hi, Color top, Color bottom) {
  Grid g;
  g.xs[0] = lo.x;
  g.xs[1] = hi.x;
  const float heightPx = (hi.y - lo.y) * ScaleY(toScreen);
  if (!Upright(toScreen) || heightPx <= kGradientBand) {
    g.ys[0] = hi.y;
    g.ys[1] = lo.y;
    AddGrid({}, toScreen, g, top, bottom);
    return;
  }
  // Upright, it is drawn as flat bands: the software renderer fills those many times faster
  // than a triangle shaded per pixel, and a band a few pixels high shows no step.
  const int bands = static_cast<int>(std::min(std::ceil(heightPx / kGradientBand), kMaxGradientBands));
  for (int i = 0; i < bands; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(bands);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(bands);
    g.ys[0] = hi.y + (lo.y - hi.y) * t0;
    g.ys[1] = hi.y + (lo.y - hi.y) * t1;
    const Color c = Mix(top, bottom, (t0 + t1) / 2);
    AddGrid({}, toScreen, g, c, c);
  }
}

void SceneLister::AddRoundedRect(const Affine& toScreen, Vec2 lo, Vec2 hi, float radius, Color color) {
  const float r = std::max(0.0f, std::min(radius, std::min(hi.x - lo.x, hi.y - lo.y) / 2));
  // Turned, the triangles below would sample the disc unfiltered and step along the long sides.
  if (TurnedCopies::Turn turn; !Upright(toScreen) && TurnOf(toScreen, lo, hi, color, turn)) {
    turn.radius = r * std::min(ScaleX(toScreen), ScaleY(toScreen));
    if (TurnedCopies::Copy copy; turned_->GetRoundedRect(turn, copy)) {
      ListTurned(turn, copy);
      return;
    }
  }
  const float pxPerUnit = std::max(ScaleX(toScreen), ScaleY(toScreen));
  Grid g;
  if (r * pxPerUnit < 0.5f) {
    g.xs[0] = lo.x;
    g.xs[1] = hi.x;
    g.ys[0] = hi.y;
    g.ys[1] = lo.y;
    AddGrid({}, toScreen, g, color, color);
    return;
  }
  const int level = ShapeTextures::LevelFor(2 * r * pxPerUnit);
  const TintedCopies::Source disc = shapes_->Disc(level);
  // The middle slice is the disc's centre texel, so edges keep the disc's soft profile.
  const float half = 0.5f / static_cast<float>(level);
  g.n = 4;
  const float xs[4] = {lo.x, lo.x + r, hi.x - r, hi.x};
  const float ys[4] = {hi.y, hi.y - r, lo.y + r, lo.y};
  const float uv[4] = {0, 0.5f - half, 0.5f + half, 1};
  std::copy(std::begin(xs), std::end(xs), g.xs);
  std::copy(std::begin(ys), std::end(ys), g.ys);
  std::copy(std::begin(uv), std::end(uv), g.us);
  std::copy(std::begin(uv), std::end(uv), g.vs);
  // The middle is solid: a flat fill is far cheaper for the software renderer than a stretched texel.
  g.hollow = true;
  AddGrid(disc, toScreen, g, color, color);
  Grid middle;
  middle.xs[0] = xs[1];
  middle.xs[1] = xs[2];
  middle.ys[0] = ys[1];
  middle.ys[1] = ys[2];
  AddGrid({}, toScreen, middle, color, color);
}

void SceneLister::ListLabel(const Label& label, const View& view, const Affine& toScreen, float alpha) {
  if (label.text().empty()) return;
  const float sy = ScaleY(toScreen);
  const int pixels = std::min(kMaxTextPixels, static_cast<int>(std::lround(label.fontSize() * sy)));
  if (pixels < 1) return;
  const Vec2 lo = view.RectMin();
  const Vec2 hi = view.RectMax();
  const int wrapPx = label.wrap ? std::max(1, static_cast<int>(std::lround((hi.x - lo.x) * sy))) : 0;
  const TextCache::Text& text = texts_->Get(label.text(), label.bold(), pixels, wrapPx, LineAlignOf(label.hAlign));
  if (!text.picture.texture()) return;

  // The text was rendered at `sy` pixels per unit; a differing x scale stretches it.
  const float w = static_cast<float>(text.width()) / sy;
  const float h = static_cast<float>(text.height()) / sy;
  float x = (lo.x + hi.x - w) / 2;
  if (label.hAlign == Label::Align::Start) x = lo.x;
  if (label.hAlign == Label::Align::End) x = hi.x - w;
  float top = (lo.y + hi.y + h) / 2;
  if (label.vAlign == Label::Align::Start) top = hi.y;
  if (label.vAlign == Label::Align::End) top = lo.y + h;

  Grid g;
  g.xs[0] = x;
  g.xs[1] = x + w;
  g.ys[0] = top;
  g.ys[1] = top - h;
  g.us[1] = 1;
  g.vs[1] = 1;
  const Color color = label.color().WithAlpha(label.color().a * alpha);
  AddGrid(text.source(), toScreen, g, color, color);
}

bool SceneLister::TurnOf(const Affine& toScreen, Vec2 lo, Vec2 hi, Color color, TurnedCopies::Turn& turn) {
  // Layout y points up and the window's down: an unmirrored view has a negative determinant here.
  if (toScreen.a * toScreen.d - toScreen.b * toScreen.c >= 0) return false;
  turn.width = (hi.x - lo.x) * ScaleX(toScreen);
  turn.height = (hi.y - lo.y) * ScaleY(toScreen);
  if (!(turn.width > 0) || !(turn.height > 0)) return false;
  const Vec2 centre = toScreen.Apply({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
  turn.centre = {centre.x, centre.y};
  // Clockwise on the window, as the view's x axis runs there.
  turn.degrees = std::atan2(toScreen.b, toScreen.a) * 180.0 / 3.14159265358979323846;
  turn.tint = ToSdl(color);
  return true;
}

bool SceneLister::CopyTurned(const TintedCopies::Source& source, const Affine& toScreen, const Grid& grid, Color top,
                             Color bottom) {
  if (!source.texture || !source.pixels || grid.n != 2 || !(top == bottom) || grid.us[0] != 0 || grid.us[1] != 1 ||
      grid.vs[0] != 0 || grid.vs[1] != 1)
    return false;
  TurnedCopies::Turn turn;
  if (!TurnOf(toScreen, {grid.xs[0], grid.ys[1]}, {grid.xs[1], grid.ys[0]}, top, turn)) return false;
  TurnedCopies::Copy copy;
  if (!turned_->Get(source, turn, copy)) return false;
  ListTurned(turn, copy);
  return true;
}

void SceneLister::ListTurned(const TurnedCopies::Turn& turn, const TurnedCopies::Copy& copy) {
  // Listed as one copy of the box the turned rect lies in.
  Item item;
  item.texture = copy.texture;
  item.firstVertex = static_cast<int>(out_->vertices.size());
  item.firstIndex = static_cast<int>(out_->indices.size());
  item.copy = true;
  item.fill = copy.box;
  item.area = copy.area;
  if (!Place(item, copy.box)) return;
  uint64_t hash = DrawList::kHashStart;
  DrawList::Hash(hash, &item.texture, sizeof item.texture);  // NOLINT(bugprone-sizeof-expression): its identity
  DrawList::Hash(hash, &item.bounds, sizeof item.bounds);
  if (item.clipped) DrawList::Hash(hash, &item.clip, sizeof item.clip);
  // The texture is drawn again as the turn changes: the turn tells its pixels apart.
  DrawList::Hash(hash, &turn.centre, sizeof turn.centre);
  DrawList::Hash(hash, &turn.width, sizeof turn.width);
  DrawList::Hash(hash, &turn.height, sizeof turn.height);
  DrawList::Hash(hash, &turn.degrees, sizeof turn.degrees);
  DrawList::Hash(hash, &turn.tint, sizeof turn.tint);
  DrawList::Hash(hash, &turn.radius, sizeof turn.radius);
  item.hash = hash;
  out_->items.push_back(item);
}

bool SceneLister::Place(Item& item, const SDL_Rect& box) const {
  const SDL_Rect frame{0, 0, target_.width(), target_.height()};
  item.clipped = !clips_.empty();
  if (item.clipped) item.clip = clips_.back();
  return SDL_IntersectRect(&box, item.clipped ? &item.clip : &frame, &item.bounds) &&
         SDL_IntersectRect(&item.bounds, &frame, &item.bounds);
}

void SceneLister::AddGrid(const TintedCopies::Source& source, const Affine& toScreen, const Grid& grid, Color top,
                          Color bottom) {
  SDL_Texture* texture = source.texture;
  if (!Upright(toScreen) && CopyTurned(source, toScreen, grid, top, bottom)) return;
  std::vector<SDL_Vertex>& vertices = out_->vertices;
  std::vector<int>& indices = out_->indices;
  const int n = grid.n;
  // Upright shapes land on whole pixels: text texels then map one to one and stay sharp, and
  // the slices of a nine-slice meet without a seam.
  const bool upright = Upright(toScreen);
  const float span = grid.ys[0] - grid.ys[n - 1];
  SDL_Vertex points[4][4];
  for (int j = 0; j < n; ++j) {
    const float t = span != 0 ? (grid.ys[0] - grid.ys[j]) / span : 0;
    const SDL_Color c = ToSdl(Mix(top, bottom, t));
    for (int i = 0; i < n; ++i) {
      Vec2 p = toScreen.Apply({grid.xs[i], grid.ys[j]});
      if (upright) p = {std::round(p.x), std::round(p.y)};
      points[j][i] = SDL_Vertex{{p.x, p.y}, c, {grid.us[i], grid.vs[j]}};
    }
  }
  if (!texture) {
    const SDL_Color& c = points[0][0].color;
    const SDL_Color& e = points[n - 1][0].color;
    const bool solid = n == 2 && upright && c.r == e.r && c.g == e.g && c.b == e.b && c.a == e.a;
    for (int j = 0; j < n; ++j) vertices.insert(vertices.end(), points[j], points[j] + n);
    for (int j = 0; j + 1 < n; ++j) {
      for (int i = 0; i + 1 < n; ++i) {
        const int v = j * n + i;
        const int quad[6] = {v, v + 1, v + n + 1, v, v + n + 1, v + n};
        indices.insert(indices.end(), std::begin(quad), std::end(quad));
      }
    }
    // A drawing wholly clipped away is not listed: the last item is then another one.
    const size_t listed = out_->items.size();
    EndItem(texture, false, false);
    if (solid && out_->items.size() > listed) {
      Item& item = out_->items.back();
      const SDL_FPoint a = points[0][0].position;
      const SDL_FPoint d = points[1][1].position;
      item.solid = true;
      item.color = c;
      item.fill = {static_cast<int>(std::min(a.x, d.x)), static_cast<int>(std::min(a.y, d.y)),
                   static_cast<int>(std::fabs(d.x - a.x)), static_cast<int>(std::fabs(d.y - a.y))};
    }
    return;
  }
  int texW = 0;
  int texH = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
  const bool copies = upright && source.pixels && top == bottom;
  // Textured cells are listed one by one: a texture drawn at another size than its own must be
  // drawn whole, as a cut changes which texels land where, so a change redraws the cell it
  // touches, not the whole grid.
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      if (grid.hollow && i == 1 && j == 1) continue;
      const SDL_Vertex& a = points[j][i];
      const SDL_Vertex& d = points[j + 1][i + 1];
      vertices.insert(vertices.end(), {a, points[j][i + 1], points[j + 1][i], d});
      const int quad[6] = {0, 1, 3, 0, 3, 2};
      indices.insert(indices.end(), std::begin(quad), std::end(quad));
      if (copies && ListCopy(source, &vertices[vertices.size() - 4], n == 2)) continue;
      // Along an axis a cut keeps the texels where they were when the cell is drawn one to one,
      // or when it stretches a single texel (a nine-slice edge: its middle texels are alike).
      auto stretch = [upright](float uvSpan, int texels) {
        return upright && std::fabs(uvSpan) * static_cast<float>(texels) <= 1.0f + 1e-3f;
      };
      auto exact = [upright](float pixels, float uvSpan, int texels) {
        return upright && std::fabs(std::fabs(pixels) - std::fabs(uvSpan) * static_cast<float>(texels)) < 0.5f;
      };
      const float du = d.tex_coord.x - a.tex_coord.x;
      const float dv = d.tex_coord.y - a.tex_coord.y;
      const bool sx = stretch(du, texW);
      const bool sy = stretch(dv, texH);
      EndItem(texture, !sx && !exact(d.position.x - a.position.x, du, texW),
              !sy && !exact(d.position.y - a.position.y, dv, texH), sx, sy);
    }
  }
}

bool SceneLister::ListCopy(const TintedCopies::Source& source, SDL_Vertex* corners, bool single) {
  // corners: top left, top right, bottom left, bottom right of the cell in its own axes.
  const SDL_Vertex& a = corners[0];
  const SDL_Vertex& d = corners[3];
  const int texW = source.pixels->w;
  const int texH = source.pixels->h;
  const bool aLeft = a.position.x <= d.position.x;
  const bool aTop = a.position.y <= d.position.y;
  const float ua = a.tex_coord.x * static_cast<float>(texW);
  const float ud = d.tex_coord.x * static_cast<float>(texW);
  const float va = a.tex_coord.y * static_cast<float>(texH);
  const float vd = d.tex_coord.y * static_cast<float>(texH);
  const TintedCopies::Area area{aLeft ? ua : ud, aTop ? va : vd, aLeft ? ud : ua, aTop ? vd : va};
  const int x0 = static_cast<int>(std::min(a.position.x, d.position.x));
  const int y0 = static_cast<int>(std::min(a.position.y, d.position.y));
  int w = static_cast<int>(std::fabs(d.position.x - a.position.x));
  int h = static_cast<int>(std::fabs(d.position.y - a.position.y));
  // Rounding both ends may leave a quad a pixel off its texture's size: it keeps that size, so
  // its texels map one to one and stay sharp.
  auto snap = [single](int& pixels, float texels) {
    if (single && std::fabs(static_cast<float>(pixels) - std::fabs(texels)) <= 1.0f)
      pixels = static_cast<int>(std::lround(std::fabs(texels)));
  };
  snap(w, ud - ua);
  snap(h, vd - va);
  if (w <= 0 || h <= 0) return false;
  const SDL_Color tint = a.color;
  const bool asItIs = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255 && area.x0 == 0 &&
                      area.y0 == 0 && area.x1 == static_cast<float>(texW) && area.y1 == static_cast<float>(texH) &&
                      w == texW && h == texH;
  const TintedCopies::Drawing copy =
      asItIs ? TintedCopies::Drawing{source.texture} : copies_->Get(source, area, w, h, tint);
  if (!copy.texture) return false;
  const auto left = static_cast<float>(x0), right = static_cast<float>(x0 + w);
  const auto top = static_cast<float>(y0), bottom = static_cast<float>(y0 + h);
  corners[0].position = {aLeft ? left : right, aTop ? top : bottom};
  corners[1].position = {aLeft ? right : left, aTop ? top : bottom};
  corners[2].position = {aLeft ? left : right, aTop ? bottom : top};
  corners[3].position = {aLeft ? right : left, aTop ? bottom : top};
  // A drawing wholly clipped away is not listed: the last item is then another one.
  const size_t listed = out_->items.size();
  EndItem(copy.texture, copy.scaled, copy.scaled);
  if (out_->items.size() > listed) {
    Item& item = out_->items.back();
    item.copy = true;
    item.fill = {x0, y0, w, h};
    item.area = copy.area;
    item.modulated = copy.modulated();
    item.color = copy.mod;
  }
  return true;
}

void SceneLister::EndItem(SDL_Texture* texture, bool wholeX, bool wholeY, bool stretchX, bool stretchY) {
  Item item;
  item.texture = texture;
  item.wholeX = wholeX;
  item.wholeY = wholeY;
  item.stretchX = stretchX;
  item.stretchY = stretchY;
  item.firstVertex = out_->items.empty() ? 0 : out_->items.back().firstVertex + out_->items.back().vertexCount;
  item.vertexCount = static_cast<int>(out_->vertices.size()) - item.firstVertex;
  item.firstIndex = out_->items.empty() ? 0 : out_->items.back().firstIndex + out_->items.back().indexCount;
  item.indexCount = static_cast<int>(out_->indices.size()) - item.firstIndex;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
    const SDL_FPoint p = out_->vertices[static_cast<size_t>(i)].position;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // A pixel more on each side: what an edge pixel samples may reach past the vertices.
  const SDL_Rect box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                     static_cast<int>(std::ceil(x1) - std::floor(x0)) + 2,
                     static_cast<int>(std::ceil(y1) - std::floor(y0)) + 2};
  if (item.indexCount == 0 || !Place(item, box)) {
    out_->vertices.resize(static_cast<size_t>(item.firstVertex));
    out_->indices.resize(static_cast<size_t>(item.firstIndex));
    return;
  }
  uint64_t h = DrawList::kHashStart;
  DrawList::Hash(h, &item.texture, sizeof item.texture);  // NOLINT(bugprone-sizeof-expression): its identity
  DrawList::Hash(h, &item.bounds, sizeof item.bounds);
  if (item.clipped) DrawList::Hash(h, &item.clip, sizeof item.clip);
  DrawList::Hash(h, out_->vertices.data() + item.firstVertex,
                 sizeof(SDL_Vertex) * static_cast<size_t>(item.vertexCount));
  DrawList::Hash(h, out_->indices.data() + item.firstIndex, sizeof(int) * static_cast<size_t>(item.indexCount));
  item.hash = h;
  out_->items.push_back(item);
}

}  // namespace qm

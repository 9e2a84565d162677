#include "engine/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// Largest text size we render; bigger labels are clamped.
constexpr int kMaxTextPixels = 512;
// Height in pixels of one flat band of an upright gradient.
constexpr float kGradientBand = 4;
constexpr float kMaxGradientBands = 1024;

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

void Hash(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

void HashTree(uint64_t& h, const View& v) {
  if (!v.ActiveInHierarchy()) return;
  const float fields[] = {v.anchorMin.x,        v.anchorMin.y,        v.anchorMax.x,   v.anchorMax.y,
                          v.pivot.x,            v.pivot.y,            v.anchoredPosition.x,
                          v.anchoredPosition.y, v.sizeDelta.x,        v.sizeDelta.y,   v.localScale.x,
                          v.localScale.y,       v.localEuler.z};
  Hash(h, fields, sizeof fields);
  const size_t n = v.ChildCount();
  Hash(h, &n, sizeof n);
  for (const auto& c : v.Children()) HashTree(h, *c);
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

Renderer::Renderer(std::unique_ptr<RenderTarget> target) : target_(std::move(target)) {
  MakeCaches();
  TextMetrics::Install([this](std::string_view utf8, float fontSize, bool bold) {
    return MeasureText(utf8, fontSize, bold);
  });
}

Renderer::~Renderer() {
  TextMetrics::Install({});
  // Textures before the renderer that made them.
  texts_.reset();
  pictures_.reset();
  shapes_.reset();
  target_.reset();
}

void Renderer::MakeCaches() {
  SDL_Renderer* r = target_->renderer();
  texts_ = std::make_unique<TextCache>(r, fonts_);
  pictures_ = std::make_unique<PictureCache>(r);
  shapes_ = std::make_unique<ShapeTextures>(r);
  batchTexture_ = nullptr;
}

void Renderer::Resize(int width, int height) {
  if (width == target_->width() && height == target_->height()) return;
  // Offscreen the renderer itself is replaced, so the textures it made go first.
  if (target_->offscreen()) {
    texts_.reset();
    pictures_.reset();
    shapes_.reset();
  }
  std::string error;
  if (!target_->Resize(width, height, error)) Log::Error(error);
  if (!shapes_) MakeCaches();
  drawnOnce_ = false;
}

uint64_t Renderer::Fingerprint(const Scene& scene) const {
  uint64_t h = 14695981039346656037ull;
  const Vec2 screen = scene.ScreenSize();
  Hash(h, &screen, sizeof screen);
  HashTree(h, scene.Root());
  return h;
}

bool Renderer::DrawIfChanged(const Scene& scene) {
  if (drawnOnce_ && !View::Dirty() && Fingerprint(scene) == drawnFingerprint_) return false;
  Draw(scene);
  return true;
}

void Renderer::Draw(const Scene& scene) {
  if (!target_->renderer()) return;
  target_->BeginFrame(Color{0, 0, 0, 1});
  const Affine rootToScreen = scene.RootToScreenTransform();
  clips_.clear();
  DrawView(scene.Root(), rootToScreen, 1.0f);
  Flush();
  target_->EndFrame();
  texts_->EndFrame();
  View::ClearDirty();
  drawnFingerprint_ = Fingerprint(scene);
  drawnOnce_ = true;
  ++drawCount_;
}

void Renderer::DrawView(const View& view, const Affine& rootToScreen, float alpha) {
  if (!view.ActiveInHierarchy()) return;
  alpha *= view.Alpha();
  if (alpha <= 0) return;  // nothing below shows
  const Affine toScreen = rootToScreen * view.ToRoot();
  for (const auto& c : view.Components()) {
    if (!c->IsActive()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get()))
      DrawImage(*image, view, toScreen, alpha);
    else if (const auto* label = dynamic_cast<const Label*>(c.get()))
      DrawLabel(*label, view, toScreen, alpha);
  }
  if (view.ClipChildren()) {
    DrawClippedChildren(view, rootToScreen, toScreen, alpha);
    return;
  }
  for (const auto& child : view.Children()) DrawView(*child, rootToScreen, alpha);
}

void Renderer::DrawClippedChildren(const View& view, const Affine& rootToScreen, const Affine& toScreen,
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
  Flush();
  clips_.push_back(rect);
  SDL_RenderSetClipRect(target_->renderer(), &rect);
  for (const auto& child : view.Children()) DrawView(*child, rootToScreen, alpha);
  Flush();
  clips_.pop_back();
  SDL_RenderSetClipRect(target_->renderer(), clips_.empty() ? nullptr : &clips_.back());
}

float Renderer::MeasureText(std::string_view utf8, float fontSize, bool bold) {
  if (utf8.empty() || !(fontSize > 0)) return 0;
  // One pixel per layout unit, then scaled to the size asked.
  const int px = std::clamp(static_cast<int>(std::lround(fontSize)), 1, kMaxTextPixels);
  const std::string text(utf8);
  TTF_Font* font = fonts_.Font(fonts_.Pick(text, bold), bold, px);
  int w = 0;
  int h = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return TextMetrics::Estimate(utf8, fontSize);
  return static_cast<float>(w) * fontSize / static_cast<float>(px);
}

void Renderer::DrawImage(const Image& image, const View& view, const Affine& toScreen, float alpha) {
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
    case Image::Shape::Rect:
      AddGrid(nullptr, toScreen, quad, color, color);
      return;
    case Image::Shape::Gradient:
      AddGradient(toScreen, lo, hi, color, shaded(image.bottomColor()));
      return;
    case Image::Shape::Disc:
      AddGrid(shapes_->Disc(ShapeTextures::LevelFor(onScreen)), toScreen, quad, color, color);
      return;
    case Image::Shape::Ring:
      AddGrid(shapes_->Ring(ShapeTextures::LevelFor(onScreen), image.ringThickness()), toScreen, quad, color, color);
      return;
    case Image::Shape::Picture:
      if (image.picture().empty()) return;
      if (SDL_Texture* t = pictures_->Get(image.picture())) AddGrid(t, toScreen, quad, color, color);
      return;
    case Image::Shape::RoundedRect:
      AddRoundedRect(toScreen, lo, hi, image.cornerRadius(), color);
      return;
  }
}

void Renderer::AddGradient(const Affine& toScreen, Vec2 lo, Vec2 hi, Color top, Color bottom) {
  Grid g;
  g.xs[0] = lo.x;
  g.xs[1] = hi.x;
  const float heightPx = (hi.y - lo.y) * ScaleY(toScreen);
  if (!Upright(toScreen) || heightPx <= kGradientBand) {
    g.ys[0] = hi.y;
    g.ys[1] = lo.y;
    AddGrid(nullptr, toScreen, g, top, bottom);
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
    AddGrid(nullptr, toScreen, g, c, c);
  }
}

void Renderer::AddRoundedRect(const Affine& toScreen, Vec2 lo, Vec2 hi, float radius, Color color) {
  const float r = std::max(0.0f, std::min(radius, std::min(hi.x - lo.x, hi.y - lo.y) / 2));
  const float pxPerUnit = std::max(ScaleX(toScreen), ScaleY(toScreen));
  Grid g;
  if (r * pxPerUnit < 0.5f) {
    g.xs[0] = lo.x;
    g.xs[1] = hi.x;
    g.ys[0] = hi.y;
    g.ys[1] = lo.y;
    AddGrid(nullptr, toScreen, g, color, color);
    return;
  }
  const int level = ShapeTextures::LevelFor(2 * r * pxPerUnit);
  SDL_Texture* disc = shapes_->Disc(level);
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
  AddGrid(nullptr, toScreen, middle, color, color);
}

void Renderer::DrawLabel(const Label& label, const View& view, const Affine& toScreen, float alpha) {
  if (label.text().empty()) return;
  const float sy = ScaleY(toScreen);
  const int pixels = std::min(kMaxTextPixels, static_cast<int>(std::lround(label.fontSize() * sy)));
  if (pixels < 1) return;
  const Vec2 lo = view.RectMin();
  const Vec2 hi = view.RectMax();
  const int wrapPx = label.wrap ? std::max(1, static_cast<int>(std::lround((hi.x - lo.x) * sy))) : 0;
  const TextCache::Text& text = texts_->Get(label.text(), label.bold(), pixels, wrapPx, LineAlignOf(label.hAlign));
  if (!text.texture) return;

  // The text was rendered at `sy` pixels per unit; a differing x scale stretches it.
  const float w = static_cast<float>(text.width) / sy;
  const float h = static_cast<float>(text.height) / sy;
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
  AddGrid(text.texture.get(), toScreen, g, color, color);
}

bool Renderer::CopyTurned(SDL_Texture* texture, const Affine& toScreen, const Grid& grid, Color top, Color bottom) {
  if (!texture || grid.n != 2 || !(top == bottom) || grid.us[0] != 0 || grid.us[1] != 1 || grid.vs[0] != 0 ||
      grid.vs[1] != 1)
    return false;
  // Layout y points up and the window's down: an unmirrored view has a negative determinant here.
  if (toScreen.a * toScreen.d - toScreen.b * toScreen.c >= 0) return false;
  const float w = (grid.xs[1] - grid.xs[0]) * ScaleX(toScreen);
  const float h = (grid.ys[0] - grid.ys[1]) * ScaleY(toScreen);
  if (!(w > 0) || !(h > 0)) return false;
  const Vec2 centre = toScreen.Apply({(grid.xs[0] + grid.xs[1]) / 2, (grid.ys[0] + grid.ys[1]) / 2});
  const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  // Clockwise on the window, as the view's x axis runs there.
  const double degrees = std::atan2(toScreen.b, toScreen.a) * 180.0 / 3.14159265358979323846;
  Flush();
  batchTexture_ = nullptr;
  const SDL_Color c = ToSdl(top);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyExF(target_->renderer(), texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void Renderer::AddGrid(SDL_Texture* texture, const Affine& toScreen, const Grid& grid, Color top, Color bottom) {
  if (!Upright(toScreen) && CopyTurned(texture, toScreen, grid, top, bottom)) return;
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  const int n = grid.n;
  const int base = static_cast<int>(vertices_.size());
  // Upright shapes land on whole pixels: text texels then map one to one and stay sharp, and
  // the slices of a nine-slice meet without a seam.
  const bool upright = Upright(toScreen);
  const float span = grid.ys[0] - grid.ys[n - 1];
  for (int j = 0; j < n; ++j) {
    const float t = span != 0 ? (grid.ys[0] - grid.ys[j]) / span : 0;
    const SDL_Color c = ToSdl(Mix(top, bottom, t));
    for (int i = 0; i < n; ++i) {
      Vec2 p = toScreen.Apply({grid.xs[i], grid.ys[j]});
      if (upright) p = {std::round(p.x), std::round(p.y)};
      vertices_.push_back(SDL_Vertex{{p.x, p.y}, c, {grid.us[i], grid.vs[j]}});
    }
  }
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      if (grid.hollow && i == 1 && j == 1) continue;
      const int v = base + j * n + i;
      const int quad[6] = {v, v + 1, v + n + 1, v, v + n + 1, v + n};
      indices_.insert(indices_.end(), std::begin(quad), std::end(quad));
    }
  }
}

void Renderer::Flush() {
  if (!indices_.empty())
    SDL_RenderGeometry(target_->renderer(), batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

}  // namespace qm

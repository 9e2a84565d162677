#include "engine/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/scene.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"

namespace qm {

Renderer::Renderer(std::unique_ptr<RenderTarget> target)
    : target_(std::move(target)), lister_(std::make_unique<SceneLister>(*target_, fonts_)), composer_(*target_) {
  TextMetrics::Install(
      [this](std::string_view utf8, float fontSize, bool bold) { return MeasureText(utf8, fontSize, bold); });
}

Renderer::~Renderer() {
  TextMetrics::Install({});
  // Textures before the renderer that made them.
  composer_.Drop();
  lister_.reset();
  target_.reset();
}

void Renderer::Resize(int width, int height) {
  if (width == target_->width() && height == target_->height()) return;
  composer_.Drop();
  // Drawing into a surface, the renderer itself is replaced, so the textures it made go first.
  if (target_->software()) lister_.reset();
  std::string error;
  if (!target_->Resize(width, height, error)) Log::Error(error);
  if (!lister_) lister_ = std::make_unique<SceneLister>(*target_, fonts_);
  lister_->Resize();
  composer_.Resize();
  drawnOnce_ = false;
}

double Renderer::KeptBuffers() const {
  const double frame = 4.0 * std::max(1, target_->width()) * std::max(1, target_->height());
  return static_cast<double>(composer_.bytes() + lister_->copies().bytes()) / frame;
}

bool Renderer::DrawIfChanged(const Scene& scene) {
  // A frame after one drawn in the middle of a change: what stays now gets its copies.
  if (drawnOnce_ && !View::Dirty() && !settling_) return false;
  return Draw(scene, false);
}

void Renderer::DrawAll(const Scene& scene) { Draw(scene, true); }

bool Renderer::Draw(const Scene& scene, bool all) {
  if (!target_->renderer()) return false;
  lister_->List(scene, all, list_);
  if (!all) settling_ = lister_->Changing();
  const bool drew = composer_.Compose(list_, drawnOnce_ ? &shown_ : nullptr, all);
  if (drew) ++drawCount_;
  lister_->EndFrame();
  fonts_.EndFrame();
  View::ClearDirty();
  drawnOnce_ = true;
  std::swap(list_, shown_);
  return drew;
}

float Renderer::MeasureText(std::string_view utf8, float fontSize, bool bold) {
  if (utf8.empty() || !(fontSize > 0)) return 0;
  // One pixel per layout unit, then scaled to the size asked.
  const int px = std::clamp(static_cast<int>(std::lround(fontSize)), 1, SceneLister::kMaxTextPixels);
  const std::string text(utf8);
  TTF_Font* font = fonts_.Font(fonts_.Pick(text, bold), bold, px);
  int w = 0;
  int h = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return TextMetrics::Estimate(utf8, fontSize);
  return static_cast<float>(w) * fontSize / static_cast<float>(px);
}

}  // namespace qm

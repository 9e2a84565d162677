#include "engine/sdl/render_target.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace qm {

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, int width, int height,
                                                       std::string& error) {
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!t->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  t->renderer_.reset(SDL_CreateRenderer(t->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!t->renderer_) t->renderer_.reset(SDL_CreateRenderer(t->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!t->renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  t->WindowPixelSize(t->width_, t->height_);
  if (!t->MakeFrameTexture(error)) return nullptr;
  return t;
}

std::unique_ptr<RenderTarget> RenderTarget::OpenOffscreen(int width, int height, std::string& error) {
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  if (!t->MakeSurface(error)) return nullptr;
  return t;
}

RenderTarget::~RenderTarget() {
  // Textures go before their renderer, the renderer before its surface or window.
  frame_.reset();
  renderer_.reset();
}

void RenderTarget::FitDrawnSize(int maxWidth, int maxHeight) {
  drawScale_ = 1;
  if (maxWidth > 0 && width_ > maxWidth) drawScale_ = static_cast<float>(maxWidth) / static_cast<float>(width_);
  if (maxHeight > 0 && height_ > maxHeight)
    drawScale_ = std::min(drawScale_, static_cast<float>(maxHeight) / static_cast<float>(height_));
  const auto side = [&](int output, int most) {
    const int drawn = std::max(1, static_cast<int>(std::lround(static_cast<float>(output) * drawScale_)));
    return most > 0 ? std::min(drawn, most) : drawn;
  };
  drawnWidth_ = side(width_, maxWidth);
  drawnHeight_ = side(height_, maxHeight);
}

bool RenderTarget::MakeSurface(std::string& error) {
  renderer_.reset();
  FitDrawnSize(kMaxSoftwareSide, kMaxSoftwareSide);
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, drawnWidth_, drawnHeight_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) {
    error = std::string("cannot create the offscreen surface: ") + SDL_GetError();
    return false;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) {
    error = std::string("cannot create the software renderer: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool RenderTarget::MakeFrameTexture(std::string& error) {
  frame_.reset();
  width_ = std::max(1, width_);
  height_ = std::max(1, height_);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) info = {};
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    FitDrawnSize(kMaxSoftwareSide, kMaxSoftwareSide);
  } else {
    FitDrawnSize(info.max_texture_width, info.max_texture_height);
  }
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 drawnWidth_, drawnHeight_));
  if (!frame_) {
    error = std::string("cannot create the frame texture: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool RenderTarget::Resize(int width, int height, std::string& error) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return true;
  width_ = width;
  height_ = height;
  return window_ ? MakeFrameTexture(error) : MakeSurface(error);
}

void RenderTarget::WindowPixelSize(int& width, int& height) const {
  width = width_;
  height = height_;
  if (window_) SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
}

Vec2 RenderTarget::PointsToPixels(float x, float y) const {
  if (!window_) return {x, y};
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  WindowPixelSize(pw, ph);
  if (ww <= 0 || wh <= 0) return {x, y};
  return {x * static_cast<float>(pw) / static_cast<float>(ww), y * static_cast<float>(ph) / static_cast<float>(wh)};
}

void RenderTarget::BeginFrame(Color clear) {
  if (frame_) SDL_SetRenderTarget(renderer_.get(), frame_.get());
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), byte(clear.r), byte(clear.g), byte(clear.b), 255);
  SDL_RenderClear(renderer_.get());
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

void RenderTarget::EndFrame() {
  if (!frame_) {
    SDL_RenderPresent(renderer_.get());  // flushes the software renderer into the surface
    return;
  }
  Present();
}

void RenderTarget::Present() {
  if (!frame_) return;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

FrameImage RenderTarget::Read() const {
  std::vector<uint32_t> pixels(static_cast<size_t>(drawnWidth_) * static_cast<size_t>(drawnHeight_));
  if (frame_) {
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
    const int rc =
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), drawnWidth_ * 4);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (rc != 0) return {};
  } else {
    const auto* src = static_cast<const uint8_t*>(surface_->pixels);
    for (int y = 0; y < drawnHeight_; ++y)
      std::memcpy(pixels.data() + static_cast<ptrdiff_t>(y) * drawnWidth_,
                  src + static_cast<ptrdiff_t>(y) * surface_->pitch, static_cast<size_t>(drawnWidth_) * 4);
  }
  if (drawnWidth_ == width_ && drawnHeight_ == height_) return FrameImage(width_, height_, std::move(pixels));
  return ScaledToOutput(std::move(pixels));
}

FrameImage RenderTarget::ScaledToOutput(std::vector<uint32_t> drawn) const {
  SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(drawn.data(), drawnWidth_, drawnHeight_, 32, drawnWidth_ * 4,
                                                     SDL_PIXELFORMAT_ARGB8888));
  std::vector<uint32_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  SurfacePtr to(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32, width_ * 4,
                                                   SDL_PIXELFORMAT_ARGB8888));
  if (!from || !to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0) return {};
  return FrameImage(width_, height_, std::move(pixels));
}

}  // namespace qm

#include "engine/sdl/render_target.h"

#include <algorithm>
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

bool RenderTarget::MakeSurface(std::string& error) {
  renderer_.reset();
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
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
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 std::max(1, width_), std::max(1, height_)));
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
  std::vector<uint32_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  if (frame_) {
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
    const int rc = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (rc != 0) return {};
  } else {
    const auto* src = static_cast<const uint8_t*>(surface_->pixels);
    for (int y = 0; y < height_; ++y)
      std::memcpy(pixels.data() + static_cast<ptrdiff_t>(y) * width_, src + static_cast<ptrdiff_t>(y) * surface_->pitch,
                  static_cast<size_t>(width_) * 4);
  }
  return FrameImage(width_, height_, std::move(pixels));
}

}  // namespace qm

#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/sdl/frame_image.h"
#include "engine/sdl/sdl_handles.h"

namespace qm {

// Where frames are drawn: a resizable window, or (offscreen) a memory surface drawn by SDL's
// software renderer. The last frame drawn is kept either way, so it can be captured at any time
// and shown again when the window is uncovered: the window draws into a frame texture that is
// copied to the screen.
//
// SDL's software renderer crashes on geometry much wider than about 4900 pixels, so it draws
// into at most kMaxSoftwareSide pixels a side and the frame is scaled up to the output; a GPU
// renderer draws into at most its largest texture.
class RenderTarget {
 public:
  static constexpr int kMaxSoftwareSide = 4096;

  static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, int width, int height,
                                                  std::string& error);
  static std::unique_ptr<RenderTarget> OpenOffscreen(int width, int height, std::string& error);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_.get(); }
  // nullptr offscreen.
  SDL_Window* window() const { return window_.get(); }
  bool offscreen() const { return !window_; }
  // Output size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Drawn pixels per output pixel: 1, or less when the output is larger than can be drawn.
  float DrawScale() const { return drawScale_; }

  // Follows a new output size; false with `error` set when it cannot. Offscreen this makes a new
  // surface and renderer, so textures made on the old renderer must be gone first.
  bool Resize(int width, int height, std::string& error);
  // The window's own size in pixels (differs from its size in points on high-density screens).
  void WindowPixelSize(int& width, int& height) const;
  // Window points (mouse coordinates) to output pixels.
  Vec2 PointsToPixels(float x, float y) const;

  void BeginFrame(Color clear);
  void EndFrame();
  // Shows the kept frame again (the window was uncovered).
  void Present();
  FrameImage Read() const;

 private:
  RenderTarget() = default;
  // The drawn size for the output size, within what the renderer can draw.
  void FitDrawnSize(int maxWidth, int maxHeight);
  bool MakeFrameTexture(std::string& error);
  bool MakeSurface(std::string& error);
  // The drawn pixels, as large as the output.
  FrameImage ScaledToOutput(std::vector<uint32_t> drawn) const;

  WindowPtr window_;
  SurfacePtr surface_;  // offscreen
  RendererPtr renderer_;
  TexturePtr frame_;    // window
  int width_ = 0;
  int height_ = 0;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
  float drawScale_ = 1;
};

}  // namespace qm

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
class RenderTarget {
 public:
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
  bool MakeFrameTexture(std::string& error);
  bool MakeSurface(std::string& error);

  WindowPtr window_;
  SurfacePtr surface_;  // offscreen
  RendererPtr renderer_;
  TexturePtr frame_;    // window
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qm

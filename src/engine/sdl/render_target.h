#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/sdl/frame_image.h"
#include "engine/sdl/sdl_handles.h"

namespace qm {

// Where frames are drawn: a resizable window, or (offscreen) a memory surface drawn by SDL's
// software renderer. The last frame drawn is kept either way, so it can be captured at any time,
// shown again when the window is uncovered, and drawn over only where it changed.
//
// A window draws in one of two ways. Software: SDL's software renderer straight into the
// window's surface, and only the changed rectangles go to the screen. GL: SDL's accelerated
// renderer into a frame texture that is copied to the screen. Where GL is itself a software
// rasteriser (no GPU), the software way costs far less, so that is the default there.
class RenderTarget {
 public:
  enum class Backend { Auto, Software, Gl };
  // The "renderer" setting: "auto", "software" or "gl"; false for anything else.
  static constexpr const char* kSetting = "renderer";
  static bool ParseBackend(std::string_view text, Backend& out);

  // The window opens at `place` (SDL_WINDOWPOS_CENTERED allowed): placed later, it would wait
  // for the desktop to move it.
  [[nodiscard]] static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, const SDL_Rect& place,
                                                                Backend backend, std::string& error);
  [[nodiscard]] static std::unique_ptr<RenderTarget> OpenOffscreen(int width, int height, std::string& error);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
  // nullptr offscreen.
  [[nodiscard]] SDL_Window* window() const { return window_.get(); }
  [[nodiscard]] bool offscreen() const { return !window_; }
  // Drawing in software into a surface (offscreen or the window's): a new size makes a new
  // renderer, so textures made on the old one must be gone first.
  [[nodiscard]] bool software() const { return !frame_; }
  // The kept frame GL draws into; nullptr drawing in software.
  [[nodiscard]] SDL_Texture* frame() const { return frame_.get(); }
  // Output size in pixels.
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  // Follows a new output size; false with `error` set when it cannot.
  [[nodiscard]] bool Resize(int width, int height, std::string& error);
  // The window's own size in pixels (differs from its size in points on high-density screens).
  void WindowPixelSize(int& width, int& height) const;
  // Window points (mouse coordinates) to output pixels.
  [[nodiscard]] Vec2 PointsToPixels(float x, float y) const;

  // Drawing goes to the kept frame from here.
  void BeginFrame();
  // Shows the frame; only `rects` changed since the last one.
  void EndFrame(const SDL_Rect* rects, int count);
  // Shows the kept frame again (the window was uncovered).
  void Present();
  [[nodiscard]] FrameImage Read() const;

 private:
  RenderTarget() = default;
  [[nodiscard]] bool OpenGl(Backend backend, std::string& error);
  [[nodiscard]] bool MakeFrameTexture(std::string& error);
  [[nodiscard]] bool MakeSurface(std::string& error);
  [[nodiscard]] bool MakeWindowSurfaceRenderer(std::string& error);

  WindowPtr window_;
  SurfacePtr surface_;  // offscreen
  RendererPtr renderer_;
  TexturePtr frame_;  // window drawn by GL
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qm

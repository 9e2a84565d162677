/*
 * Sets up what frames are drawn into and brings them to the screen, in one of three ways: GL with
 * a frame texture, a software renderer on the window's own surface, or one on an offscreen
 * surface. Whether window_ and frame_ are set tells the later methods which way is in use. Drawing
 * goes between BeginFrame and EndFrame; Present shows the kept frame again and Read copies it out.
 * Resize replaces the texture or surface, so the next frame has to be drawn whole.
 */
#include "engine/sdl/render_target.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace qm {
namespace {

constexpr unsigned kGlRendererName = 0x1F01;  // GL_RENDERER
using GlGetString = const unsigned char* (*)(unsigned);

// No GPU render node: whatever GL there is, it rasterises on the CPU.
bool NoGpu() {
  if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && std::strcmp(forced, "0") != 0) return true;
  std::error_code ec;
  // One entry such as renderD128 is enough for a GPU. A missing or unreadable directory sets `ec`,
  // which ends the loop and counts as none.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return false;
  return true;
}

// The GL renderer's own name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty when
// the renderer is not GL.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters also accepts SDL's "opengles" and "opengles2" renderers.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
  // glGetString answers for the current GL context, so the renderer has to exist before this is
  // asked.
  auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRendererName) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool SoftwareRasteriser(const std::string& glName) {
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
    if (glName.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

// An unknown word returns false and leaves `out` as it was.
bool RenderTarget::ParseBackend(std::string_view text, Backend& out) {
  if (text == "auto")
    out = Backend::Auto;
  else if (text == "software")
    out = Backend::Software;
  else if (text == "gl")
    out = Backend::Gl;
  else
    return false;
  return true;
}

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, const SDL_Rect& place, Backend backend,
                                                       std::string& error) {
  // Only Auto is turned away from GL here; an explicit Gl is still tried without a GPU.
  if (backend == Backend::Auto && NoGpu()) backend = Backend::Software;
  // Made once, ready for GL when GL may draw: SDL would otherwise make the window again.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (backend != Backend::Software) flags |= SDL_WINDOW_OPENGL;
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->window_.reset(SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags));
  if (!t->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // When GL fails, even if asked for by name, the same window goes on with the software renderer.
  // OpenGl may have filled `error` by then, so it counts only when nullptr is returned.
  if (backend != Backend::Software && t->OpenGl(backend, error)) return t;
  if (!t->MakeWindowSurfaceRenderer(error)) return nullptr;
  Log::Info("window: drawn by the software renderer");
  return t;
}

// On false no renderer is left on the window: SDL does not allow a window's surface to be used
// together with a renderer made for that window.
bool RenderTarget::OpenGl(Backend backend, std::string& error) {
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) {
    Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() + ")");
    return false;
  }
  const std::string glName = GlRendererName(renderer_.get());
  if (backend == Backend::Auto && SoftwareRasteriser(glName)) {
    Log::Info("window: GL is a software rasteriser (" + glName + "); the software renderer costs less");
    renderer_.reset();
    return false;
  }
  // The size comes first, since MakeFrameTexture reads it from these fields.
  WindowPixelSize(width_, height_);
  if (!MakeFrameTexture(error)) {
    renderer_.reset();
    return false;
  }
  Log::Info("window: drawn by GL" + (glName.empty() ? std::string() : " (" + glName + ")"));
  return true;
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
  // The old renderer draws into the old surface, so it goes before that surface is replaced.
  renderer_.reset();
  // Without alpha, as a window's surface is: frames are opaque, and SDL's quick blend (which
  // lets an opaque frame's alpha drift below full) then draws the same pixels as in a window.
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888));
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

bool RenderTarget::MakeWindowSurfaceRenderer(std::string& error) {
  renderer_.reset();
  // The window owns its surface; a new size gives a new one. SDL would put the surface in a GL
  // texture by default: that is the GL cost again, so the system's own image transfer is used.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface) renderer_.reset(SDL_CreateSoftwareRenderer(surface));
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  // Taken from the surface itself, so after a resize the size may differ from the one asked for.
  width_ = surface->w;
  height_ = surface->h;
  return true;
}

bool RenderTarget::MakeFrameTexture(std::string& error) {
  // SDL refuses a texture with a zero side, hence at least 1 by 1. The new texture starts with
  // undefined contents.
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 std::max(1, width_), std::max(1, height_)));
  if (!frame_) {
    error = std::string("cannot create the frame texture: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool RenderTarget::Resize(int width, int height, std::string& error) {
  // A side of zero becomes 1: 0 by 300 is handled as 1 by 300.
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return true;
  // Stored before the rebuild because MakeSurface and MakeFrameTexture take the new size from
  // here.
  width_ = width;
  height_ = height;
  if (!window_) return MakeSurface(error);
  return frame_ ? MakeFrameTexture(error) : MakeWindowSurfaceRenderer(error);
}

void RenderTarget::WindowPixelSize(int& width, int& height) const {
  // The size in use is the whole answer offscreen, where there is no window to ask.
  width = width_;
  height = height_;
  if (!window_) return;
  if (frame_ || !renderer_)
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  else
    SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
}

// Scales by the window's pixels per point: at 800 points and 1600 pixels across, x = 100 gives
// 200. A window reporting a zero side would divide by zero, so the point then comes back unscaled.
Vec2 RenderTarget::PointsToPixels(float x, float y) const {
  if (!window_) return {x, y};
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  WindowPixelSize(pw, ph);
  if (ww <= 0 || wh <= 0) return {x, y};
  return {x * static_cast<float>(pw) / static_cast<float>(ww), y * static_cast<float>(ph) / static_cast<float>(wh)};
}

// Also called in mid-frame, to return to the frame after drawing into a layer's texture. Without a
// frame texture the renderer's default target is already the surface.
void RenderTarget::BeginFrame() {
  if (frame_) SDL_SetRenderTarget(renderer_.get(), frame_.get());
}

// The rectangles matter only for a window surface; with GL the whole frame texture is copied to
// the window each time.
void RenderTarget::EndFrame(const SDL_Rect* rects, int count) {
  if (frame_) {
    Present();
    return;
  }
  SDL_RenderPresent(renderer_.get());  // flushes the software renderer into the surface
  if (window_ && count > 0) SDL_UpdateWindowSurfaceRects(window_.get(), rects, count);
}

void RenderTarget::Present() {
  if (!window_) return;
  if (!frame_) {
    SDL_UpdateWindowSurface(window_.get());
    return;
  }
  // The frame texture cannot be copied while it is itself the target. The window stays the target
  // afterwards, so BeginFrame must come before any further drawing.
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

FrameImage RenderTarget::Read() const {
  std::vector<uint32_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  if (frame_) {
    // SDL reads from the current target, so the frame texture is selected first; the window is
    // selected again before the result is checked, on failure too.
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
    const int rc = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (rc != 0) return {};
    return FrameImage(width_, height_, std::move(pixels));
  }
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_.get()) : surface_.get();
  // The window may have a surface of another size by now; converting width_ by height_ pixels from
  // a smaller one would read past its end.
  if (!surface || surface->w != width_ || surface->h != height_) return {};
  // A surface without alpha shows opaque.
  if (SDL_ConvertPixels(width_, height_, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4) != 0)
    return {};
  // Sets the top byte to full alpha and keeps the colour: 0x00204060 becomes 0xFF204060.
  if (surface->format->Amask == 0)
    for (uint32_t& p : pixels) p |= 0xFF000000u;
  return FrameImage(width_, height_, std::move(pixels));
}

}  // namespace qm

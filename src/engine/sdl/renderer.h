#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/sdl/draw_list.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/frame_composer.h"
#include "engine/sdl/frame_image.h"
#include "engine/sdl/render_target.h"
#include "engine/sdl/scene_lister.h"

namespace qm {

class Scene;

// Draws the scene's view tree onto a render target: each frame the scene is first listed (its
// drawings' triangles, textures and clips; SceneLister), then composed over the frame on screen
// where the two lists differ (FrameComposer). While it lives, its fonts measure text for
// TextMetrics.
class Renderer {
 public:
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
  [[nodiscard]] int BatchCount() const { return composer_.BatchCount(); }
  // How many leading drawings the backdrop layer holds now.
  [[nodiscard]] size_t BackdropCount() const { return composer_.BackdropCount(); }
  // Pixels the drawing keeps besides the output, in output-sized buffers: the backdrop, the
  // composed shapes, the tinted copies.
  [[nodiscard]] double KeptBuffers() const;
  // Tinted copies made so far.
  [[nodiscard]] int64_t CopiesMade() const { return lister_->copies().made(); }
  // How many large shapes are kept composed.
  [[nodiscard]] size_t CompositeCount() const { return composer_.CompositeCount(); }
  [[nodiscard]] FrameImage Read() const { return target_->Read(); }

 private:
  // Lists the scene, finds what changed and draws that; true when anything was drawn.
  bool Draw(const Scene& scene, bool all);
  float MeasureText(std::string_view utf8, float fontSize, bool bold);

  std::unique_ptr<RenderTarget> target_;
  FontLibrary fonts_;
  std::unique_ptr<SceneLister> lister_;
  FrameComposer composer_;
  DrawList list_;   // this frame's
  DrawList shown_;  // the frame on screen
  bool drawnOnce_ = false;
  bool settling_ = false;  // the last listed frame drew changes without copies
  int64_t drawCount_ = 0;
};

}  // namespace qm

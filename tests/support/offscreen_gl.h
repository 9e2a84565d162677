#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/engine.h"

namespace qm {

// Each way the game draws: SDL's software renderer, and GL into a frame texture.
enum class DrawTarget { Software, Gl };
// A parameterised test's name for each.
std::string DrawTargetName(const ::testing::TestParamInfo<DrawTarget>& target);

// While one lives, an engine made with Choose opens a real window on SDL's display-less video
// driver, drawn by GL through EGL: Mesa's software GL where there is no GPU or display.
class OffscreenGl {
 public:
  OffscreenGl();
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  // Such a window, its frames at the fixed 1/60 s of an offscreen engine.
  static void Choose(Engine::Options& options);
  // False when SDL fell back to software drawing (its log says why).
  static bool Drawing(Engine& engine);
  // Mesa keeps what it allocates in its libraries' own data, and SDL unloads them with the
  // window: a leak check at the end would count all of it lost. What is loaded now stays
  // loaded; called before the window goes, after all GL has loaded.
  static void KeepLibrariesLoaded();
};

}  // namespace qm

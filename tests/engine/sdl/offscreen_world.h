#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdl/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/view.h"

namespace qm::test {

// A real engine drawing offscreen at 540 x 960 pixels (a 1080 x 1920 layout), stepped by hand.
class OffscreenWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Options options;
    options.offscreen = true;
    options.fast = true;
    Open(options);
  }
  void Open(const Engine::Options& options) {
    std::string error;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    engine = Engine::Create(options, error);
    ASSERT_TRUE(engine) << error;
  }
  void TearDown() override { engine.reset(); }

  View& root() { return engine->scene().Root(); }
  // A view centred at `position` (layout units from the canvas centre, y up).
  View& AddView(View& parent, const std::string& name, Vec2 position, Vec2 size) {
    View& v = parent.AddChild(name);
    v.SetAnchoredPosition(position);
    v.SetSizeDelta(size);
    return v;
  }
  Image& AddImage(View& v, Image::Shape shape, Color color) {
    Image& img = v.AddComponent<Image>();
    img.SetShape(shape);
    img.SetColor(color);
    return img;
  }
  // Layout point to window pixel.
  Vec2 Px(Vec2 layout) { return engine->scene().RootToScreen(layout); }
  FrameImage::Rgba PixelAt(const FrameImage& f, Vec2 px) {
    return f.Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }
  FrameImage Draw() {
    engine->Frame();
    return engine->LastFrame();
  }

  std::unique_ptr<Engine> engine;
};

constexpr FrameImage::Rgba kBlack{0, 0, 0, 255};

}  // namespace qm::test

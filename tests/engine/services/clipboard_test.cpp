/*
 * Runs the engine offscreen and checks that GetText returns exactly what SetText was given, UTF-8
 * bytes and the empty text included.
 */
#include "engine/sdl/sdl_clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdl/engine.h"

namespace qm {
namespace {

TEST(SdlClipboard, WithoutADisplayTheTextIsKeptForTheRun) {
  std::string error;
  Engine::Options options;
  options.offscreen = true;
  std::unique_ptr<Engine> engine = Engine::Create(options, error);
  ASSERT_TRUE(engine) << error;
  SdlClipboard clipboard;
  // Constructing the clipboard is enough to make it the one that Main() returns.
  EXPECT_EQ(Clipboard::Main(), &clipboard);
  EXPECT_EQ(clipboard.GetText(), "");
  EXPECT_TRUE(clipboard.SetText("order 2025-3-5 \xC3\xA7"));
  EXPECT_EQ(clipboard.GetText(), "order 2025-3-5 \xC3\xA7");
  EXPECT_TRUE(clipboard.SetText(""));
  EXPECT_EQ(clipboard.GetText(), "");
}

}  // namespace
}  // namespace qm

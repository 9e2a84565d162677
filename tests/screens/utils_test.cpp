/*
 * Covers the small helpers for time, writable paths and the share picture. Paths follow the data
 * directory held in Settings, so each test that uses them points that key at its own temporary
 * folder. The picture also needs a screen capture object: with one, the answer comes after the
 * next frame; without one, it comes at once as a failure.
 */
#include "screens/utils.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/engine_screen_capture.h"
#include "engine/services/settings.h"
#include "screens/panel_world.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

TEST(UtilsTest, SecondsSinceTheEpochAreWholeAndTruncated) {
  EXPECT_EQ(utils::UnixSeconds(system_clock::time_point{seconds{1609459200}}), 1609459200);  // 2021-01-01
  // 999 ms past the second still gives the same second, so the value is cut off, not rounded.
  EXPECT_EQ(utils::UnixSeconds(system_clock::time_point{std::chrono::milliseconds{1609459200999}}), 1609459200);
  const auto now = utils::CurrentSeconds();
  const auto expected = std::chrono::duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(now, expected, 1);
}

TEST(UtilsTest, TheWritablePathIsUnderTheDataDirectory) {
  TempFolder data;
  Settings settings;
  settings.Set(Settings::kDataDirKey, data.path().string());
  // An empty name stands for the CacheData folder, while any other is appended to the data
  // directory as it is.
  EXPECT_EQ(utils::GetWritablePath(""), data.path().string() + "/CacheData");
  EXPECT_EQ(utils::GetWritablePath("/x"), data.path().string() + "/x");
  EXPECT_EQ(utils::ShareImagePath(), data.path().string() + "/CacheData/share.png");
}

TEST(UtilsTest, TheShareImageIsTheDrawnFrameAndReplacesTheLastOne) {
  TempFolder data;
  Settings settings;
  // The folder does not exist yet, so saving the picture has to create the directories on the way.
  settings.Set(Settings::kDataDirKey, (data.path() / "not-yet").string());
  test::PanelWorld w;
  EngineScreenCapture capture(w.world().engine());

  int written = 0;
  utils::CaptureShareImage([&](bool ok) { written += ok ? 1 : 0; });
  EXPECT_EQ(written, 0) << "never from inside the request";
  w.Frames(1);
  ASSERT_EQ(written, 1);
  const std::string path = utils::ShareImagePath();
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  SDL_FreeSurface(png);
  EXPECT_TRUE(test::LogHas("screenshot: written to " + path));

  // An older picture is replaced, not kept beside the new one.
  { std::ofstream(path, std::ios::trunc) << "old"; }
  // An empty callback is allowed: the picture is still written, and nobody is told.
  utils::CaptureShareImage({});
  w.Frames(1);
  // The text "old" is 3 bytes long, so a larger file proves that it was overwritten; the count of
  // one entry shows that no second file was left beside it.
  EXPECT_GT(fs::file_size(path), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator{}), 1);
}

TEST(UtilsTest, WithoutACaptureTheShareImageFailsWithALogLine) {
  TempFolder data;
  Settings settings;
  settings.Set(Settings::kDataDirKey, data.path().string());
  // Starts as true so that false can only come from the callback, which here has run before the
  // call returns.
  bool answer = true;
  utils::CaptureShareImage([&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(test::LogHas("screenshot: no screen capture"));
  EXPECT_FALSE(fs::exists(utils::ShareImagePath()));
}

}  // namespace
}  // namespace qm

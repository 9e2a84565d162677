#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/game_scenes.h"
#include "app/scene_registry.h"
#include "engine/sdl/audio_output.h"
#include "engine/services/house_ads.h"
#include "engine/services/settings.h"
#include "monetize/function_define.h"
#include "screens/init_script.h"
#include "screens/sound/audio_system.h"
#include "screens/ui_manager.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm::test {

// The program's scenes offscreen, past the loading panel and the ads consent question: the
// Game scene with its panels as the program shows them. Two worlds on one data folder, one
// after the other, are two starts of the program.
class SceneWorld {
 public:
  explicit SceneWorld(const std::string& dataDir = {}) {
    InitScript::Reset();
    if (dataDir.empty()) ownData_ = std::make_unique<TempFolder>();
    GameHarness::Options options;
    options.buildGame = false;
    options.dataDir = dataDir.empty() ? ownData_->path().string() : dataDir;
    // A build with a shop server (one nothing answers on: these worlds talk to none), its files in
    // the data folder; a test's own settings are kept.
    Settings* settings = Settings::Main();
    if (!settings) {
      settings_ = std::make_unique<Settings>();
      settings = settings_.get();
      settings->Set(Settings::kDataDirKey, options.dataDir);
    }
    if (!settings->Has(FunctionDefine::kServerRootKey))
      settings->Set(FunctionDefine::kServerRootKey, "http://127.0.0.1:9");
    harness_ = std::make_unique<GameHarness>(options);
    registry_ = std::make_unique<SceneRegistry>(harness_->engine());
    scenes_ = std::make_unique<GameScenes>(*registry_, GameSession::Options{});
    scenes_->Start();
    harness_->StepFrames(4);
    // The bot and the board helpers play the Game scene's board.
    if (GameSession* session = scenes_->session()) harness_->UseSession(*session);
    // Asked at the first start only.
    const std::string decline = std::string(SceneRegistry::kKeptName) + "/Ads/" + HouseAds::kDeclinePath;
    if (Shown(decline)) harness_->Press(decline);
    harness_->StepFrames(30);  // the menu's show animation
  }
  ~SceneWorld() {
    scenes_.reset();
    registry_.reset();
    harness_.reset();
    audio_.reset();
    UIManager::SetSeedSequence(std::nullopt);
    InitScript::Reset();
  }

  GameHarness& h() { return *harness_; }
  UIManager& ui() { return *UIManager::selfInstance; }
  View& root() { return harness_->scene().Root(); }
  // Whether the view at `path` from the canvas root is shown.
  bool Shown(const std::string& path) {
    const View* v = root().Find(path);
    return v && v->ActiveInHierarchy();
  }
  // Click players made so far and not yet finished.
  static size_t Clicks() {
    size_t n = 0;
    for (const View* player : AudioSystem::instance.sfxs) n += player->Name() == "btn" ? 1 : 0;
    return n;
  }

 private:
  std::unique_ptr<TempFolder> ownData_;
  // Silent sound: the clips load and every effect gets its player, without a device.
  std::unique_ptr<AudioOutput> audio_ = std::make_unique<AudioOutput>(false);
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<GameHarness> harness_;
  std::unique_ptr<SceneRegistry> registry_;
  std::unique_ptr<GameScenes> scenes_;
};

}  // namespace qm::test

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/game_session.h"
#include "app/scene_registry.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/services/ad_service.h"
#include "engine/services/house_ads.h"
#include "engine/services/settings.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "screens/game_panel.h"
#include "screens/sound/audio_system.h"
#include "screens/ui_manager.h"
#include "support/game_harness.h"

namespace qm::test {

// The program's own scenes offscreen, made as the program makes them, past the ads question:
// the Game scene on its menu. StartGame goes on to the game screen as a player does.
class FlowWorld {
 public:
  struct Options {
    int32_t guideStep = 4;
    int32_t tips = 0;
    int width = 540;
    int height = 960;
    uint32_t seed = 7;
    bool gl = false;  // GameHarness::Options::gl
    // Empty: a folder of the harness's own.
    std::string dataDir;
  };

  FlowWorld() : FlowWorld(Options{}) {}
  explicit FlowWorld(const Options& options) : h(HarnessOptions(options)) {
    h.StepFrames(4);
    // A test's own advertising service asks nothing.
    h.Press(std::string(SceneRegistry::kKeptName) + "/Ads/" + HouseAds::kDeclinePath);
    h.StepFrames(30);
  }

  UIManager& ui() const { return *UIManager::selfInstance; }
  GamePanel& gamePanel() const { return *ui().gamePanel; }
  Game& game() const { return *Game::main; }
  View& root() { return h.scene().Root(); }
  // Whether the view at `path` from the canvas root is shown.
  bool Shown(const std::string& path) {
    const View* v = root().Find(path);
    return v && v->ActiveInHierarchy();
  }
  // Frames until `done` holds, at most `frames` of them; whether it held.
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) h.StepFrames(1);
    return done();
  }
  // The menu's start, then frames until the game screen is up and its board at rest.
  bool StartGame() {
    if (!h.Press("MenuPanel/Start")) return false;
    return StepUntil([&] { return Shown("GamePanel") && Game::main && Resting(); }, 240);
  }
  // Ends the running game as the board does when no move is left: every cell its own level,
  // then the end check; frames until the board has stopped (the farewell pulse is over).
  bool EndGame() {
    Game& g = game();
    for (int x = 0; x < g.cellSizeX; ++x)
      for (int y = 0; y < g.cellSizeY; ++y) g.dots[x][y]->UpdateNumLevel(x * g.cellSizeY + y);
    g.CheckEnd();
    return StepUntil([&] { return g.status == PLAYSTATUS::STOP; }, 240);
  }
  // Effect players of `clip` still playing.
  static size_t Playing(const std::string& clip) {
    size_t n = 0;
    for (const View* v : AudioSystem::instance.sfxs) n += v->Name() == clip ? 1 : 0;
    return n;
  }
  // The board takes touches, nothing is on its way.
  bool Resting() const {
    const Game& g = *Game::main;
    if (g.holdTouchTim > 0 || g.IsInvoking("GuideFill")) return false;
    for (const auto& column : g.dots)
      for (const Dot* d : column)
        if (!d || d->waitTim > 0 || d->view().LocalPosition() != g.CellPosition(d->mPos)) return false;
    return !g.dots.empty();
  }

  GameHarness h;

 private:
  static GameHarness::Options HarnessOptions(const Options& o) {
    GameHarness::Options options;
    options.scenes = true;
    // A build with a shop server (one nothing answers on: these worlds talk to none).
    options.configure = [](Settings& settings) { settings.Set(FunctionDefine::kServerRootKey, "http://127.0.0.1:9"); };
    options.guideStep = o.guideStep;
    options.tips = o.tips;
    options.width = o.width;
    options.height = o.height;
    options.seed = o.seed;
    options.dataDir = o.dataDir;
    options.gl = o.gl;
    return options;
  }
};

// An advertising service with nothing to show but what a test asks for: ready at once, no
// banner, consent already given, full-screen ads never loaded, and a rewarded video only while
// `rewarded` is set. A shown video ends when the test calls FinishVideo.
class QuietAds final : public AdService {
 public:
  bool rewarded = false;
  int videosShown = 0;
  int interstitialsAsked = 0;

  void FinishVideo(bool watched) {
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(watched);
  }
  bool VideoPlaying() const { return static_cast<bool>(done_); }

  void Initialize(std::function<void()> done) override {
    if (done) done();
  }
  bool IsInitialized() const override { return true; }
  bool ShowBanner() override { return false; }
  void HideBanner() override {}
  bool IsBannerShown() const override { return false; }
  float BannerHeight() const override { return 0; }
  AdConsent Consent() const override { return AdConsent::Accepted; }
  void ShowConsentPrompt(std::function<void(AdConsent)> done) override {
    if (done) done(AdConsent::Accepted);
  }
  void LoadInterstitial() override {}
  bool IsInterstitialReady() const override { return false; }
  bool ShowInterstitial() override {
    ++interstitialsAsked;
    return false;
  }
  void LoadAppOpen() override {}
  bool IsAppOpenReady() const override { return false; }
  bool ShowAppOpen() override { return false; }
  void LoadRewardedVideo() override {}
  bool IsRewardedVideoAvailable() const override { return rewarded; }
  bool ShowRewardedVideo(std::function<void(bool watched)> done) override {
    if (!rewarded || done_) return false;
    ++videosShown;
    done_ = std::move(done);
    return true;
  }

 private:
  std::function<void(bool)> done_;
};

}  // namespace qm::test

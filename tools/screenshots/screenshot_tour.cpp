/*
 * Drives the game by replayed button presses and saves the last frame as a PNG at chosen points.
 * Frames, Seconds and Press queue one action and run the replay to its end before returning, so
 * each line of a scene method acts on the result of the line before. The scene methods depend on
 * their order: English leaves a game running, Themes goes to the menu and starts another, GameEnd
 * finishes that one, and Language begins and ends at the menu. A failure clears ok_ but the tour
 * goes on.
 */
#include "screenshot_tour.h"

#include <iostream>

#include "app/replay/replay_action.h"
#include "app/replay/replay_runner.h"
#include "app/scene_registry.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "engine/services/house_ads.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/game_panel.h"
#include "screens/text/language.h"
#include "screens/ui_manager.h"

namespace qm {
namespace {

// Long enough for a panel's show animation and a pop-up's grow-and-settle.
constexpr int64_t kSettle = 40;

std::string AdsPath(const std::string& part) { return std::string(SceneRegistry::kKeptName) + "/Ads/" + part; }

}  // namespace

ScreenshotTour::ScreenshotTour(Engine& engine, ReplayRunner& replay, std::string folder)
    : engine_(engine), replay_(replay), folder_(std::move(folder)) {}

void ScreenshotTour::Frames(int64_t n) {
  replay_.Add(ReplayAction::Wait(n));
  replay_.RunToEnd();
}

void ScreenshotTour::Seconds(double seconds) {
  replay_.Add(ReplayAction::WaitSeconds(seconds));
  replay_.RunToEnd();
}

void ScreenshotTour::Press(const std::string& path) {
  // The runner's failure count is cumulative, so comparing it before and after tells whether this
  // press failed, whatever failed earlier.
  const int64_t failed = replay_.failures();
  replay_.Add(ReplayAction::PressButton(path));
  replay_.RunToEnd();
  if (replay_.failures() != failed) {
    std::cerr << "quillomar-screenshots: no button to press at " << path << '\n';
    ok_ = false;
  }
  Frames(kSettle);
}

// An overlay that is absent or inactive is skipped without a press, so an ad that did not come up
// is not counted as a failure.
void ScreenshotTour::Dismiss(const std::string& part, const char* closePath) {
  const View* ad = engine_.scene().Root().Find(AdsPath(part));
  if (ad && ad->ActiveInHierarchy()) Press(AdsPath(closePath));
}

// Runs no frames itself: the caller must have let animations settle. Written paths go to stdout
// and errors to stderr.
void ScreenshotTour::Shot(const std::string& name) {
  const std::string path = folder_ + "/" + name + ".png";
  std::string error;
  if (!engine_.LastFrame().SavePng(path, error)) {
    std::cerr << "quillomar-screenshots: cannot write " << path << ": " << error << '\n';
    ok_ = false;
    return;
  }
  std::cout << path << '\n';
}

bool ScreenshotTour::Run() {
  Frames(4);  // the loading panel, then the game's scene
  Dismiss("Consent", HouseAds::kDeclinePath);
  English();
  Themes();
  GameEnd();
  // Starts at 1 because English has already covered item 0.
  for (int i = 1; i < kLanguageCount; ++i) Language(i);
  return ok_;
}

void ScreenshotTour::English() {
  Shot("menu");
  Press("MenuPanel/Card/Shop");
  Shot("menu-shop");
  Press("MenuPanel/Shop/Card/Close");
  Press("MenuPanel/Card/Setting");
  Shot("settings");
  Press("SettingPanel/Card/Lang");
  Shot("settings-languages");
  Press("Dropdown List/Items/Item 0");
  Press("SettingPanel/Card/Close");
  Press("MenuPanel/Start");
  Seconds(1);
  Shot("game");
  Press("GamePanel/Top/Pause");
  Shot("pause");
  Press("PausePanel/Card/Resume");
  Press("TopPanel/Video/Reward");
  Seconds(6);  // the rewarded video's countdown
  Shot("reward");
  Press("RewardPopup/Card/Ok");
}

void ScreenshotTour::Themes() {
  Press("GamePanel/Top/Pause");
  Press("PausePanel/Card/Menu");
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  const BkgPanel& bkg = *UIManager::selfInstance->bkgPanel;
  // The press comes before the picture, so names are offset by one: with 3 themes they use sprites
  // 1, 2, 0. This relies on starting at theme 0 and on each press advancing by one.
  for (int32_t i = 0; i < bkg.themeCount; ++i) {
    Press("TopPanel/ThemeParent/Theme");
    // A second so the snow has fallen a little.
    Seconds(1);
    Shot("menu-theme-" + bkg.themeSprite[static_cast<size_t>((i + 1) % bkg.themeCount)].name);
  }
  // GameEnd needs a game in progress.
  Press("MenuPanel/Start");
  Seconds(1);
}

void ScreenshotTour::GameEnd() {
  UIManager::selfInstance->gamePanel->GameFinish();
  Seconds(1);  // the picture of the board, then the interstitial
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  Frames(kSettle);
  Shot("revive");
  Press("RevivePanel/Card/Close");
  Seconds(1);
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  Shot("result");
  Press("PassPanel/Rate");
  Shot("rating");
  Press("RatePanel/Popup/Card/Close");
  Press("PassPanel/Menu");
}

// The index picks both the code for the file names and the dropdown row, so kLanguageCodes must
// keep the order of the list.
void ScreenshotTour::Language(int index) {
  const std::string code(kLanguageCodes[static_cast<size_t>(index)]);
  Press("MenuPanel/Card/Setting");
  Press("SettingPanel/Card/Lang");
  Press("Dropdown List/Items/Item " + std::to_string(index));
  Press("SettingPanel/Card/LangApply");
  Shot("settings-" + code);
  Press("SettingPanel/Card/Close");
  Press("MenuPanel/Start");
  Seconds(1);
  Shot("game-" + code);
  Press("GamePanel/Top/Pause");
  Press("PausePanel/Card/Menu");
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
}

}  // namespace qm

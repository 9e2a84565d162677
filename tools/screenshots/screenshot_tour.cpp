/*
 * Walks the game by queueing replay actions and saves the engine's last frame as a PNG at chosen
 * moments. Waits, presses and drags each run the replay to its end before returning, so the steps
 * below happen strictly in the order written. The sections depend on where the one before stops:
 * English() ends in a running game, Themes() starts and ends in one, GameEnd() goes back to the
 * menu, and Language() starts and ends there. A failed press or picture clears ok_, but the walk
 * goes on, and Run() returns the flag at the end.
 */
#include "screenshot_tour.h"

#include <iostream>

#include "app/replay/replay_action.h"
#include "app/replay/replay_runner.h"
#include "app/scene_registry.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "engine/services/house_ads.h"
#include "engine/ui/view.h"
#include "monetize/purchaser.h"
#include "screens/bkg_panel.h"
#include "screens/game_panel.h"
#include "screens/text/language.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"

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

// The replay's failure count accumulates, so it is compared with its value before the press; an
// earlier failure is not blamed on this path. The wait at the end lets the panel that was opened
// or closed come to rest before the next step.
void ScreenshotTour::Press(const std::string& path) {
  const int64_t failed = replay_.failures();
  replay_.Add(ReplayAction::PressButton(path));
  replay_.RunToEnd();
  if (replay_.failures() != failed) {
    std::cerr << "quillomar-screenshots: no button to press at " << path << '\n';
    ok_ = false;
  }
  Frames(kSettle);
}

// An ad that is missing or inactive is passed over, whereas a plain Press would count its missing
// button as a failure. Both arguments are relative to the Ads node.
void ScreenshotTour::Dismiss(const std::string& part, const char* closePath) {
  const View* ad = engine_.scene().Root().Find(AdsPath(part));
  if (ad && ad->ActiveInHierarchy()) Press(AdsPath(closePath));
}

// Saves the frame already drawn and runs none itself, so the caller must have waited long enough
// for the screen to look right.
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
  GameEnd("");
  // Index 0 is left out: English() already picked Item 0 of the same list.
  for (int i = 1; i < kLanguageCount; ++i) Language(i);
  return ok_;
}

// Unlike Press, this adds no settling time, which lets the caller photograph dots still moving.
void ScreenshotTour::Drag(const std::vector<std::array<int32_t, 2>>& cells) {
  std::vector<ReplayAction::Cell> path(cells.begin(), cells.end());
  replay_.Add(ReplayAction::Drag(std::move(path)));
  replay_.RunToEnd();
}

void ScreenshotTour::Tutorial(const std::string& suffix) {
  // The tour's scenes start with the guide done, so the step has to go back to 0 before the game
  // is started.
  GameUser::instance->guideStep = 0;
  Press("MenuPanel/Start");
  const Game& game = *Game::main;
  for (int step = 0; step < GameUser::kGuideDone; ++step) {
    // Pressed on the first dot and on its way along the chain.
    Seconds(Game::kGuidePressTime + 0.25);
    Shot("tutorial-" + std::to_string(step + 1) + suffix);
    std::vector<std::array<int32_t, 2>> cells;
    // The chain is read anew in each step and dragged in the guide's own order, with the dots'
    // positions turned into whole cells.
    for (const Dot* dot : game.guideDot)
      cells.push_back({static_cast<int32_t>(dot->mPos.x), static_cast<int32_t>(dot->mPos.y)});
    Drag(cells);
    Seconds(1.2);  // the next step comes up after a second
  }
  Seconds(1);
  // A merge in flight: the first pair of equal neighbours found.
  for (int32_t x = 0; x < game.cellSizeX; ++x) {
    for (int32_t y = 0; y < game.cellSizeY; ++y) {
      const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
      const Dot* dot = game.DotAt(cell);
      const Dot* up = game.DotAt(game.Neighbour(cell, 0));
      // Neighbour 0 is the cell above, y + 1. Equal dots at (2,3) and (2,4) give the drag (2,4),
      // (2,3); if (2,5) matches too, it goes in front as the start.
      if (!dot || !up || up->numberLevel != dot->numberLevel) continue;
      const Dot* upper = game.DotAt(game.Neighbour(game.Neighbour(cell, 0), 0));
      std::vector<std::array<int32_t, 2>> cells{{x, y + 1}, {x, y}};
      // Three in a column when there are: more dots in the air.
      if (upper && upper->numberLevel == dot->numberLevel) cells.insert(cells.begin(), {x, y + 2});
      Drag(cells);
      Frames(4);
      Shot("merge" + suffix);
      // The break leaves only the inner loop; moving x to the limit ends the outer one too, so one
      // merge is made at most.
      x = game.cellSizeX;
      break;
    }
  }
  Seconds(1);
  Press("GamePanel/Top/Pause");
  Press("PausePanel/Card/Menu");
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
}

void ScreenshotTour::CardForm(const std::string& suffix) {
  // Called directly, not through a shop button, so the settling that Press would add is done by
  // hand.
  Purchaser::instance->MakeBuyProduct(1);
  Frames(kSettle);
  Press(std::string(SceneRegistry::kKeptName) + "/DepositInfoUI/No_Main/Info/Channels/credit_card");
  Shot("card-form" + suffix);
  // Closed in reverse order of opening: the card form first, then the channel list it was opened
  // from.
  Press(std::string(SceneRegistry::kKeptName) + "/CreditCardUI/No_Main/_OnClose_");
  Press(std::string(SceneRegistry::kKeptName) + "/DepositInfoUI/No_Main/OnClose");
}

void ScreenshotTour::English() {
  Tutorial("");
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
  Press("GamePanel/Top/Pause");
  Press("PausePanel/Card/Menu");
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  CardForm("");
  // Leaves a game running, because Themes() begins by pressing Pause.
  Press("MenuPanel/Start");
  Seconds(1);
}

void ScreenshotTour::Themes() {
  Press("GamePanel/Top/Pause");
  Press("PausePanel/Card/Menu");
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  const BkgPanel& bkg = *UIManager::selfInstance->bkgPanel;
  for (int32_t i = 0; i < bkg.themeCount; ++i) {
    Press("TopPanel/ThemeParent/Theme");
    // A second so the snow has fallen a little.
    Seconds(1);
    // Each press is taken to move one theme on from theme 0. With three themes the pictures are
    // named after themes 1, 2 and 0, and the last press returns to the starting theme.
    Shot("menu-theme-" + bkg.themeSprite[static_cast<size_t>((i + 1) % bkg.themeCount)].name);
  }
  Press("MenuPanel/Start");
  Seconds(1);
}

void ScreenshotTour::GameEnd(const std::string& suffix) {
  UIManager::selfInstance->gamePanel->GameFinish();
  Seconds(1);  // the picture of the board, then the interstitial
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  // Dismiss waits only when it closes something, so this gives the revive panel its time in either
  // case.
  Frames(kSettle);
  Shot("revive" + suffix);
  Press("RevivePanel/Card/Close");
  // With a suffix only the revive picture is wanted: the result panel is left at once, with an
  // interstitial possible before and after it.
  if (!suffix.empty()) {
    Seconds(1);
    Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
    Press("PassPanel/Menu");
    Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
    return;
  }
  Seconds(1);
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
  Shot("result");
  Press("PassPanel/Rate");
  Shot("rating");
  Press("RatePanel/Popup/Card/Close");
  Press("PassPanel/Menu");
}

void ScreenshotTour::Language(int index) {
  const std::string code(kLanguageCodes[static_cast<size_t>(index)]);
  Press("MenuPanel/Card/Setting");
  Press("SettingPanel/Card/Lang");
  Press("Dropdown List/Items/Item " + std::to_string(index));
  Press("SettingPanel/Card/LangApply");
  Shot("settings-" + code);
  Press("SettingPanel/Card/Close");
  // One CJK language gets the tutorial, the revive offer and the card form too.
  if (code == "zh-Hans") {
    // Tutorial() and CardForm() both start and end on the menu, but GameEnd() needs a running
    // game, hence the Start before it. It returns to the menu, where the steps below begin.
    Tutorial("-" + code);
    CardForm("-" + code);
    Press("MenuPanel/Start");
    Seconds(1);
    GameEnd("-" + code);
  }
  Press("MenuPanel/Start");
  Seconds(1);
  Shot("game-" + code);
  Press("GamePanel/Top/Pause");
  Press("PausePanel/Card/Menu");
  Dismiss("Interstitial", HouseAds::kInterstitialClosePath);
}

}  // namespace qm

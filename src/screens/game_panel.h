#pragma once

#include <cstdint>

#include "board/game_screen_link.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/routine_handle.h"
#include "screens/base_panel.h"
#include "screens/score_clock.h"
#include "screens/tip_bar.h"

namespace qm {

class GuideHand;
class Label;
class ScoreGain;
class View;

// The in-game screen: holds the board and everything around it (the scores, the play time, the
// tip buttons with the remove tip's cancel, the tip indicator, the tutorial hand and text, the
// pause button and the shop view a tip opens when its stock is empty). Showing it starts or
// continues the game the player record holds; it counts the shown score toward the board's,
// keeps the unfinished game when the program goes to the background, and at the end of a game
// takes the "share.png" picture and leaves for the result screen, through the revive offer
// when a rewarded video could pay for one. The score and play time are its ScoreClock's, the
// tip buttons its TipBar's.
class GamePanel : public BasePanel, public GameScreenLink {
 public:
  static constexpr float kCaptureDelay = 0.1f;
  static constexpr float kCaptureWait = 0.5f;
  static constexpr const char* kInvokeAds = "InvokeAds";

  // Links itself as the board's GameScreenLink.
  GamePanel();

  // What the layout gives the screen to drive.
  struct Views {
    ScoreClock::Views score;
    TipBar::Views tips;
    View* gameGo = nullptr;
    View* guideHand = nullptr;
    GuideHand* guideLook = nullptr;
    ScoreGain* mergeGain = nullptr;
    View* bottomRect = nullptr;
    View* iapPannel = nullptr;
    Label* txtGuide = nullptr;
    // The tutorial step's line of words under its sum.
    Label* txtGuideTip = nullptr;
  };

  void SetViews(const Views& views);
  [[nodiscard]] const ScoreClock& clock() const { return clock_; }
  [[nodiscard]] View* board() const { return views_.gameGo; }

  // Starts or continues the game the player record holds.
  void UpdateLevel();
  void AddScore(int64_t addNum) { clock_.Add(addNum); }
  void FinishRemove() { UpdateTipStatus1(); }
  // The remove tip is armed: only its cancel button shows.
  void UpdateTipStatus2();

  // Controls of the screen.
  void OnPause();
  void OnLight();
  void OnRemove();
  void OnUndo();
  void OnCancel();
  // The close of the shop view.
  void HideIapPanel();
  // The shop view closes without a sound: a purchase was made or a payment screen took over.
  void CloseShop();

  // From the pause panel.
  void OnResume();
  void OnRestart();
  void OnClose();
  // From the revive offer.
  void ToPassPanel();
  void GameRevive();

  // Keeps the unfinished game unless it has ended: for the background.
  void SaveUnfinishedGame();
  // Closing the program: a game still on is kept for the next start; a game that has ended (its
  // farewell, the revive offer) counts as the offer declined: the best is raised and the game
  // cleared, as the result would.
  void SaveOnClose();

  // GameScreenLink
  void UpdateGuideHand(bool isShow, Vec2 newPos) override;
  void PressGuideHand(float press) override;
  void ShowMergeGain(Vec2 at, int64_t gain) override;
  void GameFinish() override;
  void DelayNgs(float delay) override;
  void UpdateTipStatus1() override;
  [[nodiscard]] int64_t TargetScore() const override { return clock_.Target(); }
  void SetTargetScore(int64_t score) override { clock_.SetTarget(score); }
  [[nodiscard]] float EmptyTouchTime() const override { return tips_.EmptyTouchTime(); }
  void SetEmptyTouchTime(float seconds) override { tips_.SetEmptyTouchTime(seconds); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnBackKeyEvent() { OnPause(); }
  void OpenShop();
  // The revive offer, once a game, while a rewarded video is to be had; false when not made.
  bool OfferRevive();
  // The deferred advertisement hook; nothing is shown from it.
  void InvokeAds() {}
  Routine GoToPassPanel();
  // The sum and the line of the tutorial step on the board.
  void ShowGuideWords();

  Views views_;
  ScoreClock clock_;
  TipBar tips_;
  RoutineHandle passRun_;
  bool reviveOffered_ = false;
  // From the board's GameFinish until a revive or the next game.
  bool finished_ = false;
  int32_t guideWordsStep_ = -1;
};

}  // namespace qm

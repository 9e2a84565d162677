#pragma once

#include <cstdint>
#include <string>

#include "board/game_screen_link.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/routine_handle.h"
#include "screens/base_panel.h"
#include "screens/glyph_sprite.h"
#include "state/last_game_source.h"

namespace qm {

class GuideHand;
class Image;
class Label;
class ScoreGain;
class View;

// The in-game screen: holds the board and everything around it (the scores, the play time, the
// tip buttons with the remove tip's cancel, the tip indicator, the tutorial hand and text, the
// pause button and the shop view a tip opens when its stock is empty). Showing it starts or
// continues the game the player record holds; it counts the shown score toward the board's,
// keeps the unfinished game when the program goes to the background, and at the end of a game
// takes the "share.png" picture and leaves for the result screen, through the revive offer
// when a rewarded video could pay for one.
class GamePanel : public BasePanel, public GameScreenLink, public LastGameSource {
 public:
  // Seconds without a touch, with a rewarded video ready, before the tip indicator calls.
  static constexpr float kAttentionSeconds = 15;
  static constexpr float kVideoCheckSeconds = 5;
  // Share of the remaining score difference the counter covers each frame.
  static constexpr double kCounterStep = 0.2;
  static constexpr float kCaptureDelay = 0.1f;
  static constexpr float kCaptureWait = 0.5f;
  static constexpr const char* kInvokeAds = "InvokeAds";

  // Links itself as the board's GameScreenLink.
  GamePanel();

  Label* labTipCount = nullptr;
  Image* tipStatus0 = nullptr;
  Image* tipStatus1 = nullptr;
  Image* tipImg = nullptr;
  View* lightGo = nullptr;
  View* removeGo = nullptr;
  View* undoGo = nullptr;
  Image* undoImg = nullptr;
  GlyphSprite undoEnable;
  GlyphSprite undoDisable;
  View* cancelGo = nullptr;
  View* guideHand = nullptr;
  GuideHand* guideLook = nullptr;
  ScoreGain* mergeGain = nullptr;
  View* bottomRect = nullptr;
  View* gameGo = nullptr;
  View* iapPannel = nullptr;
  Label* labNow = nullptr;
  Label* txtBestScore = nullptr;
  Label* labCostTim = nullptr;
  Label* txtGuide = nullptr;
  // The tutorial step's line of words under its sum.
  Label* txtGuideTip = nullptr;
  float costTim = 0;
  int64_t nowScore = 0;
  int64_t targetScore = 0;
  float emptyTouchTime = 0;
  bool isVideoCache = false;
  float videoCheckTime = 0;

  // mm:ss of whole seconds: the minutes with two digits below ten minutes (01:05, 12:34,
  // 100:00).
  static std::string TimeText(int64_t seconds);
  // One step of the score counter from `now` toward `target`.
  static int64_t CounterStep(int64_t now, int64_t target);

  // Starts or continues the game the player record holds.
  void UpdateLevel();
  void AddScore(int64_t addNum) { targetScore += addNum; }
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
  [[nodiscard]] int64_t TargetScore() const override { return targetScore; }
  void SetTargetScore(int64_t score) override { targetScore = score; }
  [[nodiscard]] float EmptyTouchTime() const override { return emptyTouchTime; }
  void SetEmptyTouchTime(float seconds) override { emptyTouchTime = seconds; }

  // LastGameSource
  [[nodiscard]] bool IsGameScreenShown() const override;
  [[nodiscard]] bool HasBoard() const override;
  [[nodiscard]] float PlayTime() const override { return costTim; }
  [[nodiscard]] int32_t Columns() const override;
  [[nodiscard]] int32_t Rows() const override;
  [[nodiscard]] int32_t LevelAt(int32_t x, int32_t y) const override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void OnBackKeyEvent() { OnPause(); }
  void OpenShop();
  void ShowUndoPicture();
  void StepTipCooldown(float dt);
  void StepScoreCounter();
  // The revive offer, once a game, while a rewarded video is to be had; false when not made.
  bool OfferRevive();
  // The deferred advertisement hook; nothing is shown from it.
  void InvokeAds() {}
  Routine GoToPassPanel();
  // The sum and the line of the tutorial step on the board.
  void ShowGuideWords();

  RoutineHandle passRun_;
  bool reviveOffered_ = false;
  // From the board's GameFinish until a revive or the next game.
  bool finished_ = false;
  int32_t guideWordsStep_ = -1;
};

}  // namespace qm

/*
 * Carries a game from the showing of the screen to its result, between the board (Game::main), the
 * player record and the neighbouring panels. Showing the screen starts the board and then loads
 * the clock from the record; Update moves time and tips on while the board runs. Two flags steer
 * the end: isEnd holds back the tip buttons and the pause, and finished_ tells a game that is over
 * from one merely paused. GameFinish starts a routine that ends in the revive offer or the result
 * panel.
 */
#include "screens/game_panel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "board/dot.h"
#include "board/game.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/ad_service.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/guide_hand.h"
#include "screens/key_board_listener.h"
#include "screens/pass_panel.h"
#include "screens/pause_panel.h"
#include "screens/revive_panel.h"
#include "screens/score_gain.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"
#include "screens/top_panel.h"
#include "screens/ui_manager.h"
#include "screens/utils.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"

namespace qm {
namespace {

void SetShown(View* v, bool shown) {
  if (v) v->SetActive(shown);
}

void SetShown(const Label* label, bool shown) {
  if (label) label->view().SetActive(shown);
}

void SetText(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

bool CanUndo() { return Game::main && Game::main->undoDotList.has_value(); }

void SwitchThemeBtn() {
  if (UIManager* ui = UIManager::selfInstance; ui && ui->topPanel) ui->topPanel->SwitchThemeBtn(true);
}

void PlayClick() { AudioSystem::PlayOneShotEffect(Res::SFX_BTN); }

}  // namespace

GamePanel::GamePanel() { GameScreenLink::Link(this); }

void GamePanel::SetViews(const Views& views) {
  views_ = views;
  clock_.SetViews(views.score);
  tips_.SetViews(views.tips);
}

void GamePanel::OnEnable() {
  SetShown(views_.txtGuide, true);
  BasePanel::OnEnable();
  SetShown(views_.gameGo, true);
  UpdateLevel();
  if (View* bottom = views_.bottomRect; bottom && Game::main) {
    const View& board = Game::main->view();
    // The bar's centre goes half its height under the board's lower edge: a board at y 100 and 600
    // high with a bar 200 high gives 100 - 300 - 100 = -300.
    bottom->SetAnchoredPosition(
        {bottom->AnchoredPosition().x, board.AnchoredPosition().y - board.Size().y / 2 - bottom->Size().y / 2});
  }
  SwitchThemeBtn();
  UpdateTipStatus1();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Add(this, &GamePanel::OnBackKeyEvent);
}

void GamePanel::OnDisable() {
  BasePanel::OnDisable();
  SetShown(views_.gameGo, false);
  // Pairs with the Add in OnEnable, so a hidden screen does not answer the back key with a pause.
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Remove(this, &GamePanel::OnBackKeyEvent);
}

void GamePanel::UpdateLevel() {
  // Tutorial views are hidden before GameInit, so a guide the board shows from there stays
  // visible.
  SetShown(views_.guideHand, false);
  SetShown(views_.txtGuide, false);
  clock_.ShowScore(true);
  // The board first: it drops a saved game that does not fit it, and then the score and time
  // are a new game's.
  if (Game::main)
    Game::main->GameInit();
  else
    Log::Error("game screen: no board to start");
  const GameUser* user = GameUser::instance;
  clock_.Begin(user ? user->lastRecord : 0, user ? user->bestRecord : 0, user ? user->lastTime : 0);
  Log::Info("game screen: a game is on at score " + std::to_string(clock_.Target()) + " after " +
            ScoreClock::TimeText(static_cast<int64_t>(clock_.PlayTime())) + " of play");
  // Cleared here and not in GameRevive: a revived game that ends again gets no second offer.
  reviveOffered_ = false;
  finished_ = false;
  // Shown again, the tutorial's words follow the language the settings may have changed.
  guideWordsStep_ = -1;
}

void GamePanel::Update() {
  const Game* game = Game::main;
  // The play clock runs while the player can play: not while the window has no focus.
  const Scene* scene = Scene::Main();
  if (game && game->status == PLAYSTATUS::RUN && (!scene || scene->hasFocus())) {
    const float dt = Clock::DeltaTime();
    clock_.Tick(dt);
    tips_.Step(dt, CanUndo());
  }
  const GameUser* user = GameUser::instance;
  // Outside the check above, so the shown score still catches up while the game is paused or over.
  clock_.StepCounter(user ? user->bestRecord : 0);
}

void GamePanel::OpenShop() {
  SetShown(views_.iapPannel, true);
  // The bracketed name is what log readers have always searched for.
  Log::Info("game screen: no tips of this kind left, the shop opens [Open Shop Pannel]");
}

// The tutorial lays out its own dots: a tip there would break its steps, so the tips wait for
// the tutorial to end.
void GamePanel::OnLight() {
  Game* game = Game::main;
  RewardScriptableObject* stock = RewardScriptableObject::instance;
  if (isEnd || !game || game->isGuide || !stock) return;
  const int n = stock->tipLightCount();
  // The click comes after the guards, so an ignored press stays silent.
  PlayClick();
  if (n < 1) {
    OpenShop();
    return;
  }
  game->TipLight();
  // The light tip is paid for at once, a stock of 3 becoming 2, and then the bar is redrawn.
  stock->SetTipLightCount(stock->tipLightCount() - 1);
  UpdateTipStatus1();
}

void GamePanel::OnRemove() {
  Game* game = Game::main;
  const RewardScriptableObject* stock = RewardScriptableObject::instance;
  if (isEnd || !game || game->isGuide || !stock) return;
  const int n = stock->tipRemoveCount();
  PlayClick();
  if (n < 1) {
    OpenShop();
    return;
  }
  // The board takes the tip when the dot is gone.
  game->TipRemove();
  // The bar stays on its cancel button until FinishRemove or OnCancel brings the tips back.
  UpdateTipStatus2();
}

void GamePanel::OnUndo() {
  Game* game = Game::main;
  const RewardScriptableObject* stock = RewardScriptableObject::instance;
  // With no move to take back the press is ignored, before the stock is looked at, so the shop
  // does not open for it.
  if (isEnd || !game || game->isGuide || !stock || !game->undoDotList) return;
  const int n = stock->tipUndoCount();
  PlayClick();
  if (n < 1) {
    OpenShop();
    return;
  }
  game->TipUndo();
}

void GamePanel::OnCancel() {
  if (isEnd) return;
  PlayClick();
  // Disarms the remove tip; no stock is given back, as OnRemove took none.
  if (Game::main) Game::main->ClearTipStatus();
  UpdateTipStatus1();
}

void GamePanel::HideIapPanel() {
  if (isEnd) return;
  PlayClick();
  CloseShop();
}

void GamePanel::CloseShop() { SetShown(views_.iapPannel, false); }

void GamePanel::UpdateTipStatus1() { tips_.ShowTips(CanUndo()); }

void GamePanel::UpdateTipStatus2() { tips_.ShowCancel(); }

void GamePanel::OnPause() {
  // The game has no move left: its end comes next, never a pause over it.
  if (isEnd || (Game::main && Game::main->IsFinishing())) return;
  // Also stops a second back key from pausing again; OnResume, OnRestart and the revive clear it.
  isEnd = true;
  PlayClick();
  if (GameUser::instance) GameUser::instance->SaveLastGameData();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->pausePanel)
    ui->pausePanel->view().SetActive(true);
  else
    Log::Error("game screen: no pause panel to show");
  if (Game::main) Game::main->status = PLAYSTATUS::STOP;
}

void GamePanel::OnResume() {
  isEnd = false;
  SwitchThemeBtn();
  if (Game::main) Game::main->status = PLAYSTATUS::RUN;
}

void GamePanel::OnRestart() {
  isEnd = false;
  if (GameUser* user = GameUser::instance) {
    // The saved game must go before UpdateLevel, which would otherwise load its score and time
    // again.
    user->ClearLastGameData();
    GameUser::Save();
  }
  UpdateLevel();
}

void GamePanel::OnClose() {
  isEnd = true;
  view().SetActive(false);
}

void GamePanel::GameFinish() {
  isEnd = true;
  finished_ = true;
  // A repeated call replaces the running routine, so the screen does not leave twice.
  passRun_.Stop();
  passRun_ = StartRoutine(GoToPassPanel());
}

Routine GamePanel::GoToPassPanel() {
  co_await WaitSeconds(kCaptureDelay);
  utils::CaptureShareImage(nullptr);
  // The picture is taken at the end of this frame.
  co_await WaitSeconds(kCaptureWait);
  // Reached about 0.6 seconds after the end. If the offer is made, the routine stops here and the
  // revive panel continues through GameRevive or ToPassPanel.
  if (!OfferRevive()) ToPassPanel();
}

bool GamePanel::OfferRevive() {
  UIManager* ui = UIManager::selfInstance;
  const AdService* ads = AdService::Main();
  if (reviveOffered_ || !ui || !ui->revivePanel || !ads || !ads->IsRewardedVideoAvailable()) return false;
  // Set once the offer is really made: an end without a video ready does not use it up.
  reviveOffered_ = true;
  ui->revivePanel->view().SetActive(true);
  return true;
}

void GamePanel::ToPassPanel() {
  if (AdService* ads = AdService::Main()) ads->ShowInterstitial();
  // finished_ stays set until the next UpdateLevel, so closing the program from here on still
  // counts the game as ended.
  isEnd = false;
  if (UIManager* ui = UIManager::selfInstance; ui && ui->passPanel)
    NextPanel(*ui->passPanel);
  else
    Log::Error("game screen: no result panel to go to");
}

void GamePanel::GameRevive() {
  isEnd = false;
  finished_ = false;
  if (Game::main) Game::main->Revive();
}

void GamePanel::DelayNgs(float delay) {
  // Cancelling first leaves one pending call, timed from the latest request.
  CancelInvoke(kInvokeAds);
  Invoke(kInvokeAds, delay, [this] { InvokeAds(); });
}

void GamePanel::UpdateGuideHand(bool isShow, Vec2 newPos) {
  SetShown(views_.guideHand, isShow);
  SetShown(views_.txtGuide, isShow);
  SetShown(views_.txtGuideTip, isShow);
  // The score gives way to the tutorial's words and returns when they are hidden.
  clock_.ShowScore(!isShow);
  if (views_.guideHand) views_.guideHand->SetLocalPosition(newPos);
  if (isShow) ShowGuideWords();
}

void GamePanel::ShowGuideWords() {
  const Game* game = Game::main;
  const GameUser* user = GameUser::instance;
  if (!game || !user || game->guideDot.empty()) return;
  // Keeps the step a valid index into kLines; a finished tutorial falls back to the last line.
  const int32_t step = std::clamp(user->guideStep, 0, GameUser::kGuideDone - 1);
  // The board may call this repeatedly as the hand moves; the words are built once per step, from
  // the dots in guideDot at that moment.
  if (step == guideWordsStep_) return;
  guideWordsStep_ = step;
  // "2 + 2 + 4 = 8"; a sum between two numbers gives the lower one, and says so with an arrow.
  std::string sum;
  int64_t total = 0;
  for (const Dot* dot : game->guideDot) {
    sum += (sum.empty() ? "" : " + ") + std::to_string(dot->number);
    total += dot->number;
  }
  // bit_floor gives the highest power of two not above the sum: 2 + 2 + 4 makes 8 and shows "=",
  // while 2 + 4 + 4 is 10, makes 8 and shows the arrow.
  const auto made = static_cast<int64_t>(std::bit_floor(static_cast<uint64_t>(total)));
  SetText(views_.txtGuide, sum + (made == total ? " = " : " → ") + std::to_string(made));
  // From the first dot to the last: a run of (0, 200) is upright, (200, 0) is across, and an exact
  // diagonal counts as across.
  const Vec2 run = game->guideDot.back()->view().LocalPosition() - game->guideDot.front()->view().LocalPosition();
  if (views_.guideLook) views_.guideLook->LeanFor(std::fabs(run.y) > std::fabs(run.x));
  constexpr std::array<WordIDs, GameUser::kGuideDone> kLines = {WordIDs::Guide_step0, WordIDs::Guide_step1,
                                                                WordIDs::Guide_step2, WordIDs::Guide_step3};
  SetText(views_.txtGuideTip, Localization::GetText(kLines[static_cast<size_t>(step)]));
}

void GamePanel::PressGuideHand(float press) {
  if (views_.guideLook) views_.guideLook->Press(press);
}

void GamePanel::ShowMergeGain(Vec2 at, int64_t gain) {
  if (views_.mergeGain) views_.mergeGain->Play(at, gain);
}

void GamePanel::SaveUnfinishedGame() {
  GameUser* user = GameUser::instance;
  // OnPause saves before it sets STOP, so a paused game is already kept.
  if (!user || !Game::main || Game::main->status == PLAYSTATUS::STOP) return;
  user->SaveLastGameData();
  Log::Info("game screen: the unfinished game is kept with its score [SUMMIT SCRORE TO LB " +
            std::to_string(user->lastRecord) + "]");
}

void GamePanel::SaveOnClose() {
  // IsFinishing covers the time when no move is left but GameFinish has not come yet.
  const bool ended = finished_ || (Game::main && Game::main->IsFinishing());
  if (!ended) {
    SaveUnfinishedGame();
    return;
  }
  GameUser* user = GameUser::instance;
  if (!user) return;
  // Compares the target and not the shown number, which may still be counting up: a target of 500
  // over a best of 400 stores 500.
  if (clock_.Target() > user->bestRecord) user->bestRecord = clock_.Target();
  user->ClearLastGameData();
  GameUser::Save();
  Log::Info("game screen: closed after the end of the game; its score is kept as a result and the game is over");
}

void GamePanel::OnApplicationPause(bool paused) {
  // Coming back needs nothing, as saving leaves the running game in place.
  if (paused) SaveUnfinishedGame();
}

}  // namespace qm

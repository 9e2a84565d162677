#include "screens/game_panel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "board/dot.h"
#include "board/game.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/ad_service.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "screens/guide_hand.h"
#include "screens/key_board_listener.h"
#include "screens/number_format.h"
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

void SetShown(const Image* image, bool shown) {
  if (image) image->view().SetActive(shown);
}

void SetText(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void UpdateCount() {
  if (Base::_instance) Base::_instance->UpdateCount();
}

void SwitchThemeBtn() {
  if (UIManager* ui = UIManager::selfInstance; ui && ui->topPanel) ui->topPanel->SwitchThemeBtn(true);
}

// A player without a best score yet sees 0, not the record's -1 for "none".
std::string BestText(int64_t best) { return NumberFormat::Plain(best < 0 ? 0 : best); }

void PlayClick() { AudioSystem::PlayOneShotEffect(Res::SFX_BTN); }

}  // namespace

std::string GamePanel::TimeText(int64_t seconds) {
  char text[48];
  const long long minutes = seconds / 60;
  const long long rest = seconds % 60;
  if (seconds < 600)
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, rest);
  return text;
}

int64_t GamePanel::CounterStep(int64_t now, int64_t target) {
  if (now == target) return now;
  const auto step = static_cast<int64_t>((static_cast<double>(target) - static_cast<double>(now)) * kCounterStep);
  return step > 1 || step < -1 ? now + step : target;
}

GamePanel::GamePanel() { GameScreenLink::Link(this); }

void GamePanel::Awake() { LastGameSource::current = this; }

void GamePanel::OnDestroy() {
  if (LastGameSource::current == this) LastGameSource::current = nullptr;
}

void GamePanel::OnEnable() {
  SetShown(txtGuide, true);
  SetShown(cancelGo, false);
  BasePanel::OnEnable();
  SetShown(gameGo, true);
  UpdateLevel();
  if (bottomRect && Game::main) {
    const View& board = Game::main->view();
    bottomRect->SetAnchoredPosition(
        {bottomRect->AnchoredPosition().x, board.AnchoredPosition().y - board.Size().y / 2 - bottomRect->Size().y / 2});
  }
  SwitchThemeBtn();
  UpdateTipStatus1();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Add(this, &GamePanel::OnBackKeyEvent);
  UpdateCount();
}

void GamePanel::OnDisable() {
  BasePanel::OnDisable();
  SetShown(gameGo, false);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Remove(this, &GamePanel::OnBackKeyEvent);
}

void GamePanel::UpdateLevel() {
  SetShown(guideHand, false);
  SetShown(txtGuide, false);
  SetShown(labNow, true);
  // The board first: it drops a saved game that does not fit it, and then the score and time
  // are a new game's.
  if (Game::main)
    Game::main->GameInit();
  else
    Log::Error("game screen: no board to start");
  const GameUser* user = GameUser::instance;
  nowScore = targetScore = user ? user->lastRecord : 0;
  SetText(labNow, NumberFormat::Grouped(targetScore));
  // A continued game above the stored best shows as the best, as the counter would show it.
  SetText(txtBestScore, BestText(std::max(user ? user->bestRecord : 0, targetScore)));
  costTim = user ? user->lastTime : 0;
  SetText(labCostTim, TimeText(static_cast<int64_t>(costTim)));
  Log::Info("game screen: a game is on at score " + std::to_string(targetScore) + " after " +
            TimeText(static_cast<int64_t>(costTim)) + " of play");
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
    costTim += dt;
    SetText(labCostTim, TimeText(static_cast<int64_t>(costTim)));
    // The shown clock changes at the next whole second of play.
    WakeWithin(std::floor(costTim) + 1 - costTim);
    videoCheckTime += dt;
    if (videoCheckTime >= kVideoCheckSeconds && !isVideoCache) {
      videoCheckTime = 0;
      if (Base::_instance && Base::_instance->IsRewardReady()) isVideoCache = true;
    }
    if (!isVideoCache) WakeWithin(kVideoCheckSeconds - videoCheckTime);
    StepTipCooldown(dt);
    ShowUndoPicture();
  }
  StepScoreCounter();
}

void GamePanel::StepTipCooldown(float dt) {
  const GameUser* user = GameUser::instance;
  const int64_t deadline = user ? user->lastTipTimeCount : 0;
  const int64_t now = utils::CurrentSeconds();
  if (deadline != 0 && deadline >= now) {
    SetText(labTipCount, TimeText(deadline - now));
    // The countdown follows the wall clock: it changes at its next whole second.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() %
        1000;
    WakeWithin(static_cast<float>(1000 - ms) / 1000.0f, true);
    SetShown(tipStatus0, false);
    SetShown(tipStatus1, false);
    return;
  }
  if (isVideoCache) {
    emptyTouchTime += dt;
    if (emptyTouchTime < kAttentionSeconds) WakeWithin(kAttentionSeconds - emptyTouchTime);
  }
  SetText(labTipCount, "");
  SetShown(tipStatus0, emptyTouchTime < kAttentionSeconds);
  SetShown(tipStatus1, emptyTouchTime >= kAttentionSeconds);
}

void GamePanel::StepScoreCounter() {
  if (nowScore == targetScore) return;
  WakeWithin(0);
  nowScore = CounterStep(nowScore, targetScore);
  SetText(labNow, NumberFormat::Grouped(nowScore));
  const GameUser* user = GameUser::instance;
  if (nowScore >= (user ? user->bestRecord : 0)) SetText(txtBestScore, NumberFormat::Plain(nowScore));
}

void GamePanel::ShowUndoPicture() {
  if (!undoImg) return;
  const bool canUndo = Game::main && Game::main->undoDotList.has_value();
  (canUndo ? undoEnable : undoDisable).ApplyTo(*undoImg);
}

void GamePanel::OpenShop() {
  SetShown(iapPannel, true);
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
  PlayClick();
  if (n < 1) {
    OpenShop();
    return;
  }
  game->TipLight();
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
  UpdateTipStatus2();
}

void GamePanel::OnUndo() {
  Game* game = Game::main;
  const RewardScriptableObject* stock = RewardScriptableObject::instance;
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
  if (Game::main) Game::main->ClearTipStatus();
  UpdateTipStatus1();
  UpdateCount();
}

void GamePanel::HideIapPanel() {
  if (isEnd) return;
  PlayClick();
  SetShown(iapPannel, false);
}

void GamePanel::UpdateTipStatus1() {
  SetShown(tipImg, false);
  SetShown(lightGo, true);
  SetShown(removeGo, true);
  SetShown(undoGo, true);
  SetShown(cancelGo, false);
  ShowUndoPicture();
  UpdateCount();
}

void GamePanel::UpdateTipStatus2() {
  SetShown(tipImg, false);
  SetShown(lightGo, false);
  SetShown(removeGo, false);
  SetShown(undoGo, false);
  SetShown(cancelGo, true);
  UpdateCount();
}

void GamePanel::OnPause() {
  // The game has no move left: its end comes next, never a pause over it.
  if (isEnd || (Game::main && Game::main->IsFinishing())) return;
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
  passRun_.Stop();
  passRun_ = StartRoutine(GoToPassPanel());
}

Routine GamePanel::GoToPassPanel() {
  co_await WaitSeconds(kCaptureDelay);
  utils::CaptureShareImage(nullptr);
  // The picture is taken at the end of this frame.
  co_await WaitSeconds(kCaptureWait);
  if (!OfferRevive()) ToPassPanel();
}

bool GamePanel::OfferRevive() {
  UIManager* ui = UIManager::selfInstance;
  const AdService* ads = AdService::Main();
  if (reviveOffered_ || !ui || !ui->revivePanel || !ads || !ads->IsRewardedVideoAvailable()) return false;
  reviveOffered_ = true;
  ui->revivePanel->view().SetActive(true);
  return true;
}

void GamePanel::ToPassPanel() {
  if (AdService* ads = AdService::Main()) ads->ShowInterstitial();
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
  CancelInvoke(kInvokeAds);
  Invoke(kInvokeAds, delay, [this] { InvokeAds(); });
}

void GamePanel::UpdateGuideHand(bool isShow, Vec2 newPos) {
  SetShown(guideHand, isShow);
  SetShown(txtGuide, isShow);
  SetShown(txtGuideTip, isShow);
  SetShown(labNow, !isShow);
  if (guideHand) guideHand->SetLocalPosition(newPos);
  if (isShow) ShowGuideWords();
}

void GamePanel::ShowGuideWords() {
  const Game* game = Game::main;
  const GameUser* user = GameUser::instance;
  if (!game || !user || game->guideDot.empty()) return;
  const int32_t step = std::clamp(user->guideStep, 0, GameUser::kGuideDone - 1);
  if (step == guideWordsStep_) return;
  guideWordsStep_ = step;
  // "2 + 2 + 4 = 8"; a sum between two numbers gives the lower one, and says so with an arrow.
  std::string sum;
  int64_t total = 0;
  for (const Dot* dot : game->guideDot) {
    sum += (sum.empty() ? "" : " + ") + std::to_string(dot->number);
    total += dot->number;
  }
  const auto made = static_cast<int64_t>(std::bit_floor(static_cast<uint64_t>(total)));
  SetText(txtGuide, sum + (made == total ? " = " : " → ") + std::to_string(made));
  const Vec2 run = game->guideDot.back()->view().LocalPosition() - game->guideDot.front()->view().LocalPosition();
  if (guideLook) guideLook->LeanFor(std::fabs(run.y) > std::fabs(run.x));
  constexpr std::array<WordIDs, GameUser::kGuideDone> kLines = {WordIDs::Guide_step0, WordIDs::Guide_step1,
                                                                WordIDs::Guide_step2, WordIDs::Guide_step3};
  SetText(txtGuideTip, Localization::GetText(kLines[static_cast<size_t>(step)]));
}

void GamePanel::PressGuideHand(float press) {
  if (guideLook) guideLook->Press(press);
}

void GamePanel::ShowMergeGain(Vec2 at, int64_t gain) {
  if (mergeGain) mergeGain->Play(at, gain);
}

void GamePanel::SaveUnfinishedGame() {
  GameUser* user = GameUser::instance;
  if (!user || !Game::main || Game::main->status == PLAYSTATUS::STOP) return;
  user->SaveLastGameData();
  Log::Info("game screen: the unfinished game is kept with its score [SUMMIT SCRORE TO LB " +
            std::to_string(user->lastRecord) + "]");
}

void GamePanel::SaveOnClose() {
  const bool ended = finished_ || (Game::main && Game::main->IsFinishing());
  if (!ended) {
    SaveUnfinishedGame();
    return;
  }
  GameUser* user = GameUser::instance;
  if (!user) return;
  if (targetScore > user->bestRecord) user->bestRecord = targetScore;
  user->ClearLastGameData();
  GameUser::Save();
  Log::Info("game screen: closed after the end of the game; its score is kept as a result and the game is over");
}

void GamePanel::OnApplicationPause(bool paused) {
  if (paused) SaveUnfinishedGame();
}

bool GamePanel::IsGameScreenShown() const { return view().ActiveInHierarchy(); }

bool GamePanel::HasBoard() const { return Game::main && !Game::main->dots.empty(); }

int32_t GamePanel::Columns() const { return Game::main ? Game::main->cellSizeX : 0; }

int32_t GamePanel::Rows() const { return Game::main ? Game::main->cellSizeY : 0; }

int32_t GamePanel::LevelAt(int32_t x, int32_t y) const {
  const Dot* dot = Game::main ? Game::main->DotAt({static_cast<float>(x), static_cast<float>(y)}) : nullptr;
  return dot ? dot->numberLevel : -1;
}

}  // namespace qm

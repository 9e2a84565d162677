#include "board/board_cursor.h"

#include <array>
#include <cmath>

#include "board/game.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// Upper directions first, so that a tie (straight left or right) goes up.
constexpr std::array<int, 6> kTieOrder = {0, 1, 5, 2, 4, 3};
constexpr float kTie = 1e-4f;

Vec2 DirectionVector(int k) {
  const std::array<int32_t, 2>& d = Game::CheckArrow[static_cast<size_t>(k)];
  // On the staggered grid a side neighbour lies half a row up or down: 30 degrees off level.
  if (d[0] == 0) return {0, static_cast<float>(d[1])};
  const bool upper = d[1] == 0;
  return {0.8660254f * static_cast<float>(d[0]), upper ? 0.5f : -0.5f};
}

}  // namespace

int BoardCursor::NearestDirection(Vec2 direction) {
  int best = kTieOrder[0];
  float bestDot = -2;
  for (int k : kTieOrder) {
    const Vec2 v = DirectionVector(k);
    const float dot = v.x * direction.x + v.y * direction.y;
    if (dot > bestDot + kTie) {
      bestDot = dot;
      best = k;
    }
  }
  return best;
}

void BoardCursor::Awake() { game_ = view().GetComponent<Game>(); }

void BoardCursor::OnEnable() {
  scene_ = Scene::Main();
  if (scene_) scene_->Navigator().AddTarget(this);
}

void BoardCursor::OnDisable() {
  if (scene_) scene_->Navigator().RemoveTarget(this);
  scene_ = nullptr;
  pressPending_ = false;
  keyChain_ = false;
  PlaceRing();
}

bool BoardCursor::OnTop() const {
  if (!scene_ || !view().ActiveInHierarchy()) return false;
  const Vec2 centre = (view().RectMin() + view().RectMax()) * 0.5f;
  const View* hit = scene_->HitTest(scene_->RootToScreen(view().ToRoot().Apply(centre)));
  for (const View* at = hit; at; at = at->Parent())
    if (at == &view()) return true;
  return hit == nullptr;
}

bool BoardCursor::TakesKeys() const {
  return game_ && game_->status == PLAYSTATUS::RUN && game_->cellSizeX > 0 && OnTop();
}

bool BoardCursor::Shown() const { return scene_ && scene_->KeyNavigation() && TakesKeys() && game_->IsOnBoard(cell); }

void BoardCursor::KeepOnBoard() {
  // Out of sight during the tutorial it waits on the dot the guide hand starts from.
  const bool guide = game_->isGuide && !game_->guideDot.empty();
  if (guide && (!Shown() || !game_->IsOnBoard(cell))) cell = game_->guideDot.front()->mPos;
  // A new board (or the first) starts the cursor in its middle.
  if (!game_->IsOnBoard(cell) && game_->cellSizeX > 0 && game_->cellSizeY > 0)
    cell = {std::floor(static_cast<float>(game_->cellSizeX) / 2), std::floor(static_cast<float>(game_->cellSizeY) / 2)};
}

void BoardCursor::OnMove(Vec2 direction) {
  if (!game_) return;
  KeepOnBoard();
  const Vec2 next = game_->Neighbour(cell, NearestDirection(direction));
  if (game_->IsOnBoard(next)) cell = next;
  PlaceRing();
}

void BoardCursor::OnPress() { pressPending_ = true; }

bool BoardCursor::OnBack() {
  if (!keyChain_ || !game_ || game_->linkLines.empty()) return false;
  keyChain_ = false;
  game_->CancelTouch();
  return true;
}

void BoardCursor::InvokeUpdate(float /*timDelta*/) {
  if (!game_) return;
  KeepOnBoard();
  const bool steering = scene_ && scene_->KeyNavigation();
  if (keyChain_ && game_->linkLines.empty()) keyChain_ = false;
  if (keyChain_ && !steering) {
    // The pointer took over: the key's chain goes before the finger's begins.
    keyChain_ = false;
    game_->CancelTouch();
  }
  if (!steering || game_->status != PLAYSTATUS::RUN) pressPending_ = false;
  if (pressPending_ && game_->TakesTouches()) {
    pressPending_ = false;
    Release();
  }
  // A held chain follows the cursor as a held finger follows the hand, every frame.
  if (keyChain_) game_->OnCursorTouched(TouchBaseType::TouchMove, game_->CellPosition(cell));
  PlaceRing();
}

void BoardCursor::Release() {
  const Vec2 p = game_->CellPosition(cell);
  if (game_->tipStatus == TIPSTATUS::REMOVE) {
    // The remove tip takes the dot as a tap would.
    game_->OnCursorTouched(TouchBaseType::TouchBegan, p);
    game_->OnCursorTouched(TouchBaseType::TouchFinished, p);
    return;
  }
  if (keyChain_) {
    keyChain_ = false;
    game_->OnCursorTouched(TouchBaseType::TouchMove, p);
    game_->OnCursorTouched(TouchBaseType::TouchFinished, p);
    return;
  }
  game_->OnCursorTouched(TouchBaseType::TouchBegan, p);
  keyChain_ = !game_->linkLines.empty();
}

void BoardCursor::PlaceRing() {
  if (!ring) return;
  const bool shown = Shown();
  if (ring->ActiveSelf() != shown) ring->SetActive(shown);
  if (!shown) return;
  ring->SetLocalPosition(game_->CellPosition(cell));
}

}  // namespace qm

/*
 * Runs the board of staggered hexagonal columns: it lays out the grid, fills it, turns touches
 * into chains of dots, merges them, and handles the tips, the tutorial and the end of a game. The
 * grid `dots[x][y]`, row 0 at the bottom, is the shared state, and a dot's own `mPos` has to agree
 * with it because motion, merging and undo work from `mPos`. A touch goes through RouteTouch to
 * StartTouch, HoldTouch and EndTouch, which grow and cut `linkLines`, one line per chained dot. A
 * merge or removal empties cells and FillDots closes them, adding to the input lock
 * `holdTouchTim`. When that lock runs out, GameUpdate looks for a remaining move and CheckEnd
 * schedules the finish if there is none.
 */
#include "board/game.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "board/ad_settings_link.h"
#include "board/board_cursor.h"
#include "board/game_screen_link.h"
#include "board/sound_link.h"
#include "board/touch_base.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"

namespace qm {
namespace {

constexpr int32_t kStartMaxLv = 3;
constexpr int32_t kMinSpawnRange = 3;
// Seconds between one mover of a column and the next; the lock in FillDots is built from the same
// step, so the two stay matched.
constexpr float kFillStep = 0.1f;
constexpr float kFillLockExtra = 0.12f;
constexpr float kEndPulseStep = 0.02f;
constexpr float kEndPulseScale = 1.5f;
constexpr float kFinishDelay = 0.36f;
// The delayed calls go by name so that GameInit can cancel them and IsFinishing can ask for the
// finish.
constexpr const char* kFinishCall = "GameFinish";
constexpr const char* kGuideFillCall = "GuideFill";
constexpr float kMergeLock = 0.1f;
constexpr float kRemoveLock = 0.2f;
constexpr float kReviveLock = 0.2f;
constexpr float kTapTime = 0.2f;
// Share of cellWidth squared: how close to a dot's centre a drag must come to catch it.
constexpr float kCatchShare = 0.2f;
constexpr float kNewLevelScale = 1.35f;
constexpr float kMergePopScale = 1.18f;
constexpr float kLightScale = 1.12f;
constexpr float kAdDelay = 0.36f;
constexpr float kGuideNextDelay = 1;
constexpr float kUndoColumnStep = 0.1f;
// Chain-step effects run "p1" to "p14".
constexpr size_t kChainSteps = 14;

// Scores only grow; a saturated sum still rounds to the highest level a dot can have.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  // Compared by subtraction from the limit, because a signed sum that overflowed first would
  // already be undefined behaviour.
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
  return a + b;
}

// The largest level whose number, 2 to the power (level + 1), is not above `sum` (>= 2).
int32_t LevelOfSum(int64_t sum) { return static_cast<int32_t>(std::bit_width(static_cast<uint64_t>(sum))) - 2; }

std::string CellText(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string Units(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Columns are staggered hexagons: narrower than they are tall.
float CellWidth(float cellHeight) { return cellHeight * 0.5f * 1.732f; }

// Whole cells of `cell` units in `length` units; 0 when none fit (or the sizes are not sizes).
int32_t WholeCells(float length, float cell) {
  // Caps the quotient while it is still a float, since casting a float too large for int32_t is
  // undefined. The negated comparisons on the next line also turn away a size that is not a
  // number.
  constexpr float kMost = 1 << 20;
  if (!(cell > 0) || !(length > 0)) return 0;
  return static_cast<int32_t>(std::min(std::floor(length / cell), kMost));
}

// The cells that fit a layout, before the minimum.
Game::Grid Room(Vec2 layout, float cellHeight, Vec2 offset) {
  // The offset is a margin on both sides, hence twice. Only the rows have an upper limit here; the
  // columns take whatever width allows.
  return {WholeCells(layout.x * Game::kWidthShare - 2 * offset.x, CellWidth(cellHeight)),
          std::min(WholeCells(layout.y - Game::kReservedHeight - 2 * offset.y, cellHeight), Game::kMaxRows)};
}

}  // namespace

void Game::Awake() {
  main = this;
  touchBase = view().GetComponent<TouchBase>();
  // A component the design already placed on the view is used as it is; one is added only when
  // there is none.
  if (!touchBase) touchBase = &view().AddComponent<TouchBase>();
  touchBase->onTouched = [this](int32_t index, TouchBaseType touchType, Vec3 touchPos) {
    OnTouched(index, touchType, touchPos);
  };
  boardCursor = view().GetComponent<BoardCursor>();
  if (!boardCursor) boardCursor = &view().AddComponent<BoardCursor>();
}

void Game::Update() { GameUpdate(); }

void Game::OnDestroy() {
  // Another Game may have taken over `main` in its Awake by now, and that one must stay
  // registered.
  if (main == this) main = nullptr;
}

// Starts a new game, or resumes a saved one through FillDots. Without containers, templates or a
// positive cell height it returns before touching anything, so the previous state stays. Pending
// calls are cancelled first, then the old dots are let go, and only then is the board measured and
// filled.
void Game::GameInit() {
  if (!dotsParent || !linesParent || !dotTemplate || !lineTemplate || !(cellHeight > 0)) {
    Log::Error("board: the screen design gives no dot or line container, template or cell height");
    return;
  }
  // A finish still pending from the previous game must not end this one.
  CancelInvoke(kFinishCall);
  // Likewise a tutorial step due from the previous game: this game lays out its own.
  CancelInvoke(kGuideFillCall);
  endCheckDue_ = false;
  // Has to come before the grid is reshaped below: assigning new columns would drop the pointers
  // to dots still on the board.
  GameClear(false);
  // Zeroed before filling, because FillDots adds to the lock instead of setting it.
  holdTouchTim = 0;
  touchTime = 0;
  nowMaxLv = kStartMaxLv;
  status = PLAYSTATUS::RUN;
  Layout();
  // The grid is kept from game to game; only a changed layout gives it a new shape.
  const bool fits = dots.size() == static_cast<size_t>(cellSizeX) &&
                    std::all_of(dots.begin(), dots.end(), [&](const std::vector<Dot*>& column) {
                      return column.size() == static_cast<size_t>(cellSizeY);
                    });
  if (!fits) dots.assign(static_cast<size_t>(cellSizeX), std::vector<Dot*>(static_cast<size_t>(cellSizeY), nullptr));
  tipStatus = TIPSTATUS::NONE;
  ClearTipStatus();
  ClearUndo();
  isGuide = GuideStep() < GameUser::kGuideDone;
  if (isGuide) {
    GuideFill();
  } else {
    PlayEffect("pageflip_more");
    ForgetMisfitSave();
    FillDots(true);
  }
  // Runs one update at once, so the lock and the listeners are served without waiting for the next
  // frame.
  GameUpdate();
}

void Game::ForgetMisfitSave() {
  GameUser* user = GameUser::instance;
  // The save is a flat list with one entry per cell, so the total is what can be compared; two
  // shapes with equal totals, such as 5 x 8 and 8 x 5, pass alike.
  const size_t cells = static_cast<size_t>(cellSizeX) * static_cast<size_t>(cellSizeY);
  if (!user || user->lastGames.empty() || user->lastGames.size() == cells) return;
  // Laid into a grid of another shape its columns would shift and its cells would be lost.
  Log::Error("board: the saved game has " + std::to_string(user->lastGames.size()) + " cells and the board " +
             std::to_string(cellSizeX) + " x " + std::to_string(cellSizeY) + "; a new game starts instead");
  user->ClearLastGameData();
  GameUser::Save();
}

Game::Grid Game::CellCounts(Vec2 layout, float cellHeight, Vec2 offset) {
  const Grid room = Room(layout, cellHeight, offset);
  return {std::max(room.columns, kMinCells), std::max(room.rows, kMinCells)};
}

// Derives the grid size, the view size and the two column origins from the screen. CellPosition
// and PointToCell depend on these values, so it must run before any dot is placed.
void Game::Layout() {
  const Scene* scene = Scene::Main();
  const Vec2 screen = scene ? scene->LayoutSize() : Vec2{Scene::kDesignWidth, Scene::kDesignHeight};
  cellWidth = CellWidth(cellHeight);
  // Room is the unclamped count and is needed only to tell whether the minimum raised the board
  // above what fits.
  const Grid room = Room(screen, cellHeight, offset);
  const Grid grid = CellCounts(screen, cellHeight, offset);
  if (grid.columns != room.columns || grid.rows != room.rows)
    Log::Warning("board: a layout of " + Units(screen.x) + " x " + Units(screen.y) + " has room for " +
                 std::to_string(room.columns) + " x " + std::to_string(room.rows) + " cells; the board gets at least " +
                 std::to_string(kMinCells) + " x " + std::to_string(kMinCells));
  cellSizeX = grid.columns;
  cellSizeY = grid.rows;
  const float bw = cellWidth * static_cast<float>(cellSizeX) + 2 * offset.x;
  // The extra half cell makes space for the columns that sit half a cell higher than their
  // neighbours.
  const float bh = cellHeight * (static_cast<float>(cellSizeY) + 0.5f) + 2 * offset.y;
  view().SetSize({bw, bh});
  // Positions are relative to the centre of the view, so half its size is taken off. This is the
  // centre of the bottom cell in column 0 and the base for columns with an even index;
  // `zeroEvenPos`, half a cell higher, serves those with an odd index.
  zeroOddPos = {offset.x + cellWidth / 2 - bw / 2, offset.y + cellHeight / 2 - bh / 2};
  zeroEvenPos = {zeroOddPos.x, offset.y + cellHeight - bh / 2};
}

void Game::GameClear(bool isRemove) {
  // These pointers refer to dots that the grid holds too, so they go before the dots are cleared.
  guideDot.clear();
  for (std::vector<Dot*>& column : dots) {
    for (Dot*& cell : column) {
      if (!cell) continue;
      cell->Clear(isRemove);
      cell = nullptr;
    }
  }
  ClearLine(isRemove, -1);
}

// One frame of the board: count down the lock, look for the end of the game, read input, then move
// everything that listens. The end check is a flag, not a direct call, so one that falls due
// during a pause is kept until the status is no longer STOP.
void Game::GameUpdate() {
  const float dt = Clock::DeltaTime();
  if (holdTouchTim > 0) {
    holdTouchTim -= dt;
    if (holdTouchTim <= 0) {
      holdTouchTim = 0;
      // The tutorial boards hold a handful of dots and run out of pairs by design, so they are not
      // checked for an end.
      endCheckDue_ = !isGuide;
    } else {
      WakeWithin(holdTouchTim);
    }
  }
  // Not while paused: the farewell and what follows it never come up under the pause.
  if (endCheckDue_ && status != PLAYSTATUS::STOP) {
    endCheckDue_ = false;
    CheckEnd();
  }
  // The cursor first: a pointer taking over lets go of the key's chain before its own begins.
  if (boardCursor) boardCursor->InvokeUpdate(dt);
  if (touchBase) touchBase->InvokeUpdate(dt);
  onInvokeScaleUpdate.Invoke(dt);
  onInvokeUnscaleUpdate.Invoke(Clock::UnscaledDeltaTime());
  if (isGuide) MoveGuideHand(dt);
}

// Places the hint hand along the tutorial chain from the running time `guideMvTime`: press on the
// first dot, travel, release on the last, rest, then start over. The order of `guideDot` is the
// path of the hand.
void Game::MoveGuideHand(float dt) {
  if (!needGuideHand) {
    if (GameScreenLink* screen = GameScreenLink::Linked()) screen->UpdateGuideHand(false, {});
    return;
  }
  WakeWithin(0);
  const auto n = static_cast<int32_t>(guideDot.size());
  if (n < 2) {
    // No chain to show: the motion just keeps starting over.
    guideMvTime = dt;
    return;
  }
  // Each leg takes 1/n of the loop time and there are n - 1 legs, so with 4 dots the hand travels
  // for three quarters of kGuideHandLoop.
  const float s = kGuideHandLoop / static_cast<float>(n);
  const float travel = s * static_cast<float>(n - 1);
  const float pass = kGuidePressTime + travel + kGuideReleaseTime + kGuideRestTime;
  if (guideMvTime >= pass) guideMvTime = 0;
  const float t = guideMvTime;
  Vec2 at;
  float press = 1;
  if (t < kGuidePressTime) {
    at = guideDot.front()->view().LocalPosition();
    press = t / kGuidePressTime;
  } else if (t < kGuidePressTime + travel) {
    const float along = (t - kGuidePressTime) / s;
    // At the very end of the travel rounding can bring `along` up to n - 1, which has no following
    // dot; the cap keeps the index on the last leg.
    const auto i = std::min(static_cast<int32_t>(along), n - 2);
    const Vec2 a = guideDot[static_cast<size_t>(i)]->view().LocalPosition();
    const Vec2 b = guideDot[static_cast<size_t>(i) + 1]->view().LocalPosition();
    at = a + (b - a) * std::clamp(along - static_cast<float>(i), 0.0f, 1.0f);
  } else {
    at = guideDot.back()->view().LocalPosition();
    // Falls from 1 to 0 over the release time, and the clamp then holds it at 0 through the rest.
    press = std::clamp(1 - (t - kGuidePressTime - travel) / kGuideReleaseTime, 0.0f, 1.0f);
  }
  if (GameScreenLink* screen = GameScreenLink::Linked()) {
    screen->UpdateGuideHand(true, at);
    screen->PressGuideHand(press);
  }
  guideMvTime += dt;
}

// Centre of a cell in the view's coordinates. Rows beyond the grid are valid input: FillDots uses
// them as starting points above the board.
Vec2 Game::CellPosition(float c, float r) const {
  const Vec2 base = static_cast<int32_t>(c) % 2 == 0 ? zeroOddPos : zeroEvenPos;
  return {base.x + cellWidth * c, base.y + cellHeight * r};
}

// The inverse of CellPosition: the column is found first, because it decides which base the row is
// measured from. A point 1.2 columns across and 2.6 rows above `zeroOddPos` is in column 1, whose
// base is half a cell higher, so its row is 2.1, rounded to 2. The result may lie off the board;
// DotAt checks that.
Vec2 Game::PointToCell(Vec2 p) const {
  // Quotients in single precision, rounded half to even in double, as the layout was made.
  const float qc = (p.x - zeroOddPos.x) / cellWidth;
  const double c = std::nearbyint(static_cast<double>(qc));
  const Vec2 base = std::fmod(c, 2.0) == 0 ? zeroOddPos : zeroEvenPos;
  const float qr = (p.y - base.y) / cellHeight;
  const double r = std::nearbyint(static_cast<double>(qr));
  return {static_cast<float>(c), static_cast<float>(r)};
}

Vec2 Game::Neighbour(Vec2 cell, int k) const {
  const std::array<int32_t, 2>& d = CheckArrow[static_cast<size_t>(k)];
  // Odd columns sit half a cell higher, so a sideways step from one lands a row further up than
  // the same step from an even column. The step (1, 0) leads from (2, 2) to (3, 2), but from (1,
  // 2) to (2, 3). Steps within the column are not shifted.
  const bool lifted = static_cast<int32_t>(cell.x) % 2 != 0 && d[0] != 0;
  return {cell.x + static_cast<float>(d[0]), cell.y + static_cast<float>(d[1] + (lifted ? 1 : 0))};
}

bool Game::IsOnBoard(int32_t x, int32_t y) const {
  // Checks the grid's real size besides the cell counts, so an index stays valid even while `dots`
  // does not have the laid-out shape.
  return x >= 0 && x < cellSizeX && y >= 0 && y < cellSizeY && static_cast<size_t>(x) < dots.size() &&
         static_cast<size_t>(y) < dots[static_cast<size_t>(x)].size();
}

bool Game::IsOnBoard(Vec2 cell) const {
  // Float comparisons first: a point far off (or not a number) never reaches a cast.
  if (!(cell.x >= 0 && cell.x < static_cast<float>(cellSizeX) && cell.y >= 0 && cell.y < static_cast<float>(cellSizeY)))
    return false;
  return IsOnBoard(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y));
}

Dot* Game::DotAt(Vec2 cell) const {
  if (!IsOnBoard(cell)) return nullptr;
  return dots[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)];
}

// Hands out a pooled dot, the longest waiting first, or builds one. The view tree owns the dot
// through its parent; the pool and the grid hold plain pointers.
Dot* Game::TakeDot() {
  if (!cacheDots.empty()) {
    Dot* dot = cacheDots.front();
    cacheDots.pop_front();
    return dot;
  }
  // Built hidden, so the activation step runs only when NewDot shows it.
  auto root = std::make_unique<View>("Dot");
  root->SetActive(false);
  Dot& dot = root->AddComponent<Dot>();
  dotTemplate(*root, dot);
  dotsParent->AddChild(std::move(root));
  return &dot;
}

Line* Game::TakeLine() {
  if (!cacheLines.empty()) {
    Line* line = cacheLines.front();
    cacheLines.pop_front();
    return line;
  }
  auto root = std::make_unique<View>("Line");
  root->SetActive(false);
  Line& line = root->AddComponent<Line>();
  lineTemplate(*root, line);
  linesParent->AddChild(std::move(root));
  return &line;
}

// Prepares a dot for cell (x, y), starting at `startPos`. It does not enter the dot in the grid;
// the caller has to do that.
Dot* Game::NewDot(int32_t numberLevel, int32_t x, int32_t y, Vec2 startPos) {
  Dot* dot = TakeDot();
  dot->UpdateNumLevel(numberLevel);
  View& v = dot->view();
  v.SetParent(*dotsParent);
  v.SetLocalPosition({});
  // A pooled dot may come back with the scale its last animation left, so the transform is reset.
  v.SetLocalScale({1, 1, 1});
  // Set before UpdatePos, which is given no cell of its own.
  dot->mPos = {static_cast<float>(x), static_cast<float>(y)};
  v.SetLocalPosition(startPos);
  dot->UpdatePos(0, nullptr, false);
  v.SetActive(true);
  return dot;
}

void Game::RecycleDot(Dot* dot) {
  // A dot pooled twice would be handed out twice and then stand for two cells at once, so repeats
  // are dropped.
  if (std::find(cacheDots.begin(), cacheDots.end(), dot) == cacheDots.end()) cacheDots.push_back(dot);
}

Line* Game::NewLine(Dot* lDot) {
  Line* line = TakeLine();
  line->UpdateNumLevel(lDot->numberLevel);
  View& v = line->view();
  v.SetParent(*linesParent);
  v.SetLocalPosition({});
  v.SetLocalScale({1, 1, 1});
  // The first entry is the dot the line starts from, and ChainDot reads the chain through it. A
  // second entry is the next dot of the chain.
  line->linkDots.push_back(&lDot->view());
  v.SetActive(true);
  return line;
}

void Game::RecycleLine(Line* line) {
  if (std::find(cacheLines.begin(), cacheLines.end(), line) == cacheLines.end()) cacheLines.push_back(line);
}

void Game::ClearLine(bool isRemove, int32_t maxNum) {
  // Cuts lines from the end of the chain. A count of -1 moves further from 0 with each step, so it
  // clears them all.
  while (!linkLines.empty() && maxNum != 0) {
    Line* last = linkLines.back();
    last->Clear(isRemove);
    linkLines.pop_back();
    --maxNum;
  }
}

int32_t Game::SpawnLevel(int32_t x, int32_t y, bool firstFill) {
  const AdSettingsLink* settings = AdSettingsLink::Linked();
  const int64_t extra = settings ? settings->GameExtraLevel() : AdSettingsLink::kDefaultGameExtraLevel;
  // Bigger boards allow higher new dots: 5 x 7 cells with an extra of 0 give 5 + 7 + 0 - 6 = 6.
  // The highest level reached so far limits the draw as well.
  const int64_t range = std::max<int64_t>(int64_t{cellSizeX} + cellSizeY + extra - 6, kMinSpawnRange);
  // Drawn even when a saved level replaces it, so a restored game draws as a fresh one would.
  int32_t level = Random::Range(0, static_cast<int32_t>(std::min<int64_t>(nowMaxLv, range)));
  const GameUser* user = GameUser::instance;
  // The save runs column by column, bottom up: with 7 rows, cell (2, 3) is entry 2 * 7 + 3 = 17.
  const size_t index = static_cast<size_t>(x) * static_cast<size_t>(cellSizeY) + static_cast<size_t>(y);
  if (!firstFill || !user || index >= user->lastGames.size()) return level;
  const int32_t saved = user->lastGames[index];
  if (saved < 0 || saved > kMaxLevel) {
    Log::Error("board: the saved game holds level " + std::to_string(saved) + " for cell " + CellText(x, y) +
               ", which no dot can have; a new dot takes its place");
    return level;
  }
  // Restores the highest level from the dots themselves, so that merging up to a level already on
  // the board is not celebrated as new.
  nowMaxLv = std::max(nowMaxLv, saved);
  return saved;
}

// Closes the gaps column by column. Each empty cell takes the nearest dot above it, or a new one
// if there is none, so dots keep their order and the grid ends full. With 7 rows and cells 2 and 3
// empty, three dots drop by two cells and two new ones enter, starting at rows 8 and 9. That is 5
// moves, so the lock grows by 5 * 0.1 + 0.12 = 0.62 seconds.
void Game::FillDots(bool firstFill) {
  int32_t mostMoves = 0;
  for (int32_t x = 0; x < cellSizeX; ++x) {
    std::vector<Dot*>& column = dots[static_cast<size_t>(x)];
    int32_t moves = 0;
    int32_t spawned = 1;
    for (int32_t y = 0; y < cellSizeY; ++y) {
      if (column[static_cast<size_t>(y)]) continue;
      int32_t k = y + 1;
      while (k < cellSizeY && !column[static_cast<size_t>(k)]) ++k;
      Dot* dot = nullptr;
      if (k < cellSizeY) {
        dot = column[static_cast<size_t>(k)];
        // The vacated cell becomes the next gap as the loop climbs, which is how one gap travels
        // to the top.
        column[static_cast<size_t>(k)] = nullptr;
        dot->mPos.y = static_cast<float>(y);
      } else {
        const int32_t level = SpawnLevel(x, y, firstFill);
        dot = NewDot(level, x, y, CellPosition(static_cast<float>(x), static_cast<float>(cellSizeY + spawned)));
        ++spawned;
      }
      column[static_cast<size_t>(y)] = dot;
      // Lower dots leave first, each a step after the one below it.
      dot->UpdatePos(static_cast<float>(moves) * kFillStep, nullptr, false);
      ++moves;
    }
    mostMoves = std::max(mostMoves, moves);
  }
  // Added even when nothing moved, so a fill is followed by an end check once the lock runs out.
  // It is added, not assigned, to keep the time a merge or removal has already put there.
  holdTouchTim += static_cast<float>(mostMoves) * kFillStep + kFillLockExtra;
}

int32_t Game::GuideStep() const {
  // Without a player record there is no progress to keep: no tutorial.
  return GameUser::instance ? GameUser::instance->guideStep : GameUser::kGuideDone;
}

void Game::PutGuideDot(int32_t level, int32_t x, int32_t y) {
  if (!IsOnBoard(x, y)) {
    Log::Warning("board: tutorial cell " + CellText(x, y) + " is off a board of " + std::to_string(cellSizeX) + " x " +
                 std::to_string(cellSizeY) + "; left out");
    return;
  }
  // Shown in place: it starts at its own cell.
  Dot* dot = NewDot(level, x, y, CellPosition(static_cast<float>(x), static_cast<float>(y)));
  dots[static_cast<size_t>(x)][static_cast<size_t>(y)] = dot;
  guideDot.push_back(dot);
}

// Lays out the board of the current tutorial step. The order of the calls is the order in which
// the hint hand visits the dots. Step 0 clears nothing, since GameInit has just emptied the board.
void Game::GuideFill() {
  const int32_t midX = cellSizeX / 2;
  const int32_t midY = cellSizeY / 2;
  needGuideHand = true;
  guideMvTime = 0;
  switch (GuideStep()) {
    case 0: {
      // Two 2s one above the other in the centre column (left of centre when even).
      const int32_t c = midX - 1 + cellSizeX % 2;
      PutGuideDot(0, c, midY + 1);
      PutGuideDot(0, c, midY);
      break;
    }
    case 1:
      GuideDotClear();
      PutGuideDot(0, midX - 1, midY);
      PutGuideDot(0, midX, midY);
      PutGuideDot(1, midX + 1, midY);
      break;
    case 2: {
      GuideDotClear();
      const int32_t s = cellSizeX > 5 ? 1 : 0;
      for (int32_t i = 0; i < 4; ++i) PutGuideDot(0, s + i, midY);
      break;
    }
    case 3:
      // 2, 2, 2, 4, 8 ending at the right edge.
      GuideDotClear();
      // On a board of fewer than five columns this index is negative, and PutGuideDot leaves the
      // dot out with a warning.
      PutGuideDot(0, cellSizeX - 5, midY);
      PutGuideDot(0, cellSizeX - 4, midY);
      PutGuideDot(0, cellSizeX - 3, midY);
      PutGuideDot(1, cellSizeX - 2, midY);
      PutGuideDot(2, cellSizeX - 1, midY);
      break;
    default: break;
  }
}

void Game::GuideDotClear() {
  while (!guideDot.empty()) {
    Dot* dot = guideDot.front();
    const auto x = static_cast<int32_t>(dot->mPos.x);
    const auto y = static_cast<int32_t>(dot->mPos.y);
    // After a merge the chained dots all carry the cell of the last one, so the same cell may be
    // emptied several times, which does no harm.
    if (IsOnBoard(x, y)) dots[static_cast<size_t>(x)][static_cast<size_t>(y)] = nullptr;
    // A dot that already flew into the merge target and pooled itself stays pooled once.
    dot->Clear(false);
    guideDot.erase(guideDot.begin());
  }
}

// Looks for two neighbours of equal level. A chain must start with such a pair, so finding one
// means the game goes on.
void Game::CheckEnd() {
  for (int32_t x = 0; x < cellSizeX; ++x) {
    for (int32_t y = 0; y < cellSizeY; ++y) {
      const Dot* dot = dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!dot) continue;
      const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
      for (int k = 0; k < static_cast<int>(CheckArrow.size()); ++k) {
        const Dot* other = DotAt(Neighbour(cell, k));
        if (other && other->numberLevel == dot->numberLevel) return;
      }
    }
  }
  // No move left: every dot pulses once, snaking up the rows, then the game finishes.
  int32_t pulsed = 0;
  for (int32_t y = 0; y < cellSizeY; ++y) {
    for (int32_t i = 0; i < cellSizeX; ++i) {
      // Odd rows run right to left: with 5 columns, row 1 starts at x = 4, right above the end of
      // row 0.
      const int32_t x = y % 2 == 0 ? i : cellSizeX - 1 - i;
      Dot* dot = dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!dot) continue;
      dot->PlayTipScale(static_cast<float>(pulsed) * kEndPulseStep, false, kEndPulseScale);
      ++pulsed;
    }
  }
  // Waits until the last pulse has started and a little longer: 35 dots give 35 * 0.02 + 0.36 =
  // 1.06 seconds.
  Invoke(kFinishCall, static_cast<float>(pulsed) * kEndPulseStep + kFinishDelay, [this] { GameFinish(); });
}

void Game::GameFinish() {
  status = PLAYSTATUS::STOP;
  if (GameScreenLink* screen = GameScreenLink::Linked()) screen->GameFinish();
}

bool Game::IsFinishing() const { return IsInvoking(kFinishCall); }

void Game::ClearTipStatus() {
  tipStatus = TIPSTATUS::NONE;
  for (std::vector<Dot*>& column : dots)
    for (Dot* dot : column)
      if (dot) dot->StopTip();
}

void Game::ClearUndo() {
  undoDotList.reset();
  undoDotTarget.reset();
  undoScore = 0;
}

Dot* Game::ChainDot(size_t i) const { return linkLines[i]->linkDots.front()->GetComponent<Dot>(); }

bool Game::Adjacent(Vec2 a, Vec2 b) const {
  // Exact comparison of floats works here because cells are small whole numbers.
  for (int k = 0; k < static_cast<int>(CheckArrow.size()); ++k)
    if (Neighbour(a, k) == b) return true;
  return false;
}

// Called after the chain has changed, so the length is the new one: 2 dots play "p3", 13 play
// "p14", and 14 wrap round to "p1".
void Game::PlayChainStep() { PlayEffect("p" + std::to_string(linkLines.size() % kChainSteps + 1)); }

void Game::OnTouched(int32_t /*index*/, TouchBaseType touchType, Vec3 touchPos) {
  if (!TakesTouches()) return;
  Vec2 p;
  const Scene* scene = Scene::Main();
  if (!scene || !scene->ScreenToLocal(view(), {touchPos.x, touchPos.y}, p)) p = {};
  RouteTouch(touchType, p);
}

void Game::OnCursorTouched(TouchBaseType touchType, Vec2 pos) {
  if (TakesTouches()) RouteTouch(touchType, pos);
}

// Drops the chain without merging it, unlike EndTouch.
void Game::CancelTouch() {
  needGuideHand = true;
  ClearLine(false, -1);
}

void Game::RouteTouch(TouchBaseType touchType, Vec2 p) {
  switch (touchType) {
    case TouchBaseType::TouchMove: HoldTouch(p); break;
    case TouchBaseType::TouchBegan: StartTouch(p); break;
    // Whatever is neither a start nor a move ends the touch.
    default: EndTouch(p); break;
  }
}

void Game::StartTouch(Vec2 pos) {
  // Noted before the remove tip returns below, because RemoveTapped measures the length of the
  // press from it.
  touchTime = Clock::UnscaledTime();
  if (GameScreenLink* screen = GameScreenLink::Linked()) screen->SetEmptyTouchTime(0);
  // The remove tip judges the tap when it ends.
  if (tipStatus == TIPSTATUS::REMOVE) return;
  // A chain whose release was dropped (input lock, pause) goes now.
  ClearLine(false, -1);
  Dot* dot = DotAt(PointToCell(pos));
  if (!dot) return;
  needGuideHand = false;
  dot->PlayWave(0);
  Line* line = NewLine(dot);
  line->targetPos = pos;
  linkLines.push_back(line);
  // With both limits equal, the second dot can only have the level of the first.
  nowLinkLv = maxLinkLv = dot->numberLevel;
  PlayEffect("p1");
}

// Extends or shortens the chain under the finger and keeps its loose end at `pos`. No dot can be
// in the chain twice, because touching an earlier one cuts the chain back to it; MergeChain counts
// on that when it adds up the numbers.
void Game::HoldTouch(Vec2 pos) {
  if (tipStatus == TIPSTATUS::REMOVE || linkLines.empty()) return;
  Dot* touched = DotAt(PointToCell(pos));
  // The root of 0.2 is about 0.45, so the catch radius is under half a cell width. The zones of
  // neighbouring dots at rest do not meet, and a drag can pass between two dots without catching
  // either.
  if (touched && (pos - touched->view().LocalPosition()).SqrMagnitude() <= kCatchShare * cellWidth * cellWidth) {
    View* touchedView = &touched->view();
    // Back over a dot already in the chain: the chain ends there again.
    for (size_t i = 0; i + 1 < linkLines.size(); ++i) {
      Line* line = linkLines[i];
      if (line->linkDots.front() != touchedView) continue;
      // Keeps i + 1 lines, so the touched dot's line becomes the last one.
      ClearLine(false, static_cast<int32_t>(linkLines.size() - (i + 1)));
      // Drops the link to the dot that has just left the chain; this end follows the finger again.
      line->linkDots.resize(1);
      nowLinkLv = line->numberLevel;
      // Back at a single dot the next one must equal it again. For a chain of levels 0, 0, 1,
      // going back to the second dot allows 0 or 1, and going back to the first allows only 0.
      maxLinkLv = linkLines.size() > 1 ? nowLinkLv + 1 : nowLinkLv;
      PlayChainStep();
      break;
    }
    // On to a new dot: the second must equal the first, every later one its predecessor or one more.
    Line* last = linkLines.back();
    // After a cut the touched dot is itself the end of the chain, so this test keeps it from being
    // linked to itself.
    if (last->linkDots.front() != touchedView &&
        (touched->numberLevel == nowLinkLv || touched->numberLevel == maxLinkLv) &&
        Adjacent(ChainDot(linkLines.size() - 1)->mPos, touched->mPos)) {
      touched->PlayWave(0);
      last->linkDots.push_back(touchedView);
      linkLines.push_back(NewLine(touched));
      nowLinkLv = touched->numberLevel;
      maxLinkLv = touched->numberLevel + 1;
      PlayChainStep();
    }
  }
  linkLines.back()->targetPos = pos;
}

void Game::EndTouch(Vec2 pos) {
  if (tipStatus == TIPSTATUS::REMOVE) {
    RemoveTapped(pos);
    return;
  }
  if (linkLines.size() < 2) {
    needGuideHand = true;
  } else {
    MergeChain();
  }
  // Comes after the merge, which still reads the chain from these lines.
  ClearLine(false, -1);
}

// Merges the chain into its last dot, which keeps its cell; the others leave the grid at once and
// fly to it. Numbers 2, 2 and 4 add up to 8, level 2, while 2, 2 and 2 give 6, which rounds down
// to 4, level 1. The score gains the full sum, not the rounded number. Needs at least two lines in
// the chain.
void Game::MergeChain() {
  holdTouchTim += kMergeLock;
  Dot* end = ChainDot(linkLines.size() - 1);
  if (!isGuide) {
    // Recorded before the level changes, since undo has to bring back the old one.
    undoDotTarget.emplace(end->numberLevel, end->mPos);
    undoDotList.emplace();
  }
  int64_t sum = end->number;
  PlayEffect("pageflip");
  for (size_t i = 0; i + 1 < linkLines.size(); ++i) {
    Dot* d = ChainDot(i);
    // The record and the emptied cell both need the dot's own position, so they come before `mPos`
    // is overwritten.
    if (!isGuide) undoDotList->emplace_back(d->numberLevel, d->mPos);
    dots[static_cast<size_t>(d->mPos.x)][static_cast<size_t>(d->mPos.y)] = nullptr;
    d->mPos = end->mPos;
    d->UpdatePos(0, &end->view(), false);
    sum = SaturatingAdd(sum, d->number);
  }
  end->UpdateNumLevel(LevelOfSum(sum));
  const bool newLevel = end->numberLevel > nowMaxLv;
  end->PlayMergePop(newLevel ? kNewLevelScale : kMergePopScale);
  if (newLevel) {
    nowMaxLv = end->numberLevel;
    PlayEffect("newlevel");
    const AdSettingsLink* settings = AdSettingsLink::Linked();
    const int32_t adLevel = settings ? settings->GameAdLevel() : AdSettingsLink::kDefaultGameAdLevel;
    GameScreenLink* screen = GameScreenLink::Linked();
    if (nowMaxLv >= adLevel && screen) screen->DelayNgs(kAdDelay);
  }
  if (isGuide) {
    EndGuideStep();
    // The merge that completes the tutorial falls through: it scores like a normal one, and
    // FillDots then fills the rest of the board for the real game.
    if (isGuide) return;
  }
  if (GameScreenLink* screen = GameScreenLink::Linked()) {
    screen->SetTargetScore(SaturatingAdd(screen->TargetScore(), sum));
    screen->ShowMergeGain(end->view().LocalPosition(), sum);
  }
  // Undo adds this to the score, so it is stored negated.
  undoScore = -sum;
  FillDots(false);
  if (tipStatus == TIPSTATUS::LIGHT) ClearTipStatus();
}

// Moves to the next tutorial step, laid out after a pause that lets the merge be seen, or ends the
// tutorial. Progress is saved here only after the last step.
void Game::EndGuideStep() {
  GameUser* user = GameUser::instance;
  if (user) ++user->guideStep;
  if (GuideStep() < GameUser::kGuideDone) {
    Invoke(kGuideFillCall, kGuideNextDelay, [this] { GuideFill(); });
    return;
  }
  needGuideHand = false;
  isGuide = false;
  if (GameScreenLink* screen = GameScreenLink::Linked()) screen->UpdateGuideHand(false, {});
  GameUser::Save();
  PlayEffect("pageflip_more");
}

void Game::RemoveTapped(Vec2 pos) {
  // Only a tap removes; a press held longer is a change of mind.
  if (Clock::UnscaledTime() - touchTime > kTapTime) return;
  const Vec2 cell = PointToCell(pos);
  Dot* dot = DotAt(cell);
  if (!dot) return;
  if (SoundLink* sound = SoundLink::Linked()) sound->PlayOneShotEffect("btn");
  // An empty target tells UndoInsert that the dot was removed, not merged, so it grows back in its
  // own cell.
  undoDotTarget.reset();
  undoDotList = std::vector<SimpleDot>{SimpleDot(dot->numberLevel, dot->mPos)};
  undoScore = 0;
  // Replaces whatever lock is left; FillDots below then adds its own time.
  holdTouchTim = kRemoveLock;
  // Runs while the tapped dot is still in the grid, so its shake is stopped too before it shrinks
  // away.
  ClearTipStatus();
  dot->PlayGoneScale(0);
  dots[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = nullptr;
  FillDots(false);
  if (RewardScriptableObject* stock = RewardScriptableObject::instance)
    stock->SetTipRemoveCount(stock->tipRemoveCount() - 1);
  if (GameScreenLink* screen = GameScreenLink::Linked()) screen->UpdateTipStatus1();
}

void Game::Revive() {
  // The recorded cells mean nothing once the dots are dealt out anew.
  ClearUndo();
  std::vector<Dot*> all;
  for (const std::vector<Dot*>& column : dots)
    for (Dot* dot : column)
      if (dot) all.push_back(dot);
  std::sort(all.begin(), all.end(), [](const Dot* a, const Dot* b) { return a->numberLevel > b->numberLevel; });
  // Dealt back along a snake over the rows: the highest levels fill the bottom row from the
  // left, and equal levels end up side by side.
  for (int32_t r = 0; r < cellSizeY; ++r) {
    for (int32_t c = 0; c < cellSizeX; ++c) {
      const int32_t along = r % 2 == 0 ? c : cellSizeX - 1 - c;
      // With 5 columns, entry 4 ends row 0 at x = 4 and entry 5 lies right above it, so a run of
      // equal levels is not broken between rows.
      const auto index = static_cast<size_t>(r) * static_cast<size_t>(cellSizeX) + static_cast<size_t>(along);
      Dot* dot = index < all.size() ? all[index] : nullptr;
      dots[static_cast<size_t>(c)][static_cast<size_t>(r)] = dot;
      if (!dot) continue;
      dot->mPos = {static_cast<float>(c), static_cast<float>(r)};
      dot->UpdatePos(0, nullptr, false);
    }
  }
  // When this runs out, GameUpdate checks for a move again, so a revived board that still has none
  // finishes once more.
  holdTouchTim = kReviveLock;
  status = PLAYSTATUS::RUN;
}

void Game::TipLight() {
  tipStatus = TIPSTATUS::LIGHT;
  std::vector<const Dot*> lit;
  const auto isLit = [&](const Dot* d) { return std::find(lit.begin(), lit.end(), d) != lit.end(); };
  const auto light = [&](Dot* d) {
    if (isLit(d)) return;
    d->PlayTipScale(0, true, kLightScale);
    lit.push_back(d);
  };
  for (int32_t x = 0; x < cellSizeX; ++x) {
    for (int32_t y = 0; y < cellSizeY; ++y) {
      Dot* dot = dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
      // A dot lit by an earlier neighbour needs no search of its own; its unlit neighbours look
      // around when their turn comes.
      if (!dot || isLit(dot)) continue;
      const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
      for (int k = 0; k < static_cast<int>(CheckArrow.size()); ++k) {
        Dot* other = DotAt(Neighbour(cell, k));
        if (!other || other->numberLevel != dot->numberLevel) continue;
        light(dot);
        light(other);
      }
    }
  }
}

void Game::TipRemove() {
  tipStatus = TIPSTATUS::REMOVE;
  for (std::vector<Dot*>& column : dots)
    for (Dot* dot : column)
      if (dot) dot->PlayWarningShake();
}

// Opens cell (x, y) by lifting the dots from there upwards by one, then puts the recorded dot into
// it.
void Game::UndoInsert(int32_t x, int32_t y, const SimpleDot& r, float wait) {
  std::vector<Dot*>& column = dots[static_cast<size_t>(x)];
  // Runs from the top down, so the cell above has been vacated before a dot moves into it.
  for (int32_t j = cellSizeY - 1; j >= y; --j) {
    Dot* e = column[static_cast<size_t>(j)];
    column[static_cast<size_t>(j)] = nullptr;
    if (!e) continue;
    // The top dot leaves over the top of the board; the rest move up a cell.
    const bool top = j == cellSizeY - 1;
    // The top dot gets a row outside the grid, 8 on a board of 7 rows, and is not entered again.
    e->mPos = {static_cast<float>(x), static_cast<float>(top ? j + 2 : j + 1)};
    e->UpdatePos(wait, nullptr, top);
    if (!top) column[static_cast<size_t>(j) + 1] = e;
  }
  const Vec2 from = CellPosition(undoDotTarget ? undoDotTarget->mPos : r.mPos);
  Dot* dot = NewDot(r.numberLevel, x, y, from);
  column[static_cast<size_t>(y)] = dot;
  if (undoDotTarget) {
    // Out from under the merge target, back to its cell.
    dot->LowSiblingIndex();
    dot->UpdatePos(wait, nullptr, false);
  } else {
    dot->PlayBornScale(wait);
  }
}

// Takes back the last merge or removal. Say the target stood at (2, 3) and a chain dot at (2, 1):
// the fill dropped the target to row 2. Inserting the dot at row 1 lifts it to row 3 again, where
// the scan then finds it by its recorded cell and restores its level. With nothing recorded it
// returns before the stock is charged.
void Game::TipUndo() {
  if (!undoDotList) return;
  // Bottom up, so each recorded dot goes back beneath the dots that fell past it.
  float wait = 0;
  for (int32_t x = 0; x < cellSizeX; ++x) {
    bool changed = false;
    for (int32_t y = 0; y < cellSizeY; ++y) {
      Dot* d = dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!d) continue;
      if (undoDotTarget && d->mPos == undoDotTarget->mPos) {
        // `nowMaxLv` is not lowered, so reaching the same level again does not count as new.
        d->UpdateNumLevel(undoDotTarget->numberLevel);
        changed = true;
        continue;
      }
      const auto r =
          std::find_if(undoDotList->begin(), undoDotList->end(), [&](const SimpleDot& s) { return s.mPos == d->mPos; });
      if (r == undoDotList->end()) continue;
      UndoInsert(x, y, *r, wait);
      changed = true;
    }
    // Columns that change follow one another by a step; untouched ones cost no time.
    if (changed) wait += kUndoColumnStep;
  }
  if (RewardScriptableObject* stock = RewardScriptableObject::instance)
    stock->SetTipUndoCount(stock->tipUndoCount() - 1);
  if (GameScreenLink* screen = GameScreenLink::Linked())
    screen->SetTargetScore(SaturatingAdd(screen->TargetScore(), undoScore));
  if (AdSettingsLink* settings = AdSettingsLink::Linked()) settings->UpdateCount();
  // One record is kept at a time, so a second undo in a row does nothing.
  ClearUndo();
}

void Game::PlayEffect(const std::string& name) {
  if (SoundLink* sound = SoundLink::Linked()) sound->playEffect(name);
}

}  // namespace qm

/*
 * Picks moves by reading the grid, makes them through the harness or the game's tip calls, and
 * compares what the board did with what was predicted beforehand. PlayGame drives a turn: wait for
 * the board to take touches, remove or merge, then check board and score, and perhaps undo. Merge
 * and Remove leave the levels from before the move and the points it made for a later Undo, while
 * a running total feeds CheckScore, so a scoring move made around the bot would be reported as a
 * wrong score. Broken expectations become text in the problem list instead of ending the test.
 */
#include "support/board_bot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "board/dot.h"
#include "board/game.h"
#include "board/game_screen_link.h"
#include "engine/core/clock.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "support/game_harness.h"

namespace qm {
namespace {

// Path extensions tried from each start cell; big clusters of equal dots have more simple
// paths than any search can walk.
constexpr int kSearchPerStart = 3000;
// Bounds each wait in StepUntil, and the wait for falling dots in Merge, so a board that hangs
// ends in a result and not in an endless loop.
constexpr int kSettleFrames = 600;
constexpr int kTweenWaitFrames = 120;
// The end of a game: the pulse, the screenshot and the way to the result take about 2 s.
constexpr int kEndFrames = 240;
// While a call of either name is pending, TakesTouches answers no, even when no input lock is
// running.
constexpr const char* kFinishCall = "GameFinish";
constexpr const char* kGuideFillCall = "GuideFill";

std::string CellText(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

Vec2 CellOf(ReplayAction::Cell c) { return {static_cast<float>(c[0]), static_cast<float>(c[1])}; }

// The level a merge of `sum` gives: the largest L with 2^(L + 1) <= sum.
int32_t LevelOfSum(int64_t sum) { return static_cast<int32_t>(std::bit_width(static_cast<uint64_t>(sum))) - 2; }

// A dot a drag can catch: waiting for nothing, sitting at its cell's centre.
bool AtRest(const Game& g, const Dot* d) {
  return d->waitTim <= 0 && d->view().LocalPosition() == g.CellPosition(d->mPos);
}

// The cell asked about must hold a dot, as it is read unchecked. A neighbour for which DotAt gives
// null counts as no match.
bool HasEqualNeighbour(const Game& g, int32_t x, int32_t y) {
  const Dot* d = g.dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
  const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
  for (int k = 0; k < static_cast<int>(Game::CheckArrow.size()); ++k) {
    const Dot* n = g.DotAt(g.Neighbour(cell, k));
    if (n && n->numberLevel == d->numberLevel) return true;
  }
  return false;
}

// The clock's scale is the whole program's: it goes back however the game ends.
class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(float scale) : before_(Clock::TimeScale()) { Clock::SetTimeScale(scale); }
  ~ScopedTimeScale() { Clock::SetTimeScale(before_); }
  // A copy would set the scale back a second time when it goes, perhaps in the middle of another
  // scope.
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;

 private:
  float before_;
};

// Depth first over simple paths of resting dots that keep the chain rule, remembering the longest.
class ChainSearch {
 public:
  explicit ChainSearch(const Game& g) : g_(g) {
    used_.assign(static_cast<size_t>(g.cellSizeX), std::vector<bool>(static_cast<size_t>(g.cellSizeY), false));
  }

  // Tries each resting dot as the start of a chain, with a fresh budget so that one big cluster
  // can't starve the starts after it. The best path is kept across all starts. Each start is taken
  // back afterwards, leaving the path empty and no cell marked for the next one.
  BoardBot::Cells Run() {
    for (int32_t x = 0; x < g_.cellSizeX; ++x) {
      for (int32_t y = 0; y < g_.cellSizeY; ++y) {
        const Dot* d = g_.dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
        if (!d || !AtRest(g_, d)) continue;
        budget_ = kSearchPerStart;
        Step({x, y}, d->numberLevel);
        // The second dot must equal the first.
        Extend({static_cast<float>(x), static_cast<float>(y)}, d->numberLevel, d->numberLevel);
        Back({x, y});
      }
    }
    return best_.size() >= 2 ? best_ : BoardBot::Cells{};
  }

 private:
  // The next dot may have the level of the last one or `maxLv`. The first call passes the start's
  // level for both, which forces a pair; later calls pass one level more as `maxLv`. So levels 2,
  // 2, 3, 3, 4 make a chain, while 2, 3 fails at the second dot and 2, 2, 4 at the third.
  void Extend(Vec2 cell, int32_t nowLv, int32_t maxLv) {
    for (int k = 0; k < static_cast<int>(Game::CheckArrow.size()) && budget_ > 0; ++k) {
      const Vec2 n = g_.Neighbour(cell, k);
      const Dot* d = g_.DotAt(n);
      if (!d || !AtRest(g_, d)) continue;
      const ReplayAction::Cell c{static_cast<int32_t>(n.x), static_cast<int32_t>(n.y)};
      if (used_[static_cast<size_t>(c[0])][static_cast<size_t>(c[1])]) continue;
      if (d->numberLevel != nowLv && d->numberLevel != maxLv) continue;
      // Spent for good: going back does not return it. At zero the loops of all the nested calls
      // stop, and each still runs its Back on the way out, so the marks stay right.
      --budget_;
      Step(c, d->numberLevel);
      if (path_.size() > best_.size() || (path_.size() == best_.size() && sum_ > bestSum_)) {
        best_ = path_;
        bestSum_ = sum_;
      }
      Extend(n, d->numberLevel, d->numberLevel + 1);
      Back(c);
    }
  }

  // Level L adds 2^(L + 1), so levels 0, 0, 1 make 2 + 2 + 4 = 8. Each Step needs its own Back, in
  // reverse order.
  void Step(ReplayAction::Cell c, int32_t level) {
    used_[static_cast<size_t>(c[0])][static_cast<size_t>(c[1])] = true;
    path_.push_back(c);
    levels_.push_back(level);
    sum_ += std::ldexp(1.0, level + 1);
  }

  void Back(ReplayAction::Cell c) {
    used_[static_cast<size_t>(c[0])][static_cast<size_t>(c[1])] = false;
    path_.pop_back();
    // Must come before the level is popped, since it reads that level to know what to subtract.
    sum_ -= std::ldexp(1.0, levels_.back() + 1);
    levels_.pop_back();
  }

  const Game& g_;
  std::vector<std::vector<bool>> used_;
  BoardBot::Cells path_;
  std::vector<int32_t> levels_;
  double sum_ = 0;
  BoardBot::Cells best_;
  double bestSum_ = 0;
  int budget_ = 0;
};

// The score the linked game screen counts to; none without one.
int64_t LinkedScore() {
  const GameScreenLink* screen = GameScreenLink::Linked();
  return screen ? screen->TargetScore() : 0;
}

}  // namespace

// The score is read after settling, so whatever the first game already counts to becomes the base
// that later merges add to.
BoardBot::BoardBot(GameHarness& harness) : harness_(harness) {
  Settle();
  expectedScore_ = LinkedScore();
}

Game& BoardBot::game() const { return harness_.game(); }

void BoardBot::Problem(const std::string& what) { problems_.push_back("turn " + std::to_string(turn_) + ": " + what); }

// Column by column, with -1 for an empty cell, so two snapshots are equal just when each cell
// holds the same level or is empty in both.
std::vector<int32_t> BoardBot::Levels() const {
  std::vector<int32_t> levels;
  for (const auto& column : game().dots)
    for (const Dot* d : column) levels.push_back(d ? d->numberLevel : -1);
  return levels;
}

BoardBot::Cells BoardBot::FindChain() const { return ChainSearch(game()).Run(); }

bool BoardBot::TakesTouches() const {
  const Game& g = game();
  // No game laid out yet (the first starts with the first frame).
  if (g.status == PLAYSTATUS::NONE) return false;
  if (g.IsInvoking(kFinishCall) || g.IsInvoking(kGuideFillCall)) return false;
  // A stopped game counts as ready whatever the input lock says; otherwise waiting for the board
  // could not end at a game over. Callers therefore look at the status themselves after Ready.
  return g.status == PLAYSTATUS::STOP || g.holdTouchTim <= 0;
}

bool BoardBot::Resting() const {
  const Game& g = game();
  if (!TakesTouches()) return false;
  // No dot is looked at once the game has stopped, so resting says nothing about positions then.
  if (g.status == PLAYSTATUS::STOP) return true;
  size_t inGrid = 0;
  for (const auto& column : g.dots) {
    for (const Dot* d : column) {
      if (!d) continue;
      ++inGrid;
      if (!AtRest(g, d)) return false;
    }
  }
  // Nothing still flying onto a merge target or off the board.
  size_t shown = 0;
  for (const auto& child : g.dotsParent->Children()) shown += child->ActiveInHierarchy() ? 1 : 0;
  return shown == inGrid;
}

// Asks before the first frame, so a condition that already holds costs no game time, and once more
// after the last frame, so one that comes true on frame 600 still counts.
bool BoardBot::StepUntil(bool (BoardBot::*done)() const, const char* what) {
  for (int i = 0; i < kSettleFrames; ++i) {
    if ((this->*done)()) return true;
    harness_.StepFrames(1);
  }
  if ((this->*done)()) return true;
  Problem(std::string("the board did not ") + what + " within " + std::to_string(kSettleFrames) + " frames");
  return false;
}

bool BoardBot::Ready() { return StepUntil(&BoardBot::TakesTouches, "take touches"); }

bool BoardBot::Settle() { return StepUntil(&BoardBot::Resting, "come to rest"); }

// Predicts the result from the chain's numbers before dragging, then compares the end dot with it.
// Numbers 2, 2 and 4 sum to 8, whose bit width is 4, so the end dot must reach level 2; a sum of
// 12 gives level 2 as well.
bool BoardBot::Merge() {
  if (!Ready()) return false;
  Cells chain = FindChain();
  // New dots may still be falling into the chains there are.
  for (int i = 0; chain.empty() && !Resting() && i < kSettleFrames; ++i) {
    harness_.StepFrames(1);
    chain = FindChain();
  }
  if (chain.empty()) return false;
  Game& g = game();
  int64_t sum = 0;
  for (const ReplayAction::Cell& c : chain) sum += g.DotAt(CellOf(c))->number;
  // Taken before the drag because the merge happens in this dot: the same object must carry the
  // new level afterwards. The sum and the tutorial step are also read first, as the drag can
  // change both.
  const Dot* end = g.DotAt(CellOf(chain.back()));
  const GameUser* user = GameUser::instance;
  // Tutorial merges score nothing, except the one that ends the tutorial.
  const bool scores = !g.isGuide || (user && user->guideStep >= GameUser::kGuideDone - 1);
  beforeLast_ = Levels();
  harness_.DragCells(chain);
  if (end->numberLevel != LevelOfSum(sum)) {
    Problem("a chain of " + std::to_string(chain.size()) + " dots summing to " + std::to_string(sum) +
            " left its end dot at level " + std::to_string(end->numberLevel));
    return false;
  }
  lastScored_ = scores ? sum : 0;
  expectedScore_ += lastScored_;
  return true;
}

// Compares the set of pulsing dots with the set of dots that have an equal neighbour, both ways: a
// missing pulse and a surplus one are each a problem.
bool BoardBot::Light() {
  Game& g = game();
  if (g.isGuide || g.status != PLAYSTATUS::RUN) return false;
  TweenRunner* tweens = TweenRunner::Main();
  // Without a tween runner nothing counts as pulsing.
  const auto pulsing = [&](const Dot* d) { return tweens && tweens->Count(d->view().Life()) > 0; };
  const auto anyPulsing = [&] {
    for (const auto& column : g.dots)
      for (const Dot* d : column)
        if (d && pulsing(d)) return true;
    return false;
  };
  // A new highest level's pulse, still running, would read as a highlight.
  for (int i = 0; i < kTweenWaitFrames && anyPulsing(); ++i) harness_.StepFrames(1);
  g.TipLight();
  if (g.tipStatus != TIPSTATUS::LIGHT) Problem("the light tip did not start");
  for (int32_t x = 0; x < g.cellSizeX; ++x)
    for (int32_t y = 0; y < g.cellSizeY; ++y)
      if (pulsing(g.dots[static_cast<size_t>(x)][static_cast<size_t>(y)]) != HasEqualNeighbour(g, x, y))
        Problem("the light tip got the dot in " + CellText(x, y) + " wrong");
  return true;
}

bool BoardBot::Remove() {
  Game& g = game();
  RewardScriptableObject* stock = RewardScriptableObject::instance;
  if (g.isGuide || g.status != PLAYSTATUS::RUN || !stock || stock->tipRemoveCount() < 1) return false;
  // A dot with no partner is the one a player would take away.
  ReplayAction::Cell cell{0, 0};
  // Runs from the far corner down, and a later find replaces an earlier one, so the cell chosen is
  // the one with the lowest x, then the lowest y. If every dot has an equal neighbour, the cell
  // stays at (0, 0).
  for (int32_t x = g.cellSizeX - 1; x >= 0; --x)
    for (int32_t y = g.cellSizeY - 1; y >= 0; --y)
      if (!HasEqualNeighbour(g, x, y)) cell = {x, y};
  const Dot* removed = g.DotAt(CellOf(cell));
  // Copied before the tap, because the undo record is checked against it after the dot has left
  // its cell. From then on `removed` serves as an address to compare and is not read through.
  const int32_t level = removed->numberLevel;
  const int stockBefore = stock->tipRemoveCount();
  beforeLast_ = Levels();
  // A removal makes no points, so undoing it must take none from the expected score.
  lastScored_ = 0;
  g.TipRemove();
  harness_.TapCell(cell[0], cell[1]);
  const std::string where = " after removing " + CellText(cell[0], cell[1]);
  if (g.DotAt(CellOf(cell)) == removed) Problem("the dot is still in its cell" + where);
  if (g.tipStatus != TIPSTATUS::NONE) Problem("the remove tip is still on" + where);
  if (stock->tipRemoveCount() != stockBefore - 1) Problem("the remove tip was not spent" + where);
  if (!g.undoDotList || g.undoDotList->size() != 1 || g.undoDotTarget || g.undoScore != 0 ||
      g.undoDotList->front().numberLevel != level || g.undoDotList->front().mPos != CellOf(cell))
    Problem("the undo record is not the removed dot" + where);
  return true;
}

bool BoardBot::Undo() {
  Game& g = game();
  RewardScriptableObject* stock = RewardScriptableObject::instance;
  if (g.isGuide || !g.undoDotList || !stock || stock->tipUndoCount() < 1) return false;
  const int stockBefore = stock->tipUndoCount();
  g.TipUndo();
  // Takes back just the last move: if a merge of 8 raised the expected score from 100 to 108, it
  // returns to 100. Clearing the amount keeps it from being subtracted twice.
  expectedScore_ -= lastScored_;
  lastScored_ = 0;
  if (stock->tipUndoCount() != stockBefore - 1) Problem("the undo tip was not spent");
  if (g.undoDotList) Problem("the undo record outlived the undo");
  // The levels come back at once; the views follow.
  if (Levels() != beforeLast_) Problem("undo did not bring back the board as it was");
  return true;
}

// Leaves the expected score alone, so a revive must keep the points made so far.
bool BoardBot::Revive() {
  Game& g = game();
  if (g.status != PLAYSTATUS::STOP) return false;
  if (!GameOverShown()) return false;
  // What the revive offer does for a watched video.
  harness_.session().screen().GameRevive();
  if (g.status != PLAYSTATUS::RUN || g.undoDotList) Problem("revive left the game stopped or an undo record");
  // Along the snake over the rows the levels never rise.
  int32_t last = Game::kMaxLevel + 1;
  for (int32_t y = 0; y < g.cellSizeY; ++y) {
    for (int32_t i = 0; i < g.cellSizeX; ++i) {
      // Even rows run left to right, odd rows back again. With three columns the order is x = 0,
      // 1, 2 in row 0, then 2, 1, 0 in row 1. Empty cells are skipped and keep the last level
      // seen.
      const int32_t x = y % 2 == 0 ? i : g.cellSizeX - 1 - i;
      const Dot* d = g.dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!d) continue;
      if (d->numberLevel > last) Problem("revive put a higher level after a lower one at " + CellText(x, y));
      last = d->numberLevel;
    }
  }
  return true;
}

bool BoardBot::GameOverShown() {
  const GamePanel& screen = harness_.session().screen();
  for (int i = 0; i < kEndFrames && screen.isEnd; ++i) harness_.StepFrames(1);
  if (!screen.isEnd) return true;
  Problem("the game screen is still busy with the end of the game");
  return false;
}

bool BoardBot::NewGame() {
  if (game().status != PLAYSTATUS::STOP || !GameOverShown()) return false;
  harness_.session().screen().OnRestart();
  // Turns count per game, both in the problem texts and for the plan's intervals.
  turn_ = 0;
  Settle();
  expectedScore_ = LinkedScore();
  lastScored_ = 0;
  return true;
}

// Compares running totals, so one wrong merge keeps being reported at each later check until a new
// game sets the base again.
void BoardBot::CheckScore() {
  const int64_t score = LinkedScore();
  if (score != expectedScore_)
    Problem("the score is " + std::to_string(score) + " where the merges make " + std::to_string(expectedScore_));
}

void BoardBot::CheckBoard() {
  const Game& g = game();
  // Asked once up front, so all the checks below judge the same state.
  const bool resting = Resting();
  std::set<const Dot*> seen;
  for (int32_t x = 0; x < g.cellSizeX; ++x) {
    for (int32_t y = 0; y < g.cellSizeY; ++y) {
      const Dot* d = g.dots[static_cast<size_t>(x)][static_cast<size_t>(y)];
      const std::string where = " in " + CellText(x, y);
      if (!d) {
        if (!g.isGuide) Problem("no dot" + where);
        continue;
      }
      // The set also gives the number of distinct dots, which the count of shown views is held
      // against further down.
      if (!seen.insert(d).second) Problem("a dot held twice" + where);
      if (d->mPos != Vec2{static_cast<float>(x), static_cast<float>(y)})
        Problem("the dot" + where + " thinks it is in " +
                CellText(static_cast<int32_t>(d->mPos.x), static_cast<int32_t>(d->mPos.y)));
      if (d->numberLevel < 0) Problem("level " + std::to_string(d->numberLevel) + where);
      if (!d->view().ActiveInHierarchy()) Problem("a hidden dot" + where);
      if (d->mvToTarget || d->mvToDead || d->targetPos != g.CellPosition(d->mPos))
        Problem("the dot" + where + " is not heading for its cell");
      // The status matters here because a stopped game reports resting without its dots having
      // been looked at.
      if (resting && g.status == PLAYSTATUS::RUN && d->view().LocalPosition() != g.CellPosition(d->mPos))
        Problem("the dot" + where + " is not in its place");
    }
  }
  size_t shown = 0;
  for (const auto& child : g.dotsParent->Children()) shown += child->ActiveInHierarchy() ? 1 : 0;
  if (resting && shown != seen.size())
    Problem(std::to_string(shown) + " dots shown for " + std::to_string(seen.size()) + " in the grid");
  size_t lines = 0;
  for (const auto& child : g.linesParent->Children()) lines += child->ActiveInHierarchy() ? 1 : 0;
  if (lines != 0 || !g.linkLines.empty()) Problem("a chain is left on the board");
}

BoardBot::GameReport BoardBot::PlayGame(const Plan& plan) {
  // An interval of 0 is caught before the modulo. The turn is counted up before this is first
  // asked, so an interval of 5 is due on turns 5, 10 and 15.
  const auto due = [&](int every) { return every > 0 && turn_ % every == 0; };
  // Lives until the return, so the last settling below also runs at the plan's speed.
  const ScopedTimeScale timeScale(plan.timeScale);
  GameReport report;
  while (report.turns < plan.maxTurns) {
    if (!Ready()) break;
    Game& g = game();
    if (g.status == PLAYSTATUS::STOP) {
      if (report.revives < plan.revives && Revive()) {
        ++report.revives;
        // A revive uses up no turn; the loop waits for the board again before the next move.
        continue;
      }
      report.finished = true;
      break;
    }
    ++turn_;
    ++report.turns;
    if (due(plan.restEvery) && Settle()) CheckBoard();
    if (due(plan.lightEvery) && Light()) ++report.lights;
    // When no removal is possible, the turn falls through to a merge, so it still makes a move.
    if (due(plan.removeEvery) && Remove()) {
      ++report.removals;
    } else if (Merge()) {
      ++report.merges;
    } else {
      Problem("no move on a board whose game has not ended");
      break;
    }
    if (!Ready()) break;
    CheckBoard();
    CheckScore();
    // The move may have ended the game, and then its undo is left out. After an undo both checks
    // run again, since board and score have each gone back a step.
    if (g.status == PLAYSTATUS::RUN && due(plan.undoEvery) && Undo()) {
      ++report.undos;
      CheckBoard();
      CheckScore();
    }
  }
  if (Settle()) CheckBoard();
  report.score = LinkedScore();
  return report;
}

}  // namespace qm

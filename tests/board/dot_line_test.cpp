/*
 * Checks how dots and link lines move, animate, show their level and return to their pools, on a
 * board that has already been filled and come to rest. The fixture starts that board; a test then
 * takes dots or lines out of play, steps the world frame by frame and compares views, pools and
 * subscriptions. Dots and lines are reused rather than destroyed, so many checks look for
 * leftovers: a stale scale, link, tween or subscription, or a second pool entry. Grid slots and
 * pooled dots are separate records, so a test that sends a dot to the pool empties its slot first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/level_color.h"
#include "board/line.h"
#include "board_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace qm {
namespace {

// gtest builds a new fixture for each TEST_F, so every test here has its own world and pools, and
// changes to the board do not carry over.
class DotLineTest : public ::testing::Test {
 protected:
  void SetUp() override { world.StartSettled(); }

  Game& game() { return *world.game; }
  // x is the column and y the row, counted upwards. The result is null for a cell that has been
  // emptied.
  Dot* At(int x, int y) { return game().dots[x][y]; }
  // Takes a dot off the board into the pool, as a merge would.
  Dot* Pool(int x, int y) {
    Dot* d = At(x, y);
    // Emptied by hand so that the grid keeps no pointer to a dot that NewDot may soon hand out for
    // another cell.
    game().dots[x][y] = nullptr;
    d->Clear(false);
    return d;
  }
  // Compared with the number of shown dots: a pooled dot or line that stayed subscribed, or a dot
  // subscribed twice, makes the two differ.
  size_t Subscribed() { return game().onInvokeScaleUpdate.Count(); }
  size_t ShownLines() {
    size_t n = 0;
    // Pooled lines stay children of linesParent, so the child count alone would include them.
    for (const auto& child : game().linesParent->Children()) n += child->ActiveInHierarchy() ? 1 : 0;
    return n;
  }

  test::BoardWorld world;
};

// Two dots go into the pool and three are asked for, so the first two must be reused in the order
// they went in and the third needs a new view.
TEST_F(DotLineTest, PoolHandsOutTheOldestDotAndKeepsEachOnce) {
  EXPECT_TRUE(game().cacheDots.empty());
  Dot* a = Pool(0, 0);
  Dot* b = Pool(1, 0);
  game().RecycleDot(a);  // a second time: still one entry
  ASSERT_EQ(game().cacheDots.size(), 2u);
  EXPECT_EQ(std::count(game().cacheDots.begin(), game().cacheDots.end(), a), 1);
  EXPECT_FALSE(a->view().ActiveInHierarchy());
  EXPECT_EQ(Subscribed(), world.ShownDots().size());

  const size_t views = game().dotsParent->ChildCount();
  // Spoils the scale on purpose, so that the check for a whole dot below proves that reuse resets
  // it.
  a->view().SetLocalScale({0.3f, 0.3f, 1});
  Dot* first = game().NewDot(5, 0, 0, {0, 900});
  Dot* second = game().NewDot(0, 1, 0, {0, 900});
  Dot* fresh = game().NewDot(0, 2, 0, {0, 900});
  // Also shows that recycling the dot twice did not move it behind the other one in the queue.
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(game().dotsParent->ChildCount(), views + 1);
  // A reused dot comes back shown, whole, at its start and heading for its cell.
  EXPECT_TRUE(first->view().ActiveInHierarchy());
  EXPECT_EQ(first->view().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(first->numberLevel, 5);
  EXPECT_EQ(first->view().LocalPosition(), (Vec2{0, 900}));
  EXPECT_EQ(first->targetPos, game().CellPosition(0, 0));
  EXPECT_EQ(first->view().Size(), (Vec2{game().cellWidth, game().cellWidth}));
  EXPECT_EQ(Subscribed(), world.ShownDots().size());
  // NewDot leaves the grid to its caller.
  EXPECT_EQ(At(0, 0), nullptr);
  // Shown dots take the second place in the drawing order.
  EXPECT_EQ(fresh->view().SiblingIndex(), 1);
}

// The chain is still in linkLines when GameInit runs, so the restart itself has to clear the lines
// and pool the old dots before it fills the board again.
TEST_F(DotLineTest, ASecondGameReusesEveryViewAndLeavesNothingBehind) {
  const size_t dotViews = game().dotsParent->ChildCount();
  for (int y = 0; y < 3; ++y) game().linkLines.push_back(game().NewLine(At(0, y)));
  const size_t lineViews = game().linesParent->ChildCount();
  game().GameInit();
  // Gives the new dots time to land; the exact position checks below would fail while they are
  // falling.
  world.Seconds(2);
  EXPECT_EQ(game().dotsParent->ChildCount(), dotViews);
  EXPECT_EQ(game().linesParent->ChildCount(), lineViews);
  EXPECT_TRUE(game().linkLines.empty());
  EXPECT_EQ(ShownLines(), 0u);
  // Every shown dot is one of the grid's.
  const std::vector<Dot*> shown = world.ShownDots();
  EXPECT_EQ(static_cast<int>(shown.size()), game().cellSizeX * game().cellSizeY);
  for (Dot* d : shown) {
    const Vec2 cell = d->mPos;
    // Together with the count above this makes a one-to-one match: as many shown dots as cells,
    // each found in the cell it names.
    EXPECT_EQ(game().DotAt(cell), d);
    EXPECT_EQ(d->view().LocalPosition(), game().CellPosition(cell));
  }
  EXPECT_EQ(Subscribed(), shown.size());
}

// The second argument is a count taken from the chain's end: 2 of 5 lines leaves the first 3, 0
// removes nothing and -1 removes all.
TEST_F(DotLineTest, ClearLineTakesLinesFromTheEndOfTheChain) {
  std::vector<Line*> made;
  for (int y = 0; y < 5; ++y) {
    made.push_back(game().NewLine(At(0, y)));
    game().linkLines.push_back(made.back());
  }
  EXPECT_EQ(ShownLines(), 5u);
  game().ClearLine(false, 2);
  ASSERT_EQ(game().linkLines.size(), 3u);
  EXPECT_TRUE(std::equal(game().linkLines.begin(), game().linkLines.end(), made.begin()));
  for (Line* gone : {made[3], made[4]}) {
    EXPECT_FALSE(gone->view().ActiveInHierarchy());
    EXPECT_TRUE(gone->linkDots.empty());
  }
  // Lines are taken off from the back, so the last one enters the pool first and is the first to
  // be reused.
  EXPECT_EQ(game().cacheLines, (std::deque<Line*>{made[4], made[3]}));
  game().ClearLine(false, 0);
  EXPECT_EQ(game().linkLines.size(), 3u);
  game().ClearLine(false, -1);
  EXPECT_TRUE(game().linkLines.empty());
  EXPECT_EQ(game().cacheLines.size(), 5u);
  EXPECT_EQ(ShownLines(), 0u);
  // With all lines pooled, the shown dots account for every subscription.
  EXPECT_EQ(Subscribed(), world.ShownDots().size());
  // The next line is the oldest pooled one, starting at its dot in the dot's colour.
  Line* again = game().NewLine(At(2, 2));
  EXPECT_EQ(again, made[4]);
  // A single entry shows that the links of the line's former use are gone.
  ASSERT_EQ(again->linkDots.size(), 1u);
  EXPECT_EQ(again->linkDots[0], &At(2, 2)->view());
  EXPECT_EQ(again->numberLevel, At(2, 2)->numberLevel);
  EXPECT_EQ(again->baseLineImg->color(), LevelColor::Of(At(2, 2)->numberLevel));
}

// With one linked dot the line ends at targetPos; a second linked dot takes over as the end.
// Angles are in degrees, counterclockwise from the right: (-100, 100) gives a length of
// sqrt(20000) = 141.421 and 135 degrees. The upper right neighbour is one cellHeight away and half
// of one higher, hence 30 degrees.
TEST_F(DotLineTest, LineRunsFromItsDotToTheFingerOrTheNextDot) {
  Dot* start = At(2, 2);
  const Vec2 from = start->view().LocalPosition();
  struct Case {
    const char* name;
    Dot* next;
    Vec2 finger;  // relative to the start
    float length;
    float angle;
  };
  const Case cases[] = {
      {"finger right", nullptr, {200, 0}, 200, 0},
      {"finger up-left", nullptr, {-100, 100}, 141.421f, 135},
      {"finger down", nullptr, {0, -50}, 50, -90},
      {"next dot above", At(2, 3), {}, game().cellHeight, 90},
      {"next dot right, upper", At(3, 2), {}, game().cellHeight, 30},
  };
  for (const Case& c : cases) {
    Line* line = game().NewLine(start);
    // In the cases with a next dot the finger offset is zero, so a line that still followed
    // targetPos would have no length and fail.
    line->targetPos = from + c.finger;
    if (c.next) line->linkDots.push_back(&c.next->view());
    world.Frame();
    EXPECT_EQ(line->view().LocalPosition(), from) << c.name;
    EXPECT_NEAR(line->baseLineTran->Size().x, c.length, 0.05f) << c.name;
    EXPECT_NEAR(line->baseLineTran->LocalEuler().z, c.angle, 0.05f) << c.name;
    // Puts the line back, so a later case can get the same one and would reveal links left over
    // from this one.
    line->Clear(false);
  }
}

// The number is 2 to the power level + 1. Labels divide by 1000, not 1024, and drop the fraction,
// so 524288 reads 524K; B is the largest unit, so level 40 reads 2199B. Colours repeat every 18
// levels: 40 - 36 = 4.
TEST_F(DotLineTest, NumberLabelsAndColoursFollowTheLevel) {
  struct Case {
    int level;
    int64_t number;
    const char* text;
    int colour;
  };
  const Case cases[] = {
      {0, 2, "2", 0},
      {8, 512, "512", 8},
      {9, 1024, "1K", 9},
      {18, 524288, "524K", 0},
      {19, 1048576, "1M", 1},
      {28, 536870912, "536M", 10},
      {29, 1073741824, "1B", 11},
      {17, 262144, "262K", 17},
      {40, 2199023255552, "2199B", 4},
  };
  Dot* d = At(0, 0);
  for (const Case& c : cases) {
    d->UpdateNumLevel(c.level);
    EXPECT_EQ(d->numberLevel, c.level);
    EXPECT_EQ(d->number, c.number) << c.level;
    EXPECT_EQ(d->labDot->text(), c.text) << c.level;
    EXPECT_EQ(d->imgDot->color(), LevelColor::kColors[static_cast<size_t>(c.colour)]) << c.level;
  }
  EXPECT_EQ(LevelColor::Of(17), Color::Rgb(0, 0, 0));
  EXPECT_EQ(LevelColor::Of(19), Color::Rgb(0, 155, 235));
}

TEST_F(DotLineTest, DotGlidesToItsCellWithoutOvershootWithinTheSpeedLimit) {
  Dot* d = Pool(4, 3);
  const Vec2 cell = game().CellPosition(4, 3);
  // The start is straight above the cell, so x must not change on the way. The pool holds one dot,
  // so this call has to return it.
  Dot* again = game().NewDot(1, 4, 3, {cell.x, cell.y + 3000});
  ASSERT_EQ(again, d);
  game().dots[4][3] = d;
  Vec2 last = d->view().LocalPosition();
  float fastest = 0;
  int frames = 0;
  // The exact comparison requires the dot to land on its cell, not just near it; the frame limit
  // ends the loop if it does not.
  while (d->view().LocalPosition() != cell && frames < 600) {
    world.Frame();
    ++frames;
    const Vec2 now = d->view().LocalPosition();
    EXPECT_EQ(now.x, cell.x);
    EXPECT_LE(now.y, last.y);
    EXPECT_GE(now.y, cell.y);
    fastest = std::max(fastest, last.y - now.y);
    last = now;
  }
  EXPECT_EQ(d->view().LocalPosition(), cell);
  // At 2400 units per second a frame of 1/60 s allows 40 units, plus a little for rounding. The
  // next check wants a step above 36, so the limit is really reached.
  EXPECT_LE(fastest, Dot::kMaxSpeed * test::BoardWorld::kFrame + 0.01f);
  EXPECT_GT(fastest, Dot::kMaxSpeed * test::BoardWorld::kFrame * 0.9f);
  EXPECT_GT(frames, 75);  // 3000 units at 2400 per second
  EXPECT_LT(frames, 150);
  // Arrived and at rest; an ordinary dot stays on the board.
  EXPECT_TRUE(d->view().ActiveInHierarchy());
  world.Frames(10);
  EXPECT_EQ(d->view().LocalPosition(), cell);
}

TEST_F(DotLineTest, DotWaitsBeforeItMoves) {
  Dot* d = At(1, 1);
  const Vec2 start = d->view().LocalPosition();
  // UpdatePos sends the dot to the cell in mPos, so mPos has to be set first.
  d->mPos = {1, 0};
  d->UpdatePos(0.3f, nullptr, false);
  // 17 frames are about 0.28 s, just inside the 0.3 s wait; the 4 after them bring it to 0.35 s.
  world.Frames(17);
  EXPECT_EQ(d->view().LocalPosition(), start);
  world.Frames(4);
  EXPECT_LT(d->view().LocalPosition().y, start.y);
  world.Seconds(1.5f);
  EXPECT_EQ(d->view().LocalPosition(), game().CellPosition(1, 0));
}

// The second argument of UpdatePos is a view to follow. The target is itself falling, so the flyer
// has to aim at where it is now, and must clear itself on catching up rather than at a fixed
// place.
TEST_F(DotLineTest, DotSentOntoAFallingDotFollowsItAndClearsOnlyOnceCaughtUp) {
  Dot* target = At(5, 0);
  Dot* flyer = At(0, 6);
  game().dots[0][6] = nullptr;
  // The target falls from high above; the flyer starts far to its side.
  const Vec2 cell = game().CellPosition(5, 0);
  target->view().SetLocalPosition({cell.x, cell.y + 2000});
  target->UpdatePos(0, nullptr, false);
  flyer->mPos = target->mPos;
  flyer->UpdatePos(0, &target->view(), false);
  // Drawn above every other dot, the falling ones included.
  EXPECT_EQ(flyer->view().SiblingIndex(), static_cast<int>(flyer->view().Parent()->ChildCount()) - 1);
  const Vec2 targetStart = target->view().LocalPosition();
  const float width = flyer->view().Size().x;
  bool passedTargetStart = false;
  float lastAlpha = 1;
  int frames = 0;
  while (flyer->view().ActiveInHierarchy() && frames < 600) {
    // Taken before the step, because the frame that clears the flyer leaves no later position of a
    // shown dot to measure from.
    const Vec2 before = flyer->view().LocalPosition();
    // Coming within 50 units (50 squared is 2500) of the place the target fell from would mean
    // that the flyer headed for an outdated position.
    passedTargetStart |= (before - targetStart).SqrMagnitude() < 2500;
    world.Frame();
    ++frames;
    if (!flyer->view().ActiveInHierarchy()) {
      // It cleared itself once it had come close to the target, faded almost out.
      EXPECT_LE((before - target->view().LocalPosition()).Magnitude(), 0.3f * width);
      EXPECT_LT(lastAlpha, 0.25f);
    } else {
      // It fades as it arrives, and only then: far away it is opaque.
      const float alpha = flyer->imgDot->color().a;
      EXPECT_LE(alpha, lastAlpha + 1e-4f);
      EXPECT_FLOAT_EQ(flyer->labDot->color().a, alpha);
      if ((flyer->view().LocalPosition() - target->view().LocalPosition()).Magnitude() > width) {
        EXPECT_FLOAT_EQ(alpha, 1);
      }
      lastAlpha = alpha;
    }
  }
  EXPECT_FALSE(passedTargetStart);
  EXPECT_FALSE(flyer->view().ActiveInHierarchy());
  EXPECT_EQ(flyer->mvToTarget, nullptr);
  EXPECT_EQ(std::count(game().cacheDots.begin(), game().cacheDots.end(), flyer), 1);
  EXPECT_TRUE(target->view().ActiveInHierarchy());
  world.Seconds(1);
  EXPECT_EQ(target->view().LocalPosition(), cell);
  // Taken from the pool again, it shows opaque.
  flyer->view().SetActive(true);
  EXPECT_FLOAT_EQ(flyer->imgDot->color().a, 1);
  EXPECT_FLOAT_EQ(flyer->labDot->color().a, 1);
  flyer->Clear(false);
}

// The last argument of UpdatePos makes the dot clear itself on arrival. Row 8 lies above the
// grid's top row, so the dot has a place to fly to but no cell to fill.
TEST_F(DotLineTest, ADotMovingToDeathClearsItselfOnArrival) {
  Dot* d = At(3, 6);
  game().dots[3][6] = nullptr;
  d->mPos = {3, 8};
  d->UpdatePos(0, nullptr, true);
  world.Seconds(1.5f);
  EXPECT_FALSE(d->view().ActiveInHierarchy());
  EXPECT_EQ(std::count(game().cacheDots.begin(), game().cacheDots.end(), d), 1);
}

// Each case is sampled twice, at middle and at end. The delayed pulse is sampled at 0.2 s of its
// 0.3 s wait and must still be exactly 1, while a dot being born is already at 0 during its wait.
TEST_F(DotLineTest, ScaleAnimationsEndWhereTheyShould) {
  struct Case {
    const char* name;
    void (*play)(Dot&);
    float middle;  // seconds into the animation
    float atMiddleLow, atMiddleHigh;
    float end;  // seconds
    float endScale;
    bool pooled;
  };
  const Case cases[] = {
      {"pulse once", [](Dot& d) { d.PlayTipScale(0, false, 1.5f); }, 0.24f, 1.45f, 1.5f, 0.5f, 1, false},
      {"pulse after a delay", [](Dot& d) { d.PlayTipScale(0.3f, false, 1.5f); }, 0.2f, 1, 1, 0.8f, 1, false},
      {"born", [](Dot& d) { d.PlayBornScale(0.1f); }, 0.05f, 0, 0, 0.4f, 1, false},
      {"gone", [](Dot& d) { d.PlayGoneScale(0); }, 0.09f, 0.2f, 0.9f, 0.25f, 0, true},
  };
  int column = 0;
  for (const Case& c : cases) {
    Dot* d = At(column, 2);
    // The dot pools itself when this animation ends, so its slot is emptied beforehand.
    if (c.pooled) game().dots[column][2] = nullptr;
    ++column;
    c.play(*d);
    world.Seconds(c.middle);
    EXPECT_GE(d->view().LocalScale().x, c.atMiddleLow) << c.name;
    EXPECT_LE(d->view().LocalScale().x, c.atMiddleHigh) << c.name;
    world.Seconds(c.end - c.middle);
    EXPECT_EQ(d->view().LocalScale().x, c.endScale) << c.name;
    EXPECT_EQ(d->view().LocalScale().y, c.endScale) << c.name;
    EXPECT_EQ(world.tweens.Count(d->view().Life()), 0u) << c.name;
    EXPECT_EQ(d->view().ActiveInHierarchy(), !c.pooled) << c.name;
    EXPECT_EQ(std::count(game().cacheDots.begin(), game().cacheDots.end(), d), c.pooled ? 1 : 0) << c.name;
  }
}

TEST_F(DotLineTest, LoopingPulseKeepsGoingUntilStopped) {
  Dot* d = At(2, 2);
  d->PlayTipScale(0, true, 1.12f);
  // Both start outside the possible range, so the first frame replaces them.
  float low = 2, high = 0;
  for (int i = 0; i < 180; ++i) {
    world.Frame();
    low = std::min(low, d->view().LocalScale().x);
    high = std::max(high, d->view().LocalScale().x);
  }
  EXPECT_LT(low, 1.02f);
  EXPECT_GT(high, 1.1f);
  EXPECT_LE(high, 1.12f);
  // One tween after 3 s shows that the loop does not pile up new ones.
  EXPECT_EQ(world.tweens.Count(d->view().Life()), 1u);
  // Takes effect at once: scale and tween count are checked before another frame runs.
  d->StopTip();
  EXPECT_EQ(d->view().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(world.tweens.Count(d->view().Life()), 0u);
  world.Frames(30);
  EXPECT_EQ(d->view().LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(DotLineTest, WarningShakeSwingsFromSideToSideUntilStopped) {
  Dot* d = At(1, 3);
  d->PlayWarningShake();
  EXPECT_TRUE(d->warnDot->view().ActiveInHierarchy());
  std::vector<float> swings{d->shakeTargertZ};
  for (int i = 0; i < 120; ++i) {
    world.Frame();
    // Records a swing whenever the target angle changes; the sign check below relies on
    // neighbouring entries being successive swings.
    if (d->shakeTargertZ != swings.back()) swings.push_back(d->shakeTargertZ);
    EXPECT_LE(std::abs(d->view().LocalEuler().z), 6.0f);
  }
  // 120 frames are 2 s, which at 0.12 s a swing gives about 16; 12 leaves room for rounding to
  // whole frames.
  ASSERT_GE(swings.size(), 12u);  // a swing lasts 0.08 to 0.12 s
  for (size_t i = 0; i < swings.size(); ++i) {
    EXPECT_GE(std::abs(swings[i]), 4.0f);
    EXPECT_LE(std::abs(swings[i]), 6.0f);
    if (i > 0) {
      EXPECT_LT(swings[i] * swings[i - 1], 0) << "swing " << i;
    }
  }
  d->StopTip();
  EXPECT_FALSE(d->warnDot->view().ActiveInHierarchy());
  EXPECT_EQ(d->view().LocalEuler(), (Vec3{}));
  // More frames show that no swing was left running to tilt the dot again.
  world.Frames(20);
  EXPECT_EQ(d->view().LocalEuler(), (Vec3{}));
}

TEST_F(DotLineTest, RippleGrowsAndFadesThenHides) {
  Dot* d = At(4, 4);
  const Vec2 disc = d->imgDot->view().Size();
  d->PlayWave(0);
  View& ripple = d->waveDot->view();
  EXPECT_TRUE(ripple.ActiveInHierarchy());
  EXPECT_EQ(ripple.Size(), disc);
  EXPECT_EQ(d->waveDot->color().a, 0);
  world.Frames(7);
  EXPECT_GT(ripple.Size().x, disc.x * 1.2f);
  EXPECT_LT(d->waveDot->color().a, 0.4f);
  // The ripple is fading, so alpha is set to 1 before its colour is compared with the disc's.
  EXPECT_EQ(d->waveDot->color().WithAlpha(1), d->imgDot->color());
  world.Frames(8);
  EXPECT_FALSE(ripple.ActiveInHierarchy());
  EXPECT_NEAR(ripple.Size().x, disc.x * 1.5f, 0.01f);
}

// Hiding the parent view must drop all subscriptions and showing it must restore one per dot; an
// equal count rules out lost and doubled ones.
TEST_F(DotLineTest, HidingAndShowingTheBoardKeepsEveryDotDriven) {
  const size_t shown = world.ShownDots().size();
  world.gameView->SetActive(false);
  EXPECT_EQ(Subscribed(), 0u);
  world.gameView->SetActive(true);
  EXPECT_EQ(world.ShownDots().size(), shown);
  EXPECT_EQ(Subscribed(), shown);
  for (const auto& column : game().dots)
    for (const Dot* d : column) EXPECT_TRUE(d->view().ActiveInHierarchy());
}

// Covers both ways for the board to end: its view destroyed while the world lives on, and the
// whole world going out of scope. The second world also shows that a new board can become
// Game::main after the first is gone.
TEST(BoardLifetime, TheSingleBoardGoesWithItsView) {
  {
    test::BoardWorld world;
    EXPECT_EQ(Game::main, world.game);
    world.StartSettled();
    world.gameView->Destroy();
    world.Frame();
    EXPECT_EQ(Game::main, nullptr);
  }
  {
    test::BoardWorld world;
    EXPECT_EQ(Game::main, world.game);
    world.StartSettled();
  }
  EXPECT_EQ(Game::main, nullptr);
}

}  // namespace
}  // namespace qm

/*
 * Checks how DamageList turns the rects added for a frame into a short list of areas. A case calls
 * Reset with the frame size, then Add or AddAll, and reads the list back. The fixed cases compare
 * sorted lists as text through two helpers, while the random trials compare the list with a map of
 * pixels, which works however the rects were joined.
 */
#include "engine/sdl/damage_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace qm {
namespace {

// Sorted by y, then x, so that a test does not depend on the order the list keeps.
std::vector<SDL_Rect> Rects(const DamageList& damage) {
  std::vector<SDL_Rect> rects(damage.rects(), damage.rects() + damage.count());
  std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w);
  });
  return rects;
}

// SDL_Rect has no ==, so lists are compared as text, which also makes a failure readable. Order
// counts.
std::string Text(const std::vector<SDL_Rect>& rects) {
  std::string s;
  for (const SDL_Rect& r : rects)
    s += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h) +
         "} ";
  return s;
}

TEST(DamageList, RectsAreClippedJoinedWhenCloseAndGrowToTheWholeFrame) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<SDL_Rect> added;
    std::vector<SDL_Rect> expected;  // top to bottom, left to right
  };
  // Areas decide the last two: 100x40 and 100x35 make 7500 of 10000 pixels, which gives the whole
  // frame, while 100x74 makes 7400 and stays. In "close by" a gap of 2 pixels is still joined, 0
  // to 22.
  std::vector<Case> cases = {
      {"nothing added", 100, 100, {}, {}},
      {"outside the frame", 100, 100, {{200, 20, 10, 10}, {-30, 0, 30, 10}}, {}},
      {"empty", 100, 100, {{10, 10, 0, 5}}, {}},
      {"cut to the frame", 100, 100, {{-5, -5, 20, 20}, {95, 90, 20, 20}}, {{0, 0, 15, 15}, {95, 90, 5, 10}}},
      {"overlapping", 100, 100, {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      {"close by", 100, 100, {{0, 0, 10, 10}, {12, 0, 10, 10}}, {{0, 0, 22, 10}}},
      {"far apart", 100, 100, {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      // The third joins the first, which then reaches the second.
      {"grown into another", 100, 100, {{0, 0, 10, 10}, {40, 0, 10, 10}, {10, 0, 30, 10}}, {{0, 0, 50, 10}}},
      {"three quarters of the frame", 100, 100, {{0, 0, 100, 40}, {0, 60, 100, 35}}, {{0, 0, 100, 100}}},
      {"just under three quarters", 100, 100, {{0, 0, 100, 74}}, {{0, 0, 100, 74}}},
  };
  // Past eight rects, all become one.
  Case many{"nine far apart", 1000, 1000, {}, {{0, 0, 890, 10}}};
  // The last one starts at 880 and ends at 890, hence the expected width.
  for (int i = 0; i < 9; ++i) many.added.push_back({110 * i, 0, 10, 10});
  cases.push_back(many);
  Case eight{"eight far apart", 1000, 1000, {}, {}};
  for (int i = 0; i < 8; ++i) eight.added.push_back({110 * i, 0, 10, 10});
  // Added left to right on one row, so already in the order Rects gives.
  eight.expected = eight.added;
  cases.push_back(eight);

  for (const Case& c : cases) {
    DamageList damage;
    damage.Reset(c.width, c.height);
    for (const SDL_Rect& r : c.added) damage.Add(r);
    EXPECT_EQ(Text(Rects(damage)), Text(c.expected)) << c.what;
    EXPECT_EQ(damage.empty(), c.expected.empty()) << c.what;
  }
}

TEST(DamageList, AllIsTheFrameOfTheLastResetAndResetEmptiesIt) {
  DamageList damage;
  damage.Reset(100, 100);
  damage.Add({10, 10, 5, 5});
  damage.Reset(300, 200);
  EXPECT_TRUE(damage.empty());
  // Listed first, so that AddAll has to replace a rect and not just fill an empty list.
  damage.Add({10, 10, 5, 5});
  damage.AddAll();
  EXPECT_EQ(Text(Rects(damage)), Text({{0, 0, 300, 200}}));
  // What is added after all changed stays all.
  damage.Add({280, 190, 50, 50});
  EXPECT_EQ(Text(Rects(damage)), Text({{0, 0, 300, 200}}));
}

// Whatever is added, every pixel of it inside the frame stays listed: a lost pixel keeps the last
// frame's drawing there. The rects stay inside the frame, apart, and no more than the limit.
TEST(DamageList, NoAddedPixelIsEverLost) {
  constexpr int kW = 120;
  constexpr int kH = 90;
  // A fixed seed repeats the same trials, so a reported trial number can be run again.
  std::mt19937 random(25);
  // Reaches past both frame edges, so some rects are cut and some lie wholly outside; a size of 0
  // gives empty ones.
  std::uniform_int_distribution<int> place(-20, 130);
  std::uniform_int_distribution<int> size(0, 30);
  std::uniform_int_distribution<int> adds(1, 20);
  for (int trial = 0; trial < 300; ++trial) {
    DamageList damage;
    damage.Reset(kW, kH);
    std::vector<char> added(kW * kH, 0);
    const int n = adds(random);
    for (int a = 0; a < n; ++a) {
      const SDL_Rect r{place(random), place(random), size(random), size(random)};
      damage.Add(r);
      for (int y = std::max(0, r.y); y < std::min(kH, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(kW, r.x + r.w); ++x) added[y * kW + x] = 1;
    }
    const std::vector<SDL_Rect> rects = Rects(damage);
    ASSERT_LE(rects.size(), static_cast<size_t>(DamageList::kMaxRects));
    const SDL_Rect frame{0, 0, kW, kH};
    for (size_t i = 0; i < rects.size(); ++i) {
      SDL_Rect inside;
      // The intersection is false for an empty rect and smaller for one that sticks out, so both
      // fail here.
      ASSERT_TRUE(SDL_IntersectRect(&rects[i], &frame, &inside) && SDL_RectEquals(&inside, &rects[i]))
          << "trial " << trial << ": " << Text(rects);
      for (size_t j = i + 1; j < rects.size(); ++j)
        ASSERT_FALSE(SDL_HasIntersection(&rects[i], &rects[j])) << "trial " << trial << ": " << Text(rects);
    }
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Joining may cover pixels nobody added, so only the added ones are checked.
        if (!added[y * kW + x]) continue;
        const SDL_Point p{x, y};
        ASSERT_TRUE(
            std::any_of(rects.begin(), rects.end(), [&p](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); }))
            << "trial " << trial << ": pixel " << x << "," << y << " lost from " << Text(rects);
      }
    }
  }
}

}  // namespace
}  // namespace qm

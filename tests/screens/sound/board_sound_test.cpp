#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/dot.h"
#include "board/game.h"
#include "engine/sdl/audio_output.h"
#include "screens/flow_world.h"
#include "support/board_bot.h"

namespace qm {
namespace {

using Cells = std::vector<ReplayAction::Cell>;

// The game with a sound device: SDL's dummy driver mixes in real time without hardware, so what
// the mixer takes in is what a player would hear.
class BoardSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = std::make_unique<AudioOutput>(true);
    ASSERT_FALSE(audio->Silent()) << "the dummy sound driver did not open";
  }
  void TearDown() override {
    world.reset();
    audio.reset();
    unsetenv("SDL_AUDIODRIVER");
  }

  void Open(int32_t guideStep) {
    test::FlowWorld::Options o;
    o.guideStep = guideStep;
    o.tips = 2;
    world = std::make_unique<test::FlowWorld>(o);
  }

  // What the mixer has taken in since `from` clips, once `count` more have come or a generous
  // guard against a hang has passed. No frames run meanwhile, so no player ends early.
  std::vector<std::string> HeardAfter(size_t from, size_t count) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> heard = audio->Heard();
    while (heard.size() < from + count && std::chrono::steady_clock::now() < guard) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      heard = audio->Heard();
    }
    return {heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size())), heard.end()};
  }

  // The same, until `last` has come.
  std::vector<std::string> HeardUntil(size_t from, const std::string& last) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> heard = audio->Heard();
    while ((heard.size() <= from || heard.back() != last) && std::chrono::steady_clock::now() < guard) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      heard = audio->Heard();
    }
    return {heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size())), heard.end()};
  }

  // Three resting dots a player can link: two equal, the third equal again or one level up.
  static std::optional<Cells> ThreeDotChain(const Game& g) {
    for (int32_t x = 0; x < g.cellSizeX; ++x)
      for (int32_t y = 0; y < g.cellSizeY; ++y) {
        const Vec2 a{static_cast<float>(x), static_cast<float>(y)};
        const int32_t level = g.DotAt(a)->numberLevel;
        for (int k = 0; k < static_cast<int>(Game::CheckArrow.size()); ++k) {
          const Vec2 b = g.Neighbour(a, k);
          const Dot* second = g.DotAt(b);
          if (!second || second->numberLevel != level) continue;
          for (int j = 0; j < static_cast<int>(Game::CheckArrow.size()); ++j) {
            const Vec2 c = g.Neighbour(b, j);
            const Dot* third = g.DotAt(c);
            if (!third || c == a || (third->numberLevel != level && third->numberLevel != level + 1)) continue;
            return Cells{{x, y},
                         {static_cast<int32_t>(b.x), static_cast<int32_t>(b.y)},
                         {static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)}};
          }
        }
      }
    return std::nullopt;
  }

  std::unique_ptr<AudioOutput> audio;
  std::unique_ptr<test::FlowWorld> world;
};

TEST_F(BoardSoundTest, AStartAThreeDotChainAndItsMergeAndARemovalAreHeardInOrder) {
  Open(4);
  const size_t before = audio->Heard().size();
  // The start button's click, then the full board's flourish; heard before frames go on (a
  // short click's player goes after a few frames).
  ASSERT_TRUE(world->h.Press("MenuPanel/Start"));
  EXPECT_EQ(HeardAfter(before, 1), (std::vector<std::string>{"btn"}));
  world->h.StepFrames(2);
  EXPECT_EQ(HeardAfter(before, 2), (std::vector<std::string>{"btn", "pageflip_more"}));
  ASSERT_TRUE(world->StepUntil([&] { return world->Resting(); }, 240));

  const std::optional<Cells> chain = ThreeDotChain(world->game());
  ASSERT_TRUE(chain) << "the seed deals a board without a three-dot chain";
  const int32_t nowMaxLv = world->game().nowMaxLv;
  const size_t started = audio->Heard().size();
  world->h.DragCells(*chain);
  // A player starts on the frame after the one that asked for it.
  world->h.StepFrames(1);
  // The step sound goes by the chain's length: one dot "p1", two "p3", three "p4".
  std::vector<std::string> merge{"p1", "p3", "p4", "pageflip"};
  if (world->game().nowMaxLv > nowMaxLv) merge.push_back("newlevel");
  EXPECT_EQ(HeardAfter(started, merge.size()), merge);

  // The remove tip: its button's click, then the tap that takes a dot away.
  ASSERT_TRUE(world->StepUntil([&] { return world->Resting(); }, 240));
  const size_t tipped = audio->Heard().size();
  ASSERT_TRUE(world->h.Press("GamePanel/Bottom/Remove/Button"));
  world->h.TapCell(0, 0);
  world->h.StepFrames(1);
  EXPECT_EQ(HeardAfter(tipped, 2), (std::vector<std::string>{"btn", "btn"}));
  EXPECT_EQ(world->game().tipStatus, TIPSTATUS::NONE) << "the tap removed nothing";
}

TEST_F(BoardSoundTest, AMergeToANewHighestLevelIsHeardAsSuch) {
  Open(4);
  ASSERT_TRUE(world->StartGame());
  BoardBot bot(world->h);
  for (int turn = 0; turn < 40; ++turn) {
    ASSERT_TRUE(bot.Settle());
    const BoardBot::Cells chain = bot.FindChain();
    ASSERT_FALSE(chain.empty()) << "the game ended before a new level";
    const int32_t nowMaxLv = world->game().nowMaxLv;
    const size_t before = audio->Heard().size();
    world->h.DragCells(chain);
    world->h.StepFrames(1);
    if (world->game().nowMaxLv == nowMaxLv) continue;
    const std::vector<std::string> heard = HeardUntil(before, "newlevel");
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()),
              (std::vector<std::string>{"pageflip", "newlevel"}));
    return;
  }
  FAIL() << "no new highest level in 40 merges";
}

TEST_F(BoardSoundTest, TheLastTutorialMergeEndsWithTheFlourish) {
  Open(3);
  const size_t before = audio->Heard().size();
  ASSERT_TRUE(world->h.Press("MenuPanel/Start"));
  // The start button's click; a tutorial step shows without a flourish.
  EXPECT_EQ(HeardAfter(before, 1), (std::vector<std::string>{"btn"}));
  ASSERT_TRUE(world->StepUntil([&] { return Game::main && Game::main->guideDot.size() == 5; }, 240));
  const Game& g = world->game();
  Cells guide;
  for (const Dot* d : g.guideDot) guide.push_back({static_cast<int32_t>(d->mPos.x), static_cast<int32_t>(d->mPos.y)});
  ASSERT_EQ(guide.size(), 5u);
  world->h.DragCells(guide);
  world->h.StepFrames(1);
  EXPECT_EQ(HeardAfter(before, 8),
            (std::vector<std::string>{"btn", "p1", "p3", "p4", "p5", "p6", "pageflip", "pageflip_more"}));
  EXPECT_FALSE(g.isGuide);
}

}  // namespace
}  // namespace qm

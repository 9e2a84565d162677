#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program.h"
#include "board/board_cursor.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "state/game_user.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/key_pilot.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using json = nlohmann::json;

// A small window: the board has its shape in every window, and few pixels draw fast.
constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr uint32_t kSeed = 5;

struct PlayedGame {
  json replay;
  json levels;
  int64_t score = 0;
  bool finished = false;
  int chains = 0;
};

bool Shown(GameHarness& h, const char* path) {
  const View* v = h.scene().Root().Find(path);
  return v && v->ActiveInHierarchy();
}

json Levels(const Game& g) {
  json levels = json::array();
  for (const auto& column : g.dots) {
    json c = json::array();
    for (const Dot* d : column) c.push_back(d ? d->numberLevel : -1);
    levels.push_back(c);
  }
  return levels;
}

// A new player's first game, tutorial first, from the ads question to the result screen, with
// one input device only; what it did comes back as a replay.
PlayedGame PlayFirstGame(KeyPilot::Device device) {
  PlayedGame played;
  GameHarness::Options o;
  o.seed = kSeed;
  o.width = kWidth;
  o.height = kHeight;
  o.scenes = true;
  GameHarness h(o);
  KeyPilot pilot(h, device);
  h.StepFrames(4);
  EXPECT_TRUE(pilot.FocusOn("DontDestroyOnLoad/Ads/Consent/Card/Decline"));
  pilot.Press();
  EXPECT_TRUE(pilot.FocusOn("MenuPanel/Start"));
  pilot.Press();
  EXPECT_TRUE(Shown(h, "GamePanel"));
  BoardBot bot(h);
  EXPECT_TRUE(h.game().isGuide);
  for (int turn = 0; turn < 300; ++turn) {
    bot.Settle();
    const BoardBot::Cells chain = bot.FindChain();
    if (chain.empty()) break;
    const int64_t before = h.session().screen().TargetScore();
    pilot.PlayChain(chain);
    ++played.chains;
    // The chain went through the board as a drag would have: it merged.
    EXPECT_TRUE(h.game().linkLines.empty()) << "turn " << turn;
    if (!h.game().isGuide) {
      EXPECT_GT(h.session().screen().TargetScore(), before) << "turn " << turn;
    }
  }
  EXPECT_FALSE(h.game().isGuide);
  EXPECT_EQ(h.session().user().guideStep, GameUser::kGuideDone);
  // The farewell, then the revive offer (left with the back key) or the result at once.
  for (int i = 0; i < 15 * 60 && !Shown(h, "PassPanel"); ++i) {
    if (Shown(h, "RevivePanel") && !h.session().screen().isEnd) pilot.Back();
    h.StepFrames(1);
  }
  played.finished = Shown(h, "PassPanel");
  h.StepFrames(1);
  pilot.Act({{"wait_frames", 1}});
  played.score = h.session().screen().TargetScore();
  played.levels = Levels(h.game());
  played.replay = pilot.replay();
  return played;
}

// The replay holds nothing but keys (or pad buttons) and waits.
void ExpectOnly(const json& replay, const std::vector<std::string>& kinds) {
  for (const json& a : replay) {
    const std::string kind = a.begin().key();
    EXPECT_TRUE(kind == "wait_frames" || std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) << a.dump();
  }
}

class KeyPlayTest : public ::testing::TestWithParam<KeyPilot::Device> {};

// The whole first game, tutorial included, played with keys alone (or a gamepad alone) in the
// harness, then the program plays the written replay to the same end.
TEST_P(KeyPlayTest, TheFirstGameIsPlayedToTheResultAndTheProgramReplaysIt) {
  const bool keys = GetParam() == KeyPilot::Device::Keys;
  const PlayedGame game = PlayFirstGame(GetParam());
  ASSERT_TRUE(game.finished);
  EXPECT_GT(game.chains, 4);
  EXPECT_GT(game.score, 0);
  ExpectOnly(game.replay, std::vector<std::string>{keys ? "key" : "pad"});

  TempFolder dir;
  const std::string replay = dir.Write("game.json", game.replay.dump(1));
  const std::string dump = dir.File("dump.json");
  std::ostringstream out, err;
  ASSERT_EQ(
      Program::Run({"--offscreen", "--fast", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--seed",
                    std::to_string(kSeed), "--data-dir", dir.File("data"), "--replay", replay, "--dump-state", dump},
                   out, err),
      0)
      << err.str();
  std::ifstream in(dump);
  const json d = json::parse(in);
  EXPECT_EQ(d["board"]["levels"], game.levels);
  EXPECT_EQ(d["score"]["target"], game.score);
  EXPECT_NE(std::find(d["panels"].begin(), d["panels"].end(), "PassPanel"), d["panels"].end()) << d["panels"].dump();
  EXPECT_EQ(d["user"]["guideStep"], GameUser::kGuideDone);
  EXPECT_EQ(d["user"]["bestRecord"], game.score);
}

// The keys-only replay the README names does what it says: through the ads question and the
// menu, the tutorial's first link, then the pause.
TEST(KeyReplayFileTest, TheShippedKeysOnlyReplayLinksTheFirstTutorialChainAndPauses) {
  TempFolder dir;
  const std::string dump = dir.File("dump.json");
  std::ostringstream out, err;
  ASSERT_EQ(Program::Run({"--offscreen", "--fast", "--seed", "2", "--data-dir", dir.File("data"), "--replay",
                          std::string(QM_SOURCE_DIR) + "/tools/replays/keys_only.json", "--dump-state", dump},
                         out, err),
            0)
      << err.str();
  std::ifstream in(dump);
  const json d = json::parse(in);
  for (const char* panel : {"GamePanel", "PausePanel"})
    EXPECT_NE(std::find(d["panels"].begin(), d["panels"].end(), panel), d["panels"].end()) << panel;
  // The second tutorial layout, 2 2 4 across the middle row, is up: the first link merged.
  const json& levels = d["board"]["levels"];
  const int mid = d["board"]["columns"].get<int>() / 2;
  const int row = d["board"]["rows"].get<int>() / 2;
  EXPECT_EQ(levels[mid - 1][row], 0);
  EXPECT_EQ(levels[mid][row], 0);
  EXPECT_EQ(levels[mid + 1][row], 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyPlayTest, ::testing::Values(KeyPilot::Device::Keys, KeyPilot::Device::Pad),
                         [](const ::testing::TestParamInfo<KeyPilot::Device>& device) {
                           return device.param == KeyPilot::Device::Keys ? std::string("Keys") : std::string("Gamepad");
                         });

}  // namespace
}  // namespace qm

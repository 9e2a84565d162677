#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using json = nlohmann::ordered_json;

json ReadJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in);
}

class ProgramTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return Program::Run(args, out, err);
  }
  TempFolder dir;
  std::ostringstream out, err;
};

TEST_F(ProgramTest, DumpStateHasEveryPartInOrderAndTheScreenshotIsWritten) {
  const std::string dump = dir.File("dump.json");
  const std::string shot = dir.File("shot.png");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "30", "--guide-step", "4", "--seed", "3", "--dump-state", dump,
                 "--screenshot", shot}),
            0)
      << err.str();
  const json d = ReadJson(dump);
  std::vector<std::string> keys;
  for (const auto& item : d.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"frame", "board", "score", "tips", "panels", "buttons", "user", "log"}));
  EXPECT_EQ(d["frame"], 30);

  const json& board = d["board"];
  const int columns = board["columns"];
  const int rows = board["rows"];
  EXPECT_GE(columns, 2);
  EXPECT_GE(rows, 2);
  ASSERT_EQ(board["levels"].size(), static_cast<size_t>(columns));
  for (const json& column : board["levels"]) {
    ASSERT_EQ(column.size(), static_cast<size_t>(rows));
    for (const json& level : column) EXPECT_GE(level.get<int>(), 0);  // a full board after the first fill
  }
  EXPECT_EQ(d["score"], json::parse(R"({"target": 0, "shown": 0, "best": 0})"));
  EXPECT_EQ(d["tips"], json::parse(R"({"light": 0, "remove": 0, "undo": 0})"));
  EXPECT_EQ(d["panels"], json::array());
  EXPECT_TRUE(d["buttons"].is_array());
  EXPECT_EQ(d["user"], json::parse(R"({"guideStep": 4})"));
  ASSERT_TRUE(d["log"].is_array());
  bool seedLogged = false;
  for (const json& line : d["log"]) seedLogged = seedLogged || line.get<std::string>().find("random seed 3") != std::string::npos;
  EXPECT_TRUE(seedLogged);

  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  SDL_FreeSurface(png);
}

TEST_F(ProgramTest, TheSameSeedDealsTheSameBoardAndTheTutorialStepIsKept) {
  std::vector<json> boards;
  for (const char* seed : {"11", "11", "12"}) {
    const std::string dump = dir.File(std::string("dump") + seed + std::to_string(boards.size()) + ".json");
    ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "5", "--guide-step", "4", "--seed", seed, "--dump-state", dump}), 0)
        << err.str();
    boards.push_back(ReadJson(dump)["board"]);
  }
  EXPECT_EQ(boards[0], boards[1]);
  EXPECT_NE(boards[0], boards[2]);

  const std::string dump = dir.File("tutorial.json");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "5", "--guide-step", "1", "--dump-state", dump}), 0);
  EXPECT_EQ(ReadJson(dump)["user"]["guideStep"], 1);
}

TEST_F(ProgramTest, ReplayRunsThenSixtyMoreFramesAndABadReplayExitsTwoWithTheLine) {
  const std::string dump = dir.File("dump.json");
  const std::string replay = dir.Write("ok.json", R"([
    {"wait_frames": 10},
    {"tap_cell": [0, 0]},
    {"wait_seconds": 0.5}
  ])");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--guide-step", "4", "--replay", replay, "--dump-state", dump}), 0) << err.str();
  EXPECT_EQ(ReadJson(dump)["frame"], 10 + 1 + 30 + Program::kFramesAfterReplay);
  // --frames still has the last word.
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "5", "--replay", replay, "--dump-state", dump}), 0);
  EXPECT_EQ(ReadJson(dump)["frame"], 5);

  const std::string bad = dir.Write("bad.json", "[\n  {\"wait_frames\": 1},\n  {\"jump\": 3}\n]\n");
  EXPECT_EQ(Run({"--offscreen", "--fast", "--replay", bad}), 2);
  EXPECT_NE(err.str().find(bad + ":3: action 2: unknown action"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--offscreen", "--fast", "--replay", dir.File("missing.json")}), 2);
  EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
}

TEST_F(ProgramTest, UnwritableOutputsFailWithOne) {
  EXPECT_EQ(Run({"--offscreen", "--fast", "--frames", "2", "--dump-state", dir.File("no/such/dir/d.json")}), 1);
  EXPECT_NE(err.str().find("cannot write the state dump"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--offscreen", "--fast", "--frames", "2", "--screenshot", dir.File("no/such/dir/s.png")}), 1);
  EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace qm

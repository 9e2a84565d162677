/*
 * Runs the whole program through Program::Run with --offscreen and --fast, then checks the exit
 * code, the error text, the state dump and the screenshot. A game gets played by a replay file:
 * either written by hand or recorded from a bot that plays in a GameHarness, whose board and score
 * the program must then reach by itself. What one run leaves behind lives in its data directory,
 * so tests take a fresh directory for a clean start and pass the same one again to see a game
 * continued. Exit codes are 0 for success, 1 for an output that cannot be written and 2 for a bad
 * replay.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/layout/board_layout.h"
#include "app/program.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "state/game_user.h"
#include "state/storage.h"
#include "support/board_bot.h"
#include "support/ending_game.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using json = nlohmann::ordered_json;

// The json here is ordered_json, which keeps keys in file order and compares objects in that order
// too. A missing or broken dump makes parse throw, which fails the test.
json ReadJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Holds the temporary folder and the two streams shared by a test's runs. FreshData counts up
// before it names a directory, so the first is data1, and a test that wants to reuse one must keep
// the returned path.
class ProgramTest : public ::testing::Test {
 protected:
  // Empties both streams first, so err.str() in a check speaks of the latest run only.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return Program::Run(args, out, err);
  }
  // A data directory no other run has used.
  std::string FreshData() { return dir.File("data" + std::to_string(++dataDirs)); }
  TempFolder dir;
  std::ostringstream out, err;
  int dataDirs = 0;
};

// What a player does before the first move: answers the ads question once it is asked, then
// starts from the menu; the game screen is up at the end of the frame of that press.
json ToTheGame() {
  return json::parse(R"([{"wait_frames": 4}, {"press": "DontDestroyOnLoad/Ads/Consent/Card/Decline"},
                         {"press": "MenuPanel/Start"}])");
}
// Four waited frames and one for each of the two presses: 4 + 1 + 1 = 6. It must change together
// with ToTheGame, since tests add their frames of play to it.
constexpr int kFramesToTheGame = 6;

// Joins the columns one after another, so on a board of 7 rows column 2, row 3 lands at 2 * 7 + 3
// = 17. The saved lastGames list uses the same order, which lets the two be compared directly.
std::vector<int32_t> Flat(const json& board) {
  std::vector<int32_t> levels;
  for (const json& column : board["levels"])
    for (const json& level : column) levels.push_back(level.get<int32_t>());
  return levels;
}

// The run lasts 36 frames: 6 to reach the game screen and 30 of play, which is the half second
// expected of lastTime at 60 frames a second.
TEST_F(ProgramTest, DumpStateHasEveryPartInOrderAndTheScreenshotIsWritten) {
  const std::string dump = dir.File("dump.json");
  const std::string shot = dir.File("shot.png");
  const std::string start = dir.Write("start.json", ToTheGame().dump());
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", std::to_string(kFramesToTheGame + 30), "--guide-step", "4",
                 "--seed", "3", "--tips", "3", "--data-dir", FreshData(), "--replay", start, "--dump-state", dump,
                 "--screenshot", shot}),
            0)
      << err.str();
  const json d = ReadJson(dump);
  std::vector<std::string> keys;
  for (const auto& item : d.items()) keys.push_back(item.key());
  // The order of the parts is checked along with their names, which works only because the parsed
  // json keeps the file's order.
  EXPECT_EQ(keys, (std::vector<std::string>{"frame", "board", "score", "tips", "cursor", "focus", "panels", "buttons",
                                            "user", "log"}));
  EXPECT_EQ(d["frame"], kFramesToTheGame + 30);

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
  // Closing kept the game: the record holds the board; no best before a game has ended.
  EXPECT_EQ(d["score"], json::parse(R"({"target": 0, "shown": 0, "best": -1})"));
  EXPECT_EQ(d["tips"], json::parse(R"({"light": 3, "remove": 3, "undo": 3})"));
  EXPECT_EQ(d["panels"], json::parse(R"(["BkgPanel", "GamePanel", "TopPanel"])"));
  EXPECT_TRUE(d["buttons"].is_array());
  const json& user = d["user"];
  EXPECT_EQ(user["guideStep"], 4);
  EXPECT_EQ(user["bestRecord"], -1);
  // The kept game must be the very board in the dump, cell by cell.
  EXPECT_EQ(user["lastGames"].get<std::vector<int32_t>>(), Flat(board));
  EXPECT_NEAR(user["lastTime"].get<double>(), 0.5, 1e-4);  // 30 frames of play
  ASSERT_TRUE(d["log"].is_array());
  // The log holds other lines as well, so one line that names the seed is enough.
  bool seedLogged = false;
  for (const json& line : d["log"])
    seedLogged = seedLogged || line.get<std::string>().find("random seed 3") != std::string::npos;
  EXPECT_TRUE(seedLogged);

  // IMG_Load returns null when the file is missing or is no picture, hence the assert before the
  // size is read. The surface belongs to the caller and has to be freed. No --size was given, so
  // the default 540 x 960 applies.
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  SDL_FreeSurface(png);
}

TEST_F(ProgramTest, TheSameSeedDealsTheSameBoardAndTheTutorialStepIsTaken) {
  const std::string start = dir.Write("start.json", ToTheGame().dump());
  std::vector<json> boards;
  // Runs 0 and 1 share a seed and must agree; run 2 has another and must differ. Each gets a fresh
  // data directory, because a game kept by the run before would be continued instead of a new one
  // being dealt.
  for (const char* seed : {"11", "11", "12"}) {
    // The index in the name keeps the two dumps of seed 11 apart: dump110.json and dump111.json.
    const std::string dump = dir.File(std::string("dump") + seed + std::to_string(boards.size()) + ".json");
    ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", std::to_string(kFramesToTheGame + 5), "--guide-step", "4",
                   "--seed", seed, "--data-dir", FreshData(), "--replay", start, "--dump-state", dump}),
              0)
        << err.str();
    boards.push_back(ReadJson(dump)["board"]);
  }
  EXPECT_EQ(boards[0], boards[1]);
  EXPECT_NE(boards[0], boards[2]);

  // Step 1 of the tutorial lays out three dots, and no tutorial game is kept.
  const std::string dump = dir.File("tutorial.json");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", std::to_string(kFramesToTheGame + 5), "--guide-step", "1",
                 "--data-dir", FreshData(), "--replay", start, "--dump-state", dump}),
            0);
  const json d = ReadJson(dump);
  const std::vector<int32_t> levels = Flat(d["board"]);
  // An empty cell is dumped as -1, so counting levels from 0 up counts the dots.
  EXPECT_EQ(std::count_if(levels.begin(), levels.end(), [](int32_t l) { return l >= 0; }), 3);
  EXPECT_EQ(d["user"], json::object());
}

TEST_F(ProgramTest, ReplayRunsThenSixtyMoreFramesAndABadReplayExitsTwoWithTheLine) {
  const std::string dump = dir.File("dump.json");
  const std::string replay = dir.Write("ok.json", R"([
    {"wait_frames": 10},
    {"tap_cell": [0, 0]},
    {"key": "Enter"},
    {"wait_seconds": 0.5}
  ])");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--guide-step", "4", "--data-dir", FreshData(), "--replay", replay,
                 "--dump-state", dump}),
            0)
      << err.str();
  // The tap and the key take one frame each, and half a second is 30 frames, so the replay itself
  // covers 42 before the extra ones.
  EXPECT_EQ(ReadJson(dump)["frame"], 10 + 1 + 1 + 30 + Program::kFramesAfterReplay);
  // --frames still has the last word.
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "5", "--data-dir", FreshData(), "--replay", replay,
                 "--dump-state", dump}),
            0);
  EXPECT_EQ(ReadJson(dump)["frame"], 5);

  const std::string bad = dir.Write("bad.json", "[\n  {\"wait_frames\": 1},\n  {\"jump\": 3}\n]\n");
  EXPECT_EQ(Run({"--offscreen", "--fast", "--data-dir", FreshData(), "--replay", bad}), 2);
  EXPECT_NE(err.str().find(bad + ":3: action 2: unknown action"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--offscreen", "--fast", "--data-dir", FreshData(), "--replay", dir.File("missing.json")}), 2);
  EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
  // 1e400 is too large for a double, so the JSON parser rejects the file as a whole. The message
  // then has no line or action, and the reason follows the file name at once.
  const std::string huge = dir.Write("huge.json", "[1e400]");
  EXPECT_EQ(Run({"--offscreen", "--fast", "--data-dir", FreshData(), "--replay", huge}), 2);
  EXPECT_NE(err.str().find(huge + ": cannot be read"), std::string::npos) << err.str();

  // A replay names cells of the 7 x 7 board only.
  const Game::Grid board = BoardCells();
  // The messages below spell out columns 0 to 6 and rows 0 to 6, so a board of another size should
  // stop the test here.
  ASSERT_EQ(board.columns, 7);
  ASSERT_EQ(board.rows, 7);
  struct OffBoard {
    const char* action;
    const char* named;
  };
  // The cases take both ends of the 32-bit range, the first column and the first row past the
  // edge, and a drag that starts on the board and leaves it at its third cell. In that drag the
  // message has to name the cell that is off, not the first one.
  for (const OffBoard& c :
       {OffBoard{R"({"tap_cell": [2147483647, 0]})", "cell (2147483647, 0)"},
        OffBoard{R"({"tap_cell": [0, -2147483648]})", "cell (0, -2147483648)"},
        OffBoard{R"({"drag_cells": [[0, 0], [0, 1], [-1, 1]]})", "cell (-1, 1)"},
        OffBoard{R"({"tap_cell": [0, 7]})", "cell (0, 7)"}, OffBoard{R"({"drag_cells": [[7, 0]]})", "cell (7, 0)"}}) {
    const std::string off = dir.Write("off.json", std::string("[\n  {\"wait_frames\": 1},\n  ") + c.action + "\n]\n");
    EXPECT_EQ(Run({"--offscreen", "--fast", "--data-dir", FreshData(), "--replay", off}), 2) << c.action;
    EXPECT_NE(err.str().find(off + ":3: action 2: " + c.named + " is not on the board (columns 0 to 6, rows 0 to 6)"),
              std::string::npos)
        << err.str();
  }
}

TEST_F(ProgramTest, ASettingsFileThatCannotBeReadIsLoggedAndThePlayGoesOn) {
  // The first text holds a number no double can hold; the second is well-formed but nested 60000
  // levels deep, which would exhaust the stack of code that recurses once per level.
  for (const std::string& text : {std::string(R"({"a":1e400})"), std::string(60000, '[') + std::string(60000, ']')}) {
    // Both rounds write to the same path, so a line left from the first would satisfy the search
    // in the second.
    Log::Clear();
    const std::string settings = dir.Write("settings.json", text);
    EXPECT_EQ(Run({"--offscreen", "--fast", "--frames", "3", "--data-dir", FreshData(), "--settings", settings}), 0);
    bool logged = false;
    for (const std::string& line : Log::Recent())
      logged = logged || line.find("settings: " + settings) != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

// Every size the command line accepts draws, up to 8192 pixels a side.
TEST_F(ProgramTest, EveryAcceptedSizeDrawsAFullSizeScreenshot) {
  // Besides the full square, the sizes include strips a single pixel wide or high. The text serves
  // as the argument, the file name and the expected result.
  for (const char* size : {"5000x960", "8192x8192", "8192x1", "1x8192"}) {
    SCOPED_TRACE(size);
    const std::string shot = dir.File(std::string(size) + ".png");
    ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "3", "--size", size, "--data-dir", FreshData(), "--screenshot",
                   shot}),
              0)
        << err.str();
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::to_string(picture->w) + "x" + std::to_string(picture->h), size);
    SDL_FreeSurface(picture);
  }
}

// The folders in these paths do not exist, so the files cannot be created. The game itself runs
// normally, and the failure still has to show in the exit code.
TEST_F(ProgramTest, UnwritableOutputsFailWithOne) {
  EXPECT_EQ(Run({"--offscreen", "--fast", "--frames", "2", "--data-dir", FreshData(), "--dump-state",
                 dir.File("no/such/dir/d.json")}),
            1);
  EXPECT_NE(err.str().find("cannot write the state dump"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--offscreen", "--fast", "--frames", "2", "--data-dir", FreshData(), "--screenshot",
                 dir.File("no/such/dir/s.png")}),
            1);
  EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
}

// Plays a game with the bot in the harness and writes what it did as a replay: the frames it
// waited and the chains it dragged, so the program plays the same game.
struct RecordedGame {
  // The actions in the replay format, starting with the way to the game screen.
  json replay = json::array();
  // Levels by column, with -1 for an empty cell, as in the dump.
  json board;
  int64_t score = 0;
  // Stays false if the result screen did not come up in time; callers check it before they trust
  // the rest.
  bool finished = false;
};

// Plays in the harness and writes each step down as it goes. The program reaches the same end only
// if it starts with the same seed and the same stored data, and if no frame of the harness is
// missing from the replay or counted twice.
RecordedGame RecordGame(uint32_t seed, const std::string& dataDir) {
  RecordedGame game;
  GameHarness::Options o;
  o.guideStep = GameUser::kGuideDone;
  o.seed = seed;
  o.dataDir = dataDir;
  o.scenes = true;
  GameHarness h(o);
  std::string error;
  game.replay = ToTheGame();
  EXPECT_TRUE(h.PlayReplay(game.replay.dump(), error)) << error;
  // The frame up to which the replay already accounts for the time. With 6 here and a frame count
  // of 100 at the next move, waited() records a wait of 94.
  int64_t played = h.engine().FrameCount();
  BoardBot bot(h);
  auto waited = [&] {
    game.replay.push_back({{"wait_frames", h.engine().FrameCount() - played}});
    played = h.engine().FrameCount();
  };
  // The bot stops when it finds no chain; 200 turns is only a cap against a game that does not
  // end.
  for (int turn = 0; turn < 200; ++turn) {
    const BoardBot::Cells chain = bot.FindChain();
    if (chain.empty()) break;
    waited();
    json cells = json::array();
    for (const ReplayAction::Cell& c : chain) cells.push_back({c[0], c[1]});
    game.replay.push_back({{"drag_cells", cells}});
    h.DragCells(chain);
    // The drag action spends its own frames when it is replayed, so they must not be recorded
    // again as a wait. The frames Settle runs next do count, and go into the following waited().
    played = h.engine().FrameCount();
    bot.Settle();
  }
  // The end: the farewell pulse, the revive offer's ten seconds, then the result.
  const View* result = h.scene().Root().Find("PassPanel");
  // Both signs are needed: the game has stopped and the result panel is showing. A panel that was
  // not found counts as not over.
  const auto over = [&] { return h.game().status == PLAYSTATUS::STOP && result && result->ActiveInHierarchy(); };
  // At most 900 frames, 15 seconds, which leaves room for the ten seconds of the offer.
  for (int i = 0; i < 15 * 60 && !over(); ++i) h.StepFrames(1);
  // Without this last wait the replay would end at the final move, before the result screen.
  waited();
  game.finished = over();
  game.score = h.session().screen().TargetScore();
  json levels = json::array();
  for (const auto& column : h.game().dots) {
    json c = json::array();
    for (const Dot* d : column) c.push_back(d ? d->numberLevel : -1);
    levels.push_back(c);
  }
  game.board = levels;
  return game;
}

TEST_F(ProgramTest, AReplayOfAFinishedGameGivesTheSameDumpEveryTime) {
  // After a start that left a game one move from its end, so this one ends within a move or two.
  const std::string recorded = FreshData();
  // The recording plays in its own directory, so what it saves there does not reach the runs
  // below.
  EndingGame::Store(recorded);
  const RecordedGame game = RecordGame(4, recorded);
  ASSERT_TRUE(game.finished);
  const std::string replay = dir.Write("game.json", game.replay.dump(1));
  std::vector<json> dumps;
  for (int run = 0; run < 2; ++run) {
    // One data directory path for both runs, made afresh, so even the log lines match.
    const std::string data = dir.File("same-data");
    // A finished run leaves a best score and no game to continue, so the second run would start
    // from other data. The directory is emptied first and the ending game stored after it.
    std::filesystem::remove_all(data);
    EndingGame::Store(data);
    const std::string dump = dir.File("finished" + std::to_string(run) + ".json");
    // The log's ring is the process's: only this run's lines.
    Log::Clear();
    ASSERT_EQ(Run({"--offscreen", "--fast", "--guide-step", "4", "--seed", "4", "--data-dir", data, "--replay", replay,
                   "--dump-state", dump}),
              0)
        << err.str();
    dumps.push_back(ReadJson(dump));
  }
  // Compares the whole dumps, log lines and key order included.
  EXPECT_EQ(dumps[0], dumps[1]);

  // The program played the bot's game to the same end.
  const json& d = dumps[0];
  EXPECT_EQ(d["board"]["levels"], game.board);
  EXPECT_EQ(d["score"]["target"], game.score);
  // The score on the screen has caught up with the real one by the time of the dump.
  EXPECT_EQ(d["score"]["shown"], game.score);
  EXPECT_EQ(d["score"]["best"], game.score);
  EXPECT_NE(std::find(d["buttons"].begin(), d["buttons"].end(), "PassPanel/Continue"), d["buttons"].end());
  // A finished game is not kept, so the next start has nothing to continue.
  EXPECT_EQ(d["user"]["lastGames"], json::array());
  EXPECT_EQ(d["user"]["bestRecord"], game.score);
}

TEST_F(ProgramTest, ClosingKeepsTheGameAndTheNextStartContinuesIt) {
  // The harness only finds out which chain to drag and how long to wait before it; the move itself
  // is not played here. The program gets the same seed, 21, so the chain lies on the same cells.
  const RecordedGame first = [] {
    GameHarness::Options o;
    o.guideStep = GameUser::kGuideDone;
    o.seed = 21;
    o.scenes = true;
    GameHarness h(o);
    RecordedGame g;
    g.replay = ToTheGame();
    std::string error;
    EXPECT_TRUE(h.PlayReplay(g.replay.dump(), error)) << error;
    const int64_t started = h.engine().FrameCount();
    BoardBot bot(h);
    // Setting up the bot may run frames, and the replay has to wait for as many before the drag.
    g.replay.push_back({{"wait_frames", h.engine().FrameCount() - started}});
    json cells = json::array();
    for (const ReplayAction::Cell& c : bot.FindChain()) cells.push_back({c[0], c[1]});
    g.replay.push_back({{"drag_cells", cells}});
    return g;
  }();
  const std::string data = FreshData();
  const std::string played = dir.File("played.json");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--guide-step", "4", "--seed", "21", "--data-dir", data, "--replay",
                 dir.Write("move.json", first.replay.dump()), "--dump-state", played}),
            0)
      << err.str();
  const json before = ReadJson(played);
  // With a score of 0 the comparisons below would also hold for a new game, so the move must have
  // scored.
  ASSERT_GT(before["score"]["target"].get<int64_t>(), 0);

  const std::string next = dir.File("next.json");
  // The seed differs on purpose: a newly dealt board would not match the kept one. No --guide-step
  // is given either, so the 4 expected at the end has to come from the saved data.
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", std::to_string(kFramesToTheGame + 3), "--seed", "5", "--data-dir",
                 data, "--replay", dir.Write("start.json", ToTheGame().dump()), "--dump-state", next}),
            0)
      << err.str();
  const json after = ReadJson(next);
  EXPECT_EQ(after["board"], before["board"]);
  EXPECT_EQ(after["score"]["target"], before["score"]["target"]);
  EXPECT_EQ(after["score"]["shown"], before["score"]["target"]);
  EXPECT_EQ(after["user"]["lastRecord"], before["score"]["target"]);
  EXPECT_EQ(after["user"]["guideStep"], 4);
}

// Closing the program while the revive offer is up declines it: the score is the best and the
// game is over, so the next start plays a new game instead of the offer again.
// A record tagged right but with a play time far beyond the clock's is continued at the longest
// time the clock shows, not at a time that wrapped.
TEST_F(ProgramTest, AStoredPlayTimeBeyondTheClockIsReadAsTheLongestItShows) {
  const std::string data = FreshData();
  // The first value is 2^31, one more than a signed 32-bit integer holds, and the second is far
  // beyond any integer type. A negative time is read as 0.
  for (const double stored : {2147483648.0, 1e30, -5.0}) {
    {
      // The store lives only in this block, so it is gone before the program opens the same
      // directory.
      const PreferenceStore store(data);
      Storage::Init("");
      GameUser user;
      user.guideStep = GameUser::kGuideDone;
      // One level for each of the 7 x 7 cells.
      user.lastGames.assign(49, 0);
      user.lastRecord = 8;
      // Only lastTime is replaced in a record GameUser wrote itself, so the rest of it stays
      // valid. The score of 8 has to come back in the dump, which shows that the record was
      // continued and not dropped.
      json record = json::parse(user.ToJson());
      record["lastTime"] = stored;
      Storage::WriteConfig(Storage::TypeUseInfo, record.dump());
    }
    const std::string dump = dir.File("clock.json");
    ASSERT_EQ(Run({"--offscreen", "--fast", "--data-dir", data, "--replay", dir.Write("start.json", ToTheGame().dump()),
                   "--dump-state", dump}),
              0)
        << err.str();
    const json state = ReadJson(dump);
    const double kept = state["user"]["lastTime"].get<double>();
    const double longest = stored < 0 ? 0 : GameUser::kMaxPlayTime;
    // Closing saves the clock: the time it was read as, plus the frames it ran.
    EXPECT_GE(kept, longest) << stored;
    // Five seconds is well above what the run adds: the 6 frames to the game screen and the few
    // after the replay.
    EXPECT_LT(kept, longest + 5) << stored;
    EXPECT_EQ(state["score"]["target"], 8) << stored;
  }
}

TEST_F(ProgramTest, ClosingDuringTheReviveOfferDeclinesIt) {
  const std::string data = FreshData();
  EndingGame::Store(data);
  // The stored game ends with one drag from cell (0, 1) to (0, 0). The 4 seconds after it are
  // enough for the offer to appear but not for its ten seconds to run out, so the program closes
  // while it is still up.
  json replay = ToTheGame();
  replay.push_back({{"wait_seconds", 1.5}});
  replay.push_back({{"drag_cells", json::array({json::array({0, 1}), json::array({0, 0})})}});
  replay.push_back({{"wait_seconds", 4}});
  const std::string closed = dir.File("closed.json");
  ASSERT_EQ(Run({"--offscreen", "--fast", "--seed", "4", "--data-dir", data, "--replay",
                 dir.Write("to-the-offer.json", replay.dump()), "--dump-state", closed}),
            0)
      << err.str();
  const json d = ReadJson(closed);
  const json& panels = d["panels"];
  // If the offer were not on screen at the end, the checks below would only describe an ordinary
  // finished game.
  ASSERT_NE(std::find(panels.begin(), panels.end(), "RevivePanel"), panels.end()) << panels;
  const int64_t score = d["score"]["target"].get<int64_t>();
  EXPECT_GT(score, 0);
  // The score counts as the best and no game is kept, as if the offer had been declined.
  EXPECT_EQ(d["user"]["bestRecord"], score);
  EXPECT_EQ(d["user"]["lastGames"], json::array());
  EXPECT_EQ(d["user"]["lastRecord"], 0);

  const std::string next = dir.File("next.json");
  // A new seed on the same data directory, with 120 frames so that an ended game would have time
  // to bring its panels back.
  ASSERT_EQ(Run({"--offscreen", "--fast", "--frames", "120", "--seed", "5", "--data-dir", data, "--replay",
                 dir.Write("start.json", ToTheGame().dump()), "--dump-state", next}),
            0)
      << err.str();
  const json after = ReadJson(next);
  // The score starts again from 0 while the best from the closed game is still there, and neither
  // the offer nor the result is among the panels.
  EXPECT_EQ(after["score"]["target"], 0);
  EXPECT_EQ(after["score"]["best"], score);
  EXPECT_EQ(after["panels"], json::parse(R"(["BkgPanel", "GamePanel", "TopPanel"])"));
  EXPECT_NE(after["board"]["levels"][1][0], 7) << "not the ended board again";
}

}  // namespace
}  // namespace qm

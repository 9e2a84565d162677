#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/game.h"
#include "state/game_user.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Starts `args` with these environment variables added (or replaced; an empty value leaves the
// variable out), its output into a file; the process, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& outputFile) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [name, value] : env)
    if (!value.empty()) vars.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = args;
  std::vector<char*> argv;
  for (std::string& a : argCopy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// The exit status of a process started by Spawn; -1 when it ended by a signal.
int Wait(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

Outcome RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                   const std::string& outputFile) {
  Outcome outcome;
  outcome.status = Wait(Spawn(args, env, outputFile));
  outcome.output = ReadAll(outputFile);
  return outcome;
}

// Waits until `file` holds `text` (a minute at most, for a loaded machine); false when it never does
// or `pid` ended first.
bool WaitForText(const std::string& file, const std::string& text, pid_t pid) {
  for (int i = 0; i < 600; ++i) {
    if (ReadAll(file).find(text) != std::string::npos) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    usleep(100 * 1000);
  }
  return false;
}

bool Holds(const std::string& bytes, const std::string& part) {
  return memmem(bytes.data(), bytes.size(), part.data(), part.size()) != nullptr;
}

// One move found by the bot on seed 21's board, after the ads question and the menu.
json OneMerge() {
  GameHarness::Options o;
  o.guideStep = GameUser::kGuideDone;
  o.seed = 21;
  o.scenes = true;
  GameHarness h(o);
  json replay = json::parse(R"([{"wait_frames": 4}, {"press": "DontDestroyOnLoad/Ads/Consent/Card/Decline"},
                                {"press": "MenuPanel/Start"}])");
  std::string error;
  EXPECT_TRUE(h.PlayReplay(replay.dump(), error)) << error;
  const int64_t started = h.engine().FrameCount();
  BoardBot bot(h);
  const BoardBot::Cells chain = bot.FindChain();
  EXPECT_FALSE(chain.empty());
  replay.push_back({{"wait_frames", h.engine().FrameCount() - started}});
  json cells = json::array();
  for (const ReplayAction::Cell& c : chain) cells.push_back({c[0], c[1]});
  replay.push_back({{"drag_cells", cells}});
  return replay;
}

// The build installed into a temporary prefix with DESTDIR, then moved elsewhere: it runs from
// there on its own files alone.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempFolder();
    const fs::path stage = root_->path() / "stage";
    // Stripped, as a package installs it: clang keeps absolute source paths in the debug names of
    // lambdas, and debug sections are the debugger's, not the program's.
    const Outcome installed = RunProgram({"cmake", "--install", QM_BINARY_DIR, "--prefix", "/usr", "--strip"},
                                         {{"DESTDIR", stage.string()}}, root_->File("install.txt"));
    ASSERT_EQ(installed.status, 0) << installed.output;
    // Somewhere else than where it was installed: nothing may depend on the install path either.
    prefix_ = root_->path() / "moved" / "usr";
    fs::create_directories(prefix_.parent_path());
    fs::rename(stage / "usr", prefix_);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  // The player's folders inside the test's, and no system data folder to fall back on.
  std::map<std::string, std::string> Home() const {
    return {{"XDG_DATA_DIRS", dir.File("no-system-data")},
            {"XDG_STATE_HOME", dir.File("state")},
            {"XDG_CONFIG_HOME", dir.File("config")},
            {"XDG_DATA_HOME", dir.File("data")}};
  }
  Outcome Run(const fs::path& prefix, std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    const std::string output = dir.File("output" + std::to_string(++runs) + ".txt");
    return RunProgram(Command(prefix, std::move(args)), Environment(env), output);
  }
  // Starts the program without waiting; its output goes to `output`.
  pid_t Start(std::vector<std::string> args, const std::string& output, std::map<std::string, std::string> env = {}) {
    return Spawn(Command(prefix_, std::move(args)), Environment(env), output);
  }
  static std::vector<std::string> Command(const fs::path& prefix, std::vector<std::string> args) {
    args.insert(args.begin(), (prefix / "bin" / "quillomar").string());
    return args;
  }
  std::map<std::string, std::string> Environment(const std::map<std::string, std::string>& env) const {
    std::map<std::string, std::string> all = Home();
    for (const auto& [name, value] : env) all[name] = value;
    return all;
  }

  static inline TempFolder* root_ = nullptr;
  static inline fs::path prefix_;
  TempFolder dir;
  int runs = 0;
};

TEST_F(InstallTest, TheInstallHoldsEveryFileInItsPlace) {
  const std::vector<std::string> files = {
      "bin/quillomar",
      "libexec/quillomar/quillomar-sandbox",
      "share/quillomar/text/words.json",
      "share/quillomar/themes.json",
      "share/quillomar/quillomar.svg",
      "share/quillomar/music/btn.wav",
      "share/quillomar/music/p14.wav",
      "share/applications/org.quillomar.Quillomar.desktop",
      "share/metainfo/org.quillomar.Quillomar.metainfo.xml",
      "share/icons/hicolor/scalable/apps/org.quillomar.Quillomar.svg",
      "share/icons/hicolor/48x48/apps/org.quillomar.Quillomar.png",
      "share/icons/hicolor/512x512/apps/org.quillomar.Quillomar.png",
      "share/man/man6/quillomar.6",
      "share/man/man1/quillomar-sandbox.1",
  };
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  // The window's icon and the desktop's are one picture.
  EXPECT_EQ(ReadAll(prefix_ / "share/quillomar/quillomar.svg"),
            ReadAll(prefix_ / "share/icons/hicolor/scalable/apps/org.quillomar.Quillomar.svg"));
}

TEST_F(InstallTest, NoBinaryPointsIntoTheBuildOrSourceTree) {
  for (const char* program : {"bin/quillomar", "libexec/quillomar/quillomar-sandbox"}) {
    const std::string bytes = ReadAll(prefix_ / program);
    ASSERT_FALSE(bytes.empty()) << program;
    EXPECT_FALSE(Holds(bytes, QM_BINARY_DIR)) << program;
    EXPECT_FALSE(Holds(bytes, std::string(QM_SOURCE_DIR) + "/assets")) << program;
#ifndef QM_SANITIZED
    // The sanitizers name the source files in their reports; other builds name none.
    EXPECT_FALSE(Holds(bytes, QM_SOURCE_DIR)) << program;
#endif
  }
}

TEST_F(InstallTest, TheInstalledProgramPlaysAReplayWithItsTextsAndSounds) {
  const std::string replay = dir.Write("merge.json", OneMerge().dump());
  const std::string dump = dir.File("dump.json");
  const Outcome run = Run(prefix_, {"--sandbox", "--offscreen", "--fast", "--guide-step", "4", "--seed", "21",
                                    "--replay", replay, "--dump-state", dump});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(dump);
  const json state = json::parse(in);
  EXPECT_GT(state["score"]["target"].get<int64_t>(), 0) << "no merge made";

  const std::string data = (prefix_ / "share" / "quillomar").string();
  const std::string log = ReadAll(dir.File("state/quillomar/quillomar.log"));
  EXPECT_NE(log.find("data: texts " + data + "/text/words.json"), std::string::npos) << log;
  EXPECT_NE(log.find("sound: 21 clips loaded from " + data + "/music"), std::string::npos) << log;
  EXPECT_NE(log.find("sandbox: running at http://127.0.0.1:"), std::string::npos) << log;
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
  // The file has the lines without their colour tags.
  EXPECT_EQ(log.find("<color="), std::string::npos) << log;
}

TEST_F(InstallTest, MissingDataIsNamedAndTheProgramExitsOne) {
  struct Case {
    std::string remove;
    std::string named;
  };
  const std::vector<Case> cases = {
      {"share/quillomar/text/words.json", "missing data file text/words.json (looked in "},
      {"share/quillomar/themes.json", "missing data file themes.json (looked in "},
      {"share/quillomar/music/p7.wav", "missing sound clip "},
      {"share/quillomar/music", "missing data folder music (looked in "},
  };
  for (const Case& c : cases) {
    // A copy of the install (hard links: cheap) without one file.
    const fs::path copy = dir.path() / ("copy" + std::to_string(runs)) / "usr";
    fs::create_directories(copy);
    fs::copy(prefix_, copy, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    fs::remove_all(copy / c.remove);
    const Outcome run = Run(copy, {"--offscreen", "--fast", "--frames", "5"});
    EXPECT_EQ(run.status, 1) << c.remove << ": " << run.output;
    EXPECT_NE(run.output.find("quillomar: " + c.named), std::string::npos) << c.remove << ": " << run.output;
    if (c.remove.ends_with(".wav")) {
      EXPECT_NE(run.output.find((copy / c.remove).string()), std::string::npos) << run.output;
    }
  }
  // A setting that names a missing file is named as the setting's.
  const Outcome moved = Run(prefix_, {"--offscreen", "--fast", "--frames", "5"},
                            {{"QUILLOMAR_TEXT_TABLE", dir.File("nowhere/words.json")}});
  EXPECT_EQ(moved.status, 1) << moved.output;
  EXPECT_NE(moved.output.find("missing data file " + dir.File("nowhere/words.json") + " (the \"text_table\" setting)"),
            std::string::npos)
      << moved.output;
}

// A data setting of the wrong type is logged and the shipped file is used, as for any other setting.
TEST_F(InstallTest, AWrongTypedDataSettingFallsBackToTheShippedFile) {
  const std::vector<std::string> settings = {R"({"music_dir": null})", R"({"text_table": 12})",
                                             R"({"themes_file": ["x"]})", R"({"data_dir": false, "music_dir": ""})"};
  for (const std::string& text : settings) {
    const std::string file = dir.Write("settings" + std::to_string(runs) + ".json", text);
    const Outcome run = Run(prefix_, {"--settings", file, "--offscreen", "--fast", "--frames", "5"});
    EXPECT_EQ(run.status, 0) << text << ": " << run.output;
    EXPECT_NE(run.output.find("is not the name of a file or folder; using the default"), std::string::npos)
        << text << ": " << run.output;
    EXPECT_NE(run.output.find("data: texts " + (prefix_ / "share/quillomar/text/words.json").string() + ", themes " +
                              (prefix_ / "share/quillomar/themes.json").string() + ", sounds " +
                              (prefix_ / "share/quillomar/music").string()),
              std::string::npos)
        << text << ": " << run.output;
  }
}

TEST_F(InstallTest, WithoutADisplayTheWindowIsRefusedAndOffscreenStillRuns) {
  const std::map<std::string, std::string> noDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  const Outcome window = Run(prefix_, {"--frames", "5"}, noDisplay);
  EXPECT_EQ(window.status, 1) << window.output;
  EXPECT_NE(window.output.find("quillomar: no display to open the window on"), std::string::npos) << window.output;
  EXPECT_NE(window.output.find("--offscreen runs without one"), std::string::npos) << window.output;
  const Outcome offscreen = Run(prefix_, {"--offscreen", "--fast", "--frames", "5"}, noDisplay);
  EXPECT_EQ(offscreen.status, 0) << offscreen.output;
}

// A run that goes on until it is ended, on the game screen (from the menu, the ads question
// answered) once its output says so.
constexpr const char* kGameOn = "game screen: a game is on";
std::string StartTheGame(const TempFolder& dir) {
  return dir.Write("start.json", R"([{"wait_frames": 4}, {"press": "DontDestroyOnLoad/Ads/Consent/Card/Decline"},
                                     {"press": "MenuPanel/Start"}])");
}

TEST_F(InstallTest, OneCopyRunsPerDataFolderAndAKilledCopysLockIsTakenOver) {
  const std::string running = dir.File("running.txt");
  const pid_t first =
      Start({"--offscreen", "--guide-step", "4", "--replay", StartTheGame(dir), "--frames", "10000000"}, running);
  ASSERT_TRUE(WaitForText(running, kGameOn, first)) << ReadAll(running);

  // Offscreen a second copy cannot do its work: it says why and fails.
  const std::string data = dir.File("data/quillomar");
  const Outcome second = Run(prefix_, {"--offscreen", "--fast", "--frames", "5"});
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_NE(second.output.find("quillomar: Quillomar already runs on the data folder " + data + " (process " +
                               std::to_string(first) + "); a second copy would overwrite its game"),
            std::string::npos)
      << second.output;
  // Another data folder is another player's.
  const Outcome elsewhere = Run(prefix_, {"--offscreen", "--fast", "--frames", "5", "--data-dir", dir.File("other")});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.output;

  // Killed, the first copy leaves its lock file and socket behind; the next start takes them over.
  kill(first, SIGKILL);
  EXPECT_EQ(Wait(first), -1);
  EXPECT_TRUE(fs::exists(data + "/quillomar.lock"));
  const std::string dump = dir.File("after.json");
  const Outcome after = Run(prefix_, {"--offscreen", "--fast", "--frames", "5", "--dump-state", dump});
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(after.output.find("already runs"), std::string::npos) << after.output;

  // Started together, one copy plays and the other steps back.
  const std::vector<std::string> args = {"--offscreen", "--frames", "120"};
  const pid_t a = Start(args, dir.File("a.txt"));
  const pid_t b = Start(args, dir.File("b.txt"));
  const int statusA = Wait(a);
  const int statusB = Wait(b);
  EXPECT_EQ(std::min(statusA, statusB), 0) << ReadAll(dir.File("a.txt")) << ReadAll(dir.File("b.txt"));
  EXPECT_EQ(std::max(statusA, statusB), 1) << ReadAll(dir.File("a.txt")) << ReadAll(dir.File("b.txt"));
}

// A closed terminal (SIGHUP), a kill (SIGTERM) and Ctrl+C (SIGINT) each end the game as Ctrl+Q
// does: it is kept, and the next start continues that board.
TEST_F(InstallTest, EveryEndingSignalKeepsTheGame) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    const std::string name = strsignal(signal);
    const std::map<std::string, std::string> data = {{"XDG_DATA_HOME", dir.File("data-" + std::to_string(signal))}};
    const std::string output = dir.File("signalled-" + std::to_string(signal) + ".txt");
    const std::string ended = dir.File("ended-" + std::to_string(signal) + ".json");
    const pid_t game = Start({"--offscreen", "--guide-step", "4", "--replay", StartTheGame(dir), "--frames", "10000000",
                              "--dump-state", ended},
                             output, data);
    ASSERT_TRUE(WaitForText(output, kGameOn, game)) << name << ": " << ReadAll(output);
    kill(game, signal);
    ASSERT_EQ(Wait(game), 0) << name << ": " << ReadAll(output);
    std::ifstream endedIn(ended);
    const json state = json::parse(endedIn);
    json board = json::array();
    for (const json& column : state["board"]["levels"])
      for (const json& level : column) board.push_back(level);
    ASSERT_EQ(board.size(), 49u) << name;
    EXPECT_EQ(state["user"]["lastGames"], board) << name;

    // The next start shows that board.
    const std::string next = dir.File("next-" + std::to_string(signal) + ".json");
    const std::string replay = StartTheGame(dir);
    const Outcome again = Run(prefix_, {"--offscreen", "--fast", "--replay", replay, "--dump-state", next}, data);
    ASSERT_EQ(again.status, 0) << name << ": " << again.output;
    std::ifstream nextIn(next);
    EXPECT_EQ(json::parse(nextIn)["board"]["levels"], state["board"]["levels"]) << name;
  }
}

TEST_F(InstallTest, SystemDataFoldersAreSearchedWhenNothingIsBesideTheProgram) {
  // A program copied alone elsewhere finds the data through XDG_DATA_DIRS.
  const fs::path lone = dir.path() / "lone";
  fs::create_directories(lone / "bin");
  fs::copy_file(prefix_ / "bin" / "quillomar", lone / "bin" / "quillomar");
  const std::string shot = dir.File("menu.png");
  const Outcome run = Run(lone, {"--offscreen", "--fast", "--frames", "30", "--screenshot", shot},
                          {{"XDG_DATA_DIRS", dir.File("nothing") + ":" + (prefix_ / "share").string()}});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("data: texts " + (prefix_ / "share/quillomar/text/words.json").string()), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::is_regular_file(shot));
}

}  // namespace
}  // namespace qm

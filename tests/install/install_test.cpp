#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs `args` with these environment variables added (or replaced; an empty value leaves the
// variable out), its output into a file.
Outcome RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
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
  Outcome outcome;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  }
  outcome.output = ReadAll(outputFile);
  return outcome;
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
    args.insert(args.begin(), (prefix / "bin" / "quillomar").string());
    std::map<std::string, std::string> all = Home();
    for (const auto& [name, value] : env) all[name] = value;
    return RunProgram(args, all, dir.File("output" + std::to_string(++runs) + ".txt"));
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

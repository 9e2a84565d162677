#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/game.h"
#include "startup_listener.h"
#include "state/game_user.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The status stays -1 when the program could not be started or was ended by a signal, so comparing
// it with 0 or 1 fails in both cases.
struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// A file that cannot be opened gives an empty string, not an error, so a test that looks for the
// absence of some text must first make sure it read something.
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
  // The search goes by length, so the zero bytes inside a binary do not end it early as they would
  // with strstr.
  return memmem(bytes.data(), bytes.size(), part.data(), part.size()) != nullptr;
}

// One move found by the bot on seed 21's board, after the ads question and the menu.
json OneMerge() {
  // The installed program must be started with this same seed, or the cells found here would lie
  // on a different board.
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
  // The frames that pass here between the start press and the found chain become a wait in the
  // replay, so the drag comes no earlier in the program than it could here.
  replay.push_back({{"wait_frames", h.engine().FrameCount() - started}});
  json cells = json::array();
  for (const ReplayAction::Cell& c : chain) cells.push_back({c[0], c[1]});
  replay.push_back({{"drag_cells", cells}});
  return replay;
}

// A run that goes on until it is ended, on the game screen (from the menu, the ads question
// answered) once its output says so (with --verbose: the terminal shows info lines only then).
constexpr const char* kGameOn = "game screen: a game is on";
std::string StartTheGame(const TempFolder& dir) {
  return dir.Write("start.json", R"([{"wait_frames": 4}, {"press": "DontDestroyOnLoad/Ads/Consent/Card/Decline"},
                                     {"press": "MenuPanel/Start"}])");
}

json ReadJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// The build installed into a temporary prefix with DESTDIR, then moved elsewhere: it runs from
// there on its own files alone.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempFolder();
    // DESTDIR is put in front of the prefix, so the files land in stage/usr although the build is
    // told /usr.
    const fs::path stage = root_->path() / "stage";
    // Stripped, as a package installs it: clang keeps absolute source paths in the debug names of
    // lambdas, and debug sections are the debugger's, not the program's.
    const Outcome installed = RunProgram({"cmake", "--install", QM_BINARY_DIR, "--prefix", "/usr", "--strip"},
                                         {{"DESTDIR", stage.string()}}, root_->File("install.txt"));
    ASSERT_EQ(installed.status, 0) << installed.output;
    // Somewhere else than where it was installed: nothing may depend on the install path either.
    prefix_ = root_->path() / "moved" / "usr";
    // The rename needs an existing parent folder, and it works as a plain move because both places
    // lie under the same temporary root.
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
    const pid_t pid = Spawn(Command(prefix_, std::move(args)), Environment(env), output);
    started_.push_back(pid);
    return pid;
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

  // A game started in `saves` and left; the state dump of that run, or empty when it failed.
  std::string PlayAGame(const std::string& saves) {
    const std::string dump = dir.File("played" + std::to_string(runs) + ".json");
    const Outcome run = Run(prefix_, {"--offscreen", "--fast", "--guide-step", "4", "--seed", "5", "--replay",
                                      StartTheGame(dir), "--data-dir", saves, "--dump-state", dump});
    EXPECT_EQ(run.status, 0) << run.output;
    return run.status == 0 ? dump : std::string();
  }
  // The board the next start on `saves` shows once the game is started; null when it failed.
  json BoardAtNextStart(const std::string& saves) {
    const std::string dump = dir.File("next" + std::to_string(runs) + ".json");
    const Outcome run = Run(
        prefix_, {"--offscreen", "--fast", "--replay", StartTheGame(dir), "--data-dir", saves, "--dump-state", dump});
    EXPECT_EQ(run.status, 0) << run.output;
    return run.status == 0 ? ReadJson(dump)["board"] : json();
  }
  // Every program Start made and no Wait collected is ended when the test ends, failed or not.
  void TearDown() override {
    for (const pid_t pid : started_) {
      if (waitpid(pid, nullptr, WNOHANG) != 0) continue;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  static inline TempFolder* root_ = nullptr;
  std::vector<pid_t> started_;
  static inline fs::path prefix_;
  TempFolder dir;
  // Numbers the output files, so a second run in one test does not overwrite the first. The
  // missing-data test also names its copies by it.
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
    // An unreadable program would come back empty, and the checks below would then pass without
    // having looked at anything.
    ASSERT_FALSE(bytes.empty()) << program;
    EXPECT_FALSE(Holds(bytes, QM_BINARY_DIR)) << program;
    // This narrower check holds for sanitized builds too, where source file names are allowed but
    // the assets folder is not.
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
  // Seed 21 matches the board OneMerge played on.
  const Outcome run = Run(prefix_, {"--sandbox", "--offscreen", "--fast", "--guide-step", "4", "--seed", "21",
                                    "--replay", replay, "--dump-state", dump});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(dump);
  const json state = json::parse(in);
  EXPECT_GT(state["score"]["target"].get<int64_t>(), 0) << "no merge made";

  const std::string data = (prefix_ / "share" / "quillomar").string();
  // The log lies under the XDG_STATE_HOME that Home() sets. Its lines are compared with full paths
  // inside the moved prefix, so data picked up from the build tree would fail the test.
  const std::string log = ReadAll(dir.File("state/quillomar/quillomar.log"));
  EXPECT_NE(log.find("data: texts " + data + "/text/words.json"), std::string::npos) << log;
  EXPECT_NE(log.find("sound: 21 clips loaded from " + data + "/music"), std::string::npos) << log;
  // The text stops before the port number, so whichever port the sandbox got will match.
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
    // Run raises `runs` each time round, so the cases get separate folders: copy0, copy1, copy2
    // and copy3.
    fs::create_directories(copy);
    fs::copy(prefix_, copy, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    // Removing a hard link takes away only the copy's name for the file, so the shared install
    // stays whole. One of the cases is a folder, which is why the removal is recursive.
    fs::remove_all(copy / c.remove);
    const Outcome run = Run(copy, {"--offscreen", "--fast", "--frames", "5"});
    EXPECT_EQ(run.status, 1) << c.remove << ": " << run.output;
    EXPECT_NE(run.output.find("quillomar: " + c.named), std::string::npos) << c.remove << ": " << run.output;
    if (c.remove.ends_with(".wav")) {
      // For a sound clip the message must also give the full path, and that path must be in the
      // copy.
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
    const Outcome run = Run(prefix_, {"--verbose", "--settings", file, "--offscreen", "--fast", "--frames", "5"});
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

TEST_F(InstallTest, OneCopyRunsPerDataFolderAndAKilledCopysLockIsTakenOver) {
  const std::string running = dir.File("running.txt");
  const pid_t first =
      Start({"--verbose", "--offscreen", "--guide-step", "4", "--replay", StartTheGame(dir), "--frames", "10000000"},
            running);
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
    const pid_t game = Start({"--verbose", "--offscreen", "--guide-step", "4", "--replay", StartTheGame(dir),
                              "--frames", "10000000", "--dump-state", ended},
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

// A small memory file system of the test's own; only root may make one, else mounted() is false.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const char* size) : path_(at) {
    fs::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  [[nodiscard]] bool mounted() const { return mounted_; }
  bool MakeReadOnly() const {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // Fills what is left of the disk; false when it did not fill.
  bool Fill() const {
    std::ofstream out(path_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    return true;
  }
  void Empty() const { fs::remove(path_ / "filler"); }

 private:
  fs::path path_;
  bool mounted_ = false;
};

constexpr const char* kToldReadOnly =
    R"(the player is told "Your progress won't be kept: the save folder is read-only")";
constexpr const char* kToldFull = R"(the player is told "Your progress can't be saved: the disk is full")";
constexpr const char* kToldInUse =
    R"(the player is told "Your progress can't be saved: another program is using the save file")";

// An intact store on a read-only mount is read and played with, the player is told that nothing
// is kept, and the file is left as it was.
TEST_F(InstallTest, AStoreOnAReadOnlyMountIsPlayedWithAndLeftAlone) {
  const SmallDisk disk(dir.path() / "mount", "size=4m");
  const std::string saves = (dir.path() / "mount" / "saves").string();
  const std::string first = PlayAGame(saves);
  ASSERT_FALSE(first.empty());
  const std::string file = saves + "/preferences.db";
  const std::string before = ReadAll(file);
  // Without root the folder is made read-only instead: the same to the program.
  if (disk.mounted())
    ASSERT_TRUE(disk.MakeReadOnly());
  else if (geteuid() != 0)
    fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
  else
    GTEST_SKIP() << "no mount here, and root writes a read-only folder anyway";

  const std::string second = dir.File("second.json");
  const Outcome run = Run(
      prefix_, {"--offscreen", "--fast", "--replay", StartTheGame(dir), "--data-dir", saves, "--dump-state", second});
  if (!disk.mounted()) fs::permissions(saves, fs::perms::owner_all);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(kToldReadOnly), std::string::npos) << run.output;
  // The saved game, its record and the answered ads question came back.
  EXPECT_EQ(ReadJson(second)["board"], ReadJson(first)["board"]);
  EXPECT_EQ(ReadJson(second)["user"]["lastGames"], ReadJson(first)["user"]["lastGames"]);
  EXPECT_EQ(run.output.find("house ads: consent asked"), std::string::npos) << run.output;
  EXPECT_TRUE(ReadAll(file) == before) << "the read-only file was written";
}

// A full disk: the game is played from the save on it, the player is told once, and the save
// stays what it was for when there is room again.
TEST_F(InstallTest, AFullDiskIsToldAndTheSaveOnItIsKept) {
  const SmallDisk disk(dir.path() / "mount", "size=1m");
  if (!disk.mounted()) GTEST_SKIP() << "only root can make a small disk here";
  const std::string saves = (dir.path() / "mount" / "saves").string();
  const std::string first = PlayAGame(saves);
  ASSERT_FALSE(first.empty());
  const std::string file = saves + "/preferences.db";
  const std::string before = ReadAll(file);
  ASSERT_TRUE(disk.Fill());
  const std::string full = dir.File("full.json");
  const Outcome run =
      Run(prefix_, {"--offscreen", "--fast", "--replay", StartTheGame(dir), "--data-dir", saves, "--dump-state", full});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(kToldFull), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(kToldFull), run.output.rfind(kToldFull)) << run.output;
  EXPECT_EQ(ReadJson(full)["board"], ReadJson(first)["board"]);
  EXPECT_TRUE(ReadAll(file) == before) << "the file was written on a full disk";

  disk.Empty();
  EXPECT_EQ(BoardAtNextStart(saves), ReadJson(first)["board"]);
}

// Another program writes the store during a game: the game's saves wait in memory, the player is
// told, and once the other program is done they are written; the next start continues there.
TEST_F(InstallTest, WritesRefusedDuringAGameAreToldAndWrittenLater) {
  const std::string saves = dir.File("saves");
  ASSERT_EQ(Run(prefix_, {"--offscreen", "--fast", "--guide-step", "4", "--frames", "5", "--data-dir", saves}).status,
            0);
  const std::string file = saves + "/preferences.db";
  // The game goes to the background (and saves) a while after its start.
  const std::string replay =
      dir.Write("away.json", R"([{"wait_frames": 4}, {"press": "DontDestroyOnLoad/Ads/Consent/Card/Decline"},
      {"press": "MenuPanel/Start"}, {"wait_seconds": 2}, {"window": "minimize"}, {"wait_frames": 2},
      {"window": "restore"}, {"wait_seconds": 1}, {"window": "minimize"}, {"wait_frames": 2}, {"window": "restore"}])");
  const std::string output = dir.File("refused.txt");
  const std::string dump = dir.File("refused.json");
  const pid_t game = Start({"--verbose", "--offscreen", "--guide-step", "4", "--replay", replay, "--frames", "10000000",
                            "--data-dir", saves, "--dump-state", dump},
                           output);
  ASSERT_TRUE(WaitForText(output, kGameOn, game)) << ReadAll(output);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  EXPECT_TRUE(WaitForText(output, kToldInUse, game)) << ReadAll(output);
  sqlite3_close(other);
  ASSERT_TRUE(WaitForText(output, "values kept in memory are written to " + file, game)) << ReadAll(output);
  kill(game, SIGTERM);
  ASSERT_EQ(Wait(game), 0) << ReadAll(output);
  const std::string text = ReadAll(output);
  EXPECT_EQ(text.find(kToldInUse), text.rfind(kToldInUse)) << text;

  EXPECT_EQ(BoardAtNextStart(saves), ReadJson(dump)["board"]);
}

// Another program holds the store locked at start: a brief lock is waited for; a long one is read
// past, the player is told, and the file is left as it was.
TEST_F(InstallTest, AStoreLockedAtStartIsWaitedForOrReadAndLeftAlone) {
  const std::string saves = dir.File("saves");
  const std::string first = PlayAGame(saves);
  ASSERT_FALSE(first.empty());
  const std::string file = saves + "/preferences.db";
  for (const bool brief : {true, false}) {
    const std::string before = ReadAll(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM preference",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string output = dir.File(brief ? "brief.txt" : "long.txt");
    const std::string dump = dir.File(brief ? "brief.json" : "long.json");
    const pid_t game = Start(
        {"--offscreen", "--fast", "--replay", StartTheGame(dir), "--data-dir", saves, "--dump-state", dump}, output);
    // Longer than a write waits, shorter than the start does.
    if (brief) std::this_thread::sleep_for(std::chrono::seconds(3));
    if (brief) sqlite3_close(other);
    ASSERT_EQ(Wait(game), 0) << ReadAll(output);
    if (!brief) sqlite3_close(other);
    const std::string text = ReadAll(output);
    if (brief) {
      EXPECT_EQ(text.find("the player is told"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(kToldInUse), std::string::npos) << text;
      EXPECT_TRUE(ReadAll(file) == before) << "the locked file was written";
    }
    EXPECT_EQ(ReadJson(dump)["board"], ReadJson(first)["board"]) << (brief ? "brief" : "long");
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
  const std::string log = ReadAll(dir.File("state/quillomar/quillomar.log"));
  EXPECT_NE(log.find("data: texts " + (prefix_ / "share/quillomar/text/words.json").string()), std::string::npos)
      << log;
  EXPECT_TRUE(fs::is_regular_file(shot));
}

TEST_F(InstallTest, TheTerminalGetsTheDetailsOnlyWhenAsked) {
  const std::vector<std::string> run = {"--offscreen", "--fast", "--frames", "30"};
  const Outcome quiet = Run(prefix_, run);
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
  const std::string log = ReadAll(dir.File("state/quillomar/quillomar.log"));
  EXPECT_NE(log.find("[info] quillomar "), std::string::npos) << log;
  EXPECT_NE(log.find("[info] scene: Game"), std::string::npos) << log;

  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
  };
  std::vector<std::string> verbose = run;
  verbose.emplace_back("--verbose");
  const std::string settings = dir.Write("settings.json", R"({"verbose": true})");
  const std::vector<Case> cases = {
      {verbose, {}},
      {run, {{"QUILLOMAR_VERBOSE", "1"}}},
      {{"--offscreen", "--fast", "--frames", "30", "--settings", settings}, {}},
  };
  for (const Case& c : cases) {
    const Outcome told = Run(prefix_, c.args, c.env);
    ASSERT_EQ(told.status, 0) << told.output;
    // From the first line on, also those written before the setting was read.
    EXPECT_EQ(told.output.rfind("[info] quillomar ", 0), 0u) << told.output;
    EXPECT_NE(told.output.find("[info] settings: "), std::string::npos) << told.output;
    EXPECT_NE(told.output.find("[info] scene: Game"), std::string::npos) << told.output;
  }
}

TEST_F(InstallTest, TheDesktopEntryAndMetainfoSpeakEveryLanguage) {
  const std::string entry = ReadAll(prefix_ / "share/applications/org.quillomar.Quillomar.desktop");
  const std::string metainfo = ReadAll(prefix_ / "share/metainfo/org.quillomar.Quillomar.metainfo.xml");
  for (const char* lang : {"fr", "es", "tr", "zh_CN", "ko", "ru"}) {
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"})
      EXPECT_NE(entry.find(std::string("\n") + key + "[" + lang + "]="), std::string::npos) << key << " " << lang;
    EXPECT_NE(metainfo.find(std::string("<summary xml:lang=\"") + lang + "\">"), std::string::npos) << lang;
  }
  EXPECT_NE(entry.find("GenericName[fr]=Puzzle de fusion en chaîne\n"), std::string::npos) << entry;
  EXPECT_NE(metainfo.find("<p xml:lang=\"ru\">Первый выпуск.</p>"), std::string::npos) << metainfo;
  // No address unless the build names one.
  EXPECT_EQ(metainfo.find("http"), std::string::npos) << metainfo;
  for (const char* control : {"pointing", "keyboard", "gamepad"})
    EXPECT_NE(metainfo.find(std::string("<control>") + control + "</control>"), std::string::npos) << control;
}

// A private X server and window manager, ended by PID.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    server_ = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    manager_ = Spawn({"openbox"});
  }
  ~PrivateDisplay() {
    for (pid_t pid : {manager_, server_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  static pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  pid_t server_ = -1;
  pid_t manager_ = -1;
  std::string name_;
};

TEST_F(InstallTest, AWindowedStartPrintsNothingAndEndsTheLaunchersBusyCursor) {
  const PrivateDisplay screen;
  ASSERT_FALSE(screen.name().empty()) << "no Xvfb";
  StartupListener launcher(screen.name());
  ASSERT_TRUE(launcher.ok()) << "cannot open " << screen.name();
  // A null sound device of the player's own: the sound path runs as on a machine with a card.
  dir.Write(".asoundrc", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
  std::map<std::string, std::string> env = {{"HOME", dir.path().string()},
                                            {"DISPLAY", screen.name()},
                                            {"DESKTOP_STARTUP_ID", "quillomar-1234-host-quillomar_TIME42"}};
  // The sanitized build: the system's D-Bus library keeps memory to the end of the process.
  env["ASAN_OPTIONS"] = "detect_leaks=0";
  const Outcome run = Run(prefix_, {"--frames", "30"}, env);
  const std::vector<std::string> messages = launcher.Messages();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(messages, std::vector<std::string>{"remove: ID=\"quillomar-1234-host-quillomar_TIME42\""});
  const std::string log = ReadAll(dir.File("state/quillomar/quillomar.log"));
  EXPECT_NE(log.find("startup: told the launcher that the game has started"), std::string::npos) << log;
}

}  // namespace
}  // namespace qm

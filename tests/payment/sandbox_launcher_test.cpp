/*
 * Checks SandboxLauncher from three sides: run inside the test process, through its static helpers
 * alone, and through the real program started as a child. In the first, Start brings up the
 * sandbox with a port and keys, Configure copies these into a Settings, an HTTP request shows that
 * something answers there, and Stop ends it. The static helpers are checked without starting
 * anything. The child shares no memory with the test, so its results come from its exit status,
 * its captured stderr and the state file it dumps.
 */
#include "app/sandbox_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "monetize/function_define.h"
#include "support/sandbox_process.h"
#include "support/temp_folder.h"

// POSIX leaves this variable for the program to declare; posix_spawn gets it below so that the
// child inherits the test's environment.
extern char** environ;

namespace qm {
namespace {

TEST(SandboxLauncher, StartsTheSandboxPointsTheSettingsAtItAndStopsIt) {
  SandboxLauncher launcher;
  std::string error;
  // Fatal on failure, because the port, root and keys read from here on belong to a running
  // sandbox.
  ASSERT_TRUE(launcher.Start(SandboxProcess::BinaryPath(), error)) << error;
  ASSERT_TRUE(launcher.Running());
  EXPECT_EQ(launcher.Root(), "http://127.0.0.1:" + std::to_string(launcher.Port()));
  // The sandbox takes 16-, 24- or 32-byte secrets.
  EXPECT_EQ(launcher.keys().appSecret.size(), 32u);
  EXPECT_EQ(launcher.keys().encryptKey.size(), 32u);
  EXPECT_FALSE(launcher.keys().authKey.empty());

  Settings settings;
  launcher.Configure(settings);
  EXPECT_EQ(settings.GetString(FunctionDefine::kServerRootKey), launcher.Root());
  EXPECT_EQ(settings.GetString(FunctionDefine::kPayCenterAppKeyKey), launcher.keys().appKey);
  EXPECT_EQ(settings.GetString(FunctionDefine::kPayCenterAppSecretKey), launcher.keys().appSecret);
  EXPECT_EQ(settings.GetString(FunctionDefine::kAuthKeyKey), launcher.keys().authKey);
  EXPECT_EQ(settings.GetString(FunctionDefine::kMessageEncryptKeyKey), launcher.keys().encryptKey);

  // It answers as the payment center: an unsigned request is refused with its envelope.
  httplib::Client client("127.0.0.1", launcher.Port());
  const httplib::Result reply = client.Get("/api/v1/pay/merchant");
  ASSERT_TRUE(reply);
  // The default of -1 differs from the expected 0, so a reply without a status field fails instead
  // of passing as a refusal.
  EXPECT_EQ(nlohmann::json::parse(reply->body).value("status", -1), 0);

  EXPECT_EQ(launcher.Stop(), 0);
  EXPECT_FALSE(launcher.Running());
  // The same request got a reply above; now it must yield an empty result, which shows that the
  // port was released and not just that the launcher's flag changed.
  EXPECT_FALSE(client.Get("/api/v1/pay/merchant"));
  // Stopping twice is allowed: 0 reports the stop that ended the sandbox, -1 that there was
  // nothing left to stop.
  EXPECT_EQ(launcher.Stop(), -1);

  // What it said on its way reached the log, its last words included.
  const std::vector<std::string> lines = Log::Recent();
  const auto said = [&lines](const std::string& what) {
    return std::any_of(lines.begin(), lines.end(),
                       [&what](const std::string& line) { return line.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(said("[sandbox] ")) << "no line of the sandbox's in the log";
  EXPECT_TRUE(said("[sandbox] stopping")) << "its last line was lost";
}

TEST(SandboxLauncher, EveryStartHasKeysOfItsOwn) {
  SandboxLauncher::Keys a;
  SandboxLauncher::Keys b;
  ASSERT_TRUE(SandboxLauncher::GenerateKeys(a));
  ASSERT_TRUE(SandboxLauncher::GenerateKeys(b));
  // Each field is compared by itself, so one key that stays constant between starts fails even
  // when the others change.
  EXPECT_NE(a.appKey, b.appKey);
  EXPECT_NE(a.appSecret, b.appSecret);
  EXPECT_NE(a.authKey, b.authKey);
  EXPECT_NE(a.encryptKey, b.encryptKey);
}

TEST(SandboxLauncher, AMissingProgramIsReportedAndNothingRuns) {
  SandboxLauncher launcher;
  std::string error;
  EXPECT_FALSE(launcher.Start("/nonexistent/quillomar-sandbox", error));
  EXPECT_NE(error.find("/nonexistent/quillomar-sandbox"), std::string::npos) << error;
  EXPECT_FALSE(launcher.Running());
}

TEST(SandboxLauncher, TheSettingNamesTheProgram) {
  Settings settings;
  settings.Set(SandboxLauncher::kPathSetting, "/opt/sandbox/bin");
  EXPECT_EQ(SandboxLauncher::BinaryPath(settings), "/opt/sandbox/bin");
  // Without it: the build's own sandbox, found from the running program (this test, in the build).
  Settings plain;
  EXPECT_EQ(SandboxLauncher::BinaryPath(plain), SandboxProcess::BinaryPath());
}

// The real program with --sandbox: the sandbox runs for the session, the program's settings point
// at it, and it is gone when the program has ended.
TEST(SandboxLauncher, TheProgramRunsTheSandboxForItsSession) {
  TempFolder data;
  const std::string dump = (data.path() / "dump.json").string();
  std::vector<std::string> args = {std::string(QM_BINARY_DIR) + "/src/quillomar",
                                   "--sandbox",
                                   "--offscreen",
                                   "--fast",
                                   "--frames",
                                   "30",
                                   "--data-dir",
                                   data.path().string(),
                                   "--dump-state",
                                   dump};
  // These pointers lead into the strings of args, so args must stay alive and unchanged until the
  // spawn; the null entry at the end marks where the list stops.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The terminal it was started from: its stderr.
  const std::string terminal = (data.path() / "terminal.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so 0 is success. It does not search PATH, which
  // is why argv[0] is a full path.
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // Blocks until the program has ended, so both files it writes are complete before they are read.
  // The exit code is only meaningful after WIFEXITED, since a child killed by a signal has none.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The sandbox's lines go to the log, not to the person's terminal.
  std::ifstream said(terminal);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string shown((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  EXPECT_EQ(shown.find("[sandbox]"), std::string::npos) << shown;

  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in);
  int port = 0;
  const std::regex running("sandbox: running at http://127\\.0\\.0\\.1:([0-9]+)");
  for (const auto& line : state["log"]) {
    std::smatch m;
    const std::string text = line.get<std::string>();
    // The match refers into text, so text has to be a named string that outlives it. A line ending
    // in :40123 gives "40123" in group 1 and port 40123; with several such lines the last one
    // counts.
    if (std::regex_search(text, m, running)) port = std::stoi(m[1].str());
  }
  // Still 0 when no line matched, and then there is no port to probe, so the dumped log is printed
  // instead.
  ASSERT_GT(port, 0) << state["log"].dump();
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  EXPECT_FALSE(client.Get("/api/v1/pay/merchant"));
}

}  // namespace
}  // namespace qm

// Purchases through the real program, killed with SIGKILL at random moments and started again:
// every order the sandbox calls paid must be granted exactly once, and no other.
//
// QM_KILL_TRIALS sets the number of purchases (a few by default, for make test):
//   QM_KILL_TRIALS=50 build-test/tests/payment_kill_trials
// QM_KILL_SEED makes a run repeatable.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/sandbox_process.h"
#include "support/temp_folder.h"

extern char** environ;

namespace qm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kComplete = "4242424242424242";
constexpr const char* kBrowser = "4000000000000077";
constexpr const char* kDeclined = "4000000000009995";
constexpr int kPackTips = 20;  // pack 1: 20 remove tips

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// The replay of one purchase of pack 1 with `card`, through the menu's shop and the card form.
std::string PurchaseReplay(const std::string& card) {
  const std::string field = "DontDestroyOnLoad/CreditCardUI/No_Main/ScrollView/Viewport/Content/";
  nlohmann::json actions = nlohmann::json::array();
  actions.push_back({{"wait_frames", 4}});
  actions.push_back({{"press", "DontDestroyOnLoad/Ads/Consent/Card/Decline"}});
  actions.push_back({{"wait_frames", 20}});
  actions.push_back({{"press", "MenuPanel/Card/Shop"}});
  actions.push_back({{"wait_frames", 10}});
  actions.push_back({{"press", "MenuPanel/Shop/Card/Content/Pack1"}});
  actions.push_back({{"wait_frames", 5}});
  actions.push_back({{"press", "DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/credit_card"}});
  actions.push_back({{"wait_frames", 5}});
  const std::pair<const char*, std::string> fields[] = {
      {"InputField_Number", card}, {"InputField_Date", "1230"}, {"InputField_CVC", "737"},
      {"InputField_First", "Ann"}, {"InputField_Last", "Lee"},  {"InputField_Email", "ann.lee@mail.com"}};
  for (const auto& [name, text] : fields) {
    actions.push_back({{"press", field + name}});
    actions.push_back({{"text", text}});
  }
  actions.push_back({{"wait_frames", 3}});
  actions.push_back({{"press", "DontDestroyOnLoad/CreditCardUI/No_Main/OnConfirm"}});
  actions.push_back({{"wait_seconds", 6}});
  return actions.dump();
}

// The remove-tip stock in the program's preference store.
int RemoveTips(const std::string& dataDir) {
  sqlite3* db = nullptr;
  const std::string file = dataDir + "/preferences.db";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  int tips = 0;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM preference WHERE name = 'RemoveTip' AND kind = 'integer'", -1, &statement,
                     nullptr);
  if (statement && sqlite3_step(statement) == SQLITE_ROW) tips = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return tips;
}

class KillTrials : public ::testing::Test {
 protected:
  KillTrials()
      : sandbox(SandboxProcess::GenerateKeys(), dir.File("sandbox.log")),
        dataDir(dir.File("data")),
        programLog(dir.File("program.log")) {
    const SandboxProcess::Keys& k = sandbox.GetKeys();
    // What --sandbox writes into the settings, here in the player's settings file, so that the
    // sandbox outlives every killed program.
    const nlohmann::json settings = {{"server_root", sandbox.Root()},        {"pay_center_app_key", k.appKey},
                                     {"pay_center_app_secret", k.appSecret}, {"auth_key", k.authKey},
                                     {"message_encrypt_key", k.encryptKey},  {"is_pay_center", true}};
    settingsFile = dir.Write("settings.json", settings.dump());
  }

  // Starts the program with `extra` arguments, its output appended to the program log.
  pid_t Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {std::string(QM_BINARY_DIR) + "/src/quillomar",
                                     "--offscreen",
                                     "--settings",
                                     settingsFile,
                                     "--data-dir",
                                     dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, programLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

  // A start without a purchase: long enough for the open orders to be asked about.
  void Restart() {
    const pid_t pid = Start({"--frames", "300"});
    ASSERT_GT(pid, 0);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(programLog);
  }

  // Orders the sandbox made for the card launches, and those it calls paid.
  void ReadSandbox(std::vector<std::string>& launched, std::set<std::string>& paid,
                   std::map<std::string, std::string>& answers) const {
    const std::string log = ReadFile(dir.File("sandbox.log"));
    const std::regex launch("credit_card launch order=(\\S+) answer=(\\S+)");
    const std::regex page("page pay order=(\\S+)\\s*$");
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, launch)) {
        launched.push_back(m[1]);
        answers[m[1]] = m[2];
        if (m[2] == "complete") paid.insert(m[1]);
      } else if (std::regex_search(line, m, page)) {
        paid.insert(m[1]);
      }
    }
  }

  // Pays a browser order on its page, as the player does in the system browser.
  bool PayInBrowser(const std::string& order) {
    httplib::Client client("127.0.0.1", sandbox.Port());
    const httplib::Result reply = client.Post("/pay/page/" + order + "/pay");
    return reply && reply->status == 303;
  }

  TempFolder dir;
  SandboxProcess sandbox;
  std::string dataDir;
  std::string programLog;
  std::string settingsFile;
};

TEST_F(KillTrials, EveryPaidOrderIsGrantedExactlyOnceWhateverMomentTheProgramDies) {
  const int trials = EnvInt("QM_KILL_TRIALS", 3);
  const unsigned seed = static_cast<unsigned>(EnvInt("QM_KILL_SEED", static_cast<int>(std::random_device{}())));
  std::mt19937 random(seed);
  std::cout << "kill trials: " << trials << " purchases, seed " << seed << std::endl;
  const std::string replays[] = {dir.Write("complete.json", PurchaseReplay(kComplete)),
                                 dir.Write("browser.json", PurchaseReplay(kBrowser)),
                                 dir.Write("declined.json", PurchaseReplay(kDeclined))};
  std::set<std::string> browserPaid;
  int killed = 0;
  int slowConfirmations = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const int kind = static_cast<int>(random() % 3);
    // Half of the confirmations are slow: the kill then often lands between paid and granted.
    if (random() % 2 == 0) {
      sandbox.Fault({.fault = "slow",
                     .seconds = 1 + static_cast<double>(random() % 3),
                     .path = "/api/v1/client/orders/query",
                     .count = 1});
      ++slowConfirmations;
    }
    const double killAfter = 0.5 + std::uniform_real_distribution<double>(0, 7)(random);
    const pid_t pid = Start({"--replay", replays[kind]});
    ASSERT_GT(pid, 0);
    const auto until = Clock::now() + std::chrono::duration<double>(killAfter);
    bool exited = false;
    int status = 0;
    while (Clock::now() < until) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!exited) {
      kill(pid, SIGKILL);
      Wait(pid);
      ++killed;
    }
    sandbox.ClearFaults();
    // The browser orders: some are paid before the next start, some later, some never.
    std::vector<std::string> launched;
    std::set<std::string> paid;
    std::map<std::string, std::string> answers;
    ReadSandbox(launched, paid, answers);
    for (const std::string& order : launched) {
      if (answers[order] != "browser" || browserPaid.contains(order) || random() % 3 == 0) continue;
      if (PayInBrowser(order)) browserPaid.insert(order);
    }
    Restart();
    if (HasFatalFailure()) return;
  }
  // Every browser order still unpaid gets one more chance, then the last start settles all.
  Restart();
  ASSERT_FALSE(HasFatalFailure());

  std::vector<std::string> launched;
  std::set<std::string> paid;
  std::map<std::string, std::string> answers;
  ReadSandbox(launched, paid, answers);
  const int tips = RemoveTips(dataDir);
  // Which orders the program says it granted (a kill right after a grant may lose its log line,
  // never the grant: the tips count).
  const std::string log = ReadFile(programLog);
  std::map<std::string, int> grantedLines;
  const std::regex granted("order journal: (\\S+) status=3: granted");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), granted); it != std::sregex_iterator(); ++it)
    ++grantedLines[(*it)[1]];
  std::cout << "kill trials: " << trials << " purchases, " << killed << " killed, " << slowConfirmations
            << " with a slow confirmation; " << launched.size() << " orders made, " << paid.size() << " paid, "
            << tips / kPackTips << " granted (" << tips << " tips)" << std::endl;
  EXPECT_EQ(tips % kPackTips, 0);
  EXPECT_EQ(tips / kPackTips, static_cast<int>(paid.size())) << log;
  for (const auto& [order, count] : grantedLines) {
    EXPECT_EQ(count, 1) << order << " granted more than once";
    EXPECT_TRUE(paid.contains(order)) << order << " granted without being paid";
  }
}

}  // namespace
}  // namespace qm

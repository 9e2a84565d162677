/*
 * Checks how Settings merges a JSON file, prefixed environment variables and values set in code,
 * and where it and DataFiles look for files. A test usually builds its surroundings from a
 * TempFolder and ScopedEnv objects, loads or sets values, then reads them back through the typed
 * getters and searches the log with LogHas. The environment, the log, the main Settings and the
 * program's identity belong to the whole process, so a change to one of them must be undone when
 * its scope ends, and a check that something was not logged needs care about what earlier steps
 * left there.
 */
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/services/data_files.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Sets (or unsets) one environment variable for the scope of a test.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the
  // pointer getenv returned. A null value unsets the variable, which is not the same as setting it
  // to empty text.
  ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }
  // Objects for the same variable may nest: they are destroyed in reverse order, so each puts back
  // what the one before it had set and the first restores the original.
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  // No value means the variable was unset before, so the destructor unsets it again instead of
  // leaving it empty.
  std::optional<std::string> old_;
};

// Matches any part of any recent line, including lines from earlier steps. Clear the log first
// where an old line could decide the result.
bool LogHas(const std::string& part) {
  const std::vector<std::string> lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(SettingsTest, EnvironmentBeatsFileAndSetBeatsBoth) {
  TempFolder folder;
  const std::string file = folder.Write("settings.json", R"({
    "server_root": "https://file.example",
    "port": 8080,
    "ratio": 0.25,
    "sandbox": true,
    "support_mail": "help@file.example"
  })");
  // The prefix is dropped and the rest is read in lower case, so this variable answers for the key
  // server_root.
  ScopedEnv root("QUILLOMAR_SERVER_ROOT", "https://env.example");
  // The file says true and the read below passes true as its default, so only this text, converted
  // to a boolean, can produce false.
  ScopedEnv sandbox("QUILLOMAR_SANDBOX", "false");
  // No such key is in the file: a variable can add a setting as well as replace one.
  ScopedEnv extra("QUILLOMAR_ONLY_IN_ENV", "17");

  Settings settings;
  ASSERT_TRUE(settings.Load(file));
  EXPECT_EQ(settings.GetString("server_root"), "https://env.example");
  EXPECT_EQ(settings.GetString("support_mail"), "help@file.example");
  EXPECT_EQ(settings.GetInt("port"), 8080);
  EXPECT_DOUBLE_EQ(settings.GetDouble("ratio"), 0.25);
  EXPECT_FALSE(settings.GetBool("sandbox", true));
  EXPECT_EQ(settings.GetInt("only_in_env"), 17);
  EXPECT_FALSE(settings.Has("missing"));
  EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");

  settings.Set("server_root", "http://127.0.0.1:4321");
  EXPECT_EQ(settings.GetString("server_root"), "http://127.0.0.1:4321");
  // A value that is not secret is logged in full, with text in quotes.
  EXPECT_TRUE(LogHas("server_root set to \"http://127.0.0.1:4321\""));

  // A new load starts over from the file and the environment.
  ASSERT_TRUE(settings.Load(file));
  EXPECT_EQ(settings.GetString("server_root"), "https://env.example");
}

TEST(SettingsTest, TypedReadsConvertOrFallBack) {
  // The defaults are picked so that a fallback shows: -1 and -2 are not the converted value of any
  // row, and a false flag can only come from conversion because the default is true.
  struct Case {
    nlohmann::json value;
    std::string text;  // GetString with default "d"
    int64_t number;    // GetInt with default -1
    bool flag;         // GetBool with default true
    double real;       // GetDouble with default -2
  };
  // A number must use up the whole text, so "4x" falls back instead of giving 4, and "0.5" is a
  // double but not an integer. "NO" shows that case is ignored for booleans. 18446744073709551615
  // is 2^64 - 1, too large for int64_t, yet it still reads as text and as a double. Arrays and
  // objects have no text form, so even GetString returns its default.
  const std::vector<Case> cases = {
      {"42", "42", 42, true, 42},
      {"-7", "-7", -7, true, -7},
      {"4x", "4x", -1, true, -2},
      {"0.5", "0.5", -1, true, 0.5},
      {"false", "false", -1, false, -2},
      {"NO", "NO", -1, false, -2},
      {"1", "1", 1, true, 1},
      {"", "", -1, true, -2},
      {12, "12", 12, true, 12},
      {1.5, "1.5", -1, true, 1.5},
      {false, "false", -1, false, -2},
      {18446744073709551615ull, "18446744073709551615", -1, true, 18446744073709551615.0},
      {nlohmann::json::array({1}), "d", -1, true, -2},
      {nlohmann::json::object(), "d", -1, true, -2},
  };
  Settings settings;
  for (const Case& c : cases) {
    // The dump keeps the quotes of a string, so a failure tells the "42" row from one holding a
    // plain number.
    SCOPED_TRACE(c.value.dump());
    settings.Set("value", c.value);
    EXPECT_EQ(settings.GetString("value", "d"), c.text);
    EXPECT_EQ(settings.GetInt("value", -1), c.number);
    EXPECT_EQ(settings.GetBool("value", true), c.flag);
    EXPECT_DOUBLE_EQ(settings.GetDouble("value", -2), c.real);
  }
  EXPECT_TRUE(LogHas("settings: value is not a whole number; using the default"));
}

TEST(SettingsTest, DefaultFileComesFromTheXdgFolders) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
  // The temporary path lives only until the end of this statement, which is enough because setenv
  // copies the text.
  ScopedEnv data("XDG_DATA_HOME", (folder.path() / "data").c_str());
  EXPECT_EQ(Settings::DefaultFile(), (folder.path() / "quillomar" / "settings.json").string());
  EXPECT_EQ(Settings::DefaultDataDir(), (folder.path() / "data" / "quillomar").string());

  Settings settings;
  // Cleared so that the search for "[error]" below covers this load alone.
  Log::Clear();
  // A missing default file is normal.
  EXPECT_TRUE(settings.Load());
  EXPECT_FALSE(LogHas("[error]"));
  EXPECT_EQ(settings.DataDir(), Settings::DefaultDataDir());

  std::filesystem::create_directories(folder.path() / "quillomar");
  folder.Write("quillomar/settings.json", R"({"data_dir": "/somewhere/else"})");
  EXPECT_TRUE(settings.Load());
  EXPECT_EQ(settings.DataDir(), "/somewhere/else");

  // Relative XDG folders are not used.
  ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
  // With the relative folder refused, the lookup falls back to .config under HOME, so HOME has to
  // point into the temporary folder too.
  ScopedEnv home("HOME", folder.path().c_str());
  EXPECT_EQ(Settings::DefaultFile(), (folder.path() / ".config" / "quillomar" / "settings.json").string());
}

TEST(SettingsTest, BadOrMissingFileIsLoggedAndIgnored) {
  TempFolder folder;
  ScopedEnv salt("QUILLOMAR_STORAGE_SALT", "env-salt-0123456");
  // Each text fails in its own way: broken syntax, a top level that is not an object, invalid
  // UTF-8, 1e400 beyond the largest double (about 1.8e308), or 60000 nested arrays. Where
  // server_root stands before the fault, keeping a half-read file would make Has return true. The
  // secrets sit near the fault because parser messages tend to quote the text they stopped at.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"unfinished", R"({"server_root": "https://x.example", "app_key": "k3y-in-broken-file")"},
      {"unquoted secret", R"({"server_root": "https://x.example", "app_secret": s3cret-unquoted})"},
      {"array", R"(["server_root"])"},
      {"empty", ""},
      {"bad utf8", "{\"server_root\": \"\xff\xfe\"}"},
      {"number out of range", R"({"server_root": "https://x.example", "a": 1e400})"},
      {"nested too deep",
       R"({"server_root": "https://x.example", "a": )" + std::string(60000, '[') + std::string(60000, ']') + "}"},
  };
  Settings settings;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // Without this, the error of an earlier case could satisfy a later one.
    Log::Clear();
    const std::string file = folder.Write(name + ".json", text);
    EXPECT_FALSE(settings.Load(file));
    EXPECT_TRUE(LogHas("[error] settings: " + file));
    EXPECT_FALSE(settings.Has("server_root"));
    // The environment still counts.
    EXPECT_EQ(settings.GetString("storage_salt"), "env-salt-0123456");
    EXPECT_FALSE(LogHas("k3y-in-broken-file"));
    EXPECT_FALSE(LogHas("s3cret"));
  }
  // A file named by the caller must exist, unlike the default file, whose absence Load() accepts
  // without an error.
  Log::Clear();
  const std::string missing = folder.File("missing.json");
  EXPECT_FALSE(settings.Load(missing));
  EXPECT_TRUE(LogHas("[error] settings: cannot read the settings file " + missing));
}

TEST(SettingsTest, SecretValuesNeverReachTheLog) {
  TempFolder folder;
  // The secret values share the start "value-of", so one search finds a leak of any of them.
  // AccessToken tests mixed case and a secret that lies one level down in an object.
  const std::string file = folder.Write("settings.json", R"({
    "app_key": "value-of-app-key",
    "sign_secret": "value-of-sign-secret",
    "storage_salt": "value-of-storage-salt",
    "proxy_password": "value-of-proxy-password",
    "AccessToken": {"nested": "value-of-access-token"},
    "server_root": "https://ok.example"
  })");
  ScopedEnv secret("QUILLOMAR_PAY_SECRET", "value-of-pay-secret");
  ScopedEnv key("QUILLOMAR_PRIVATE_KEY", "value-of-private-key");
  Log::Clear();
  Settings settings;
  ASSERT_TRUE(settings.Load(file));
  settings.Set("charge_key", "value-of-charge-key");
  settings.Set("storage_salt", "value-of-new-salt");
  // Reads of the wrong type are logged by key only.
  EXPECT_EQ(settings.GetInt("app_key", 5), 5);
  EXPECT_EQ(settings.GetString("AccessToken", "d"), "d");
  // Secrecy affects the log only; a read still returns the whole value.
  EXPECT_EQ(settings.GetString("pay_secret"), "value-of-pay-secret");

  for (const std::string& line : Log::Recent()) EXPECT_EQ(line.find("value-of"), std::string::npos) << line;
  // Which keys were set is logged.
  EXPECT_TRUE(LogHas("app_key"));
  EXPECT_TRUE(LogHas("pay_secret"));
  // For a secret key the line stops after "set", where an ordinary key would go on with its value.
  EXPECT_TRUE(LogHas("charge_key set"));
}

// Case does not matter, and "monkey" counts as secret because it ends in "key". A match too many
// only hides a harmless value, while one too few would print a secret.
TEST(SettingsTest, SecretKeysAreNamedByTheirWords) {
  for (const char* key : {"app_key", "KEY", "sign_secret", "storage_salt", "Password", "refresh_token", "monkey"})
    EXPECT_TRUE(Settings::IsSecret(key)) << key;
  for (const char* key : {"server_root", "data_dir", "chromium_path", "is_pay_center", ""})
    EXPECT_FALSE(Settings::IsSecret(key)) << key;
}

// The first check needs a process with no other Settings alive. When the second one ends, Main
// becomes null and does not go back to the first, although that still exists, so a short-lived
// Settings leaves later callers of Main without one.
TEST(SettingsTest, MainIsTheSettingsMadeLast) {
  EXPECT_EQ(Settings::Main(), nullptr);
  {
    Settings first;
    EXPECT_EQ(Settings::Main(), &first);
    {
      Settings second;
      EXPECT_EQ(Settings::Main(), &second);
    }
    EXPECT_EQ(Settings::Main(), nullptr);
  }
  EXPECT_EQ(Settings::Main(), nullptr);
}

TEST(DataFiles, BesideTheProgramFirstThenTheSystemFoldersThenNothing) {
  TempFolder dir;
  const std::string first = dir.File("first");
  const std::string second = dir.File("second");
  // The relative entry and the empty one between the two colons are dropped. That leaves two
  // folders here, three with the program's own.
  ScopedEnv dirs("XDG_DATA_DIRS", (first + ":relative/ignored::" + second).c_str());
  const std::vector<std::string> folders = DataFiles::SearchFolders();
  ASSERT_EQ(folders.size(), 3u);
  // The build tree is laid out as an install: share/quillomar beside the program's folder.
  EXPECT_EQ(folders[0], std::string(QM_BINARY_DIR) + "/share/quillomar");
  EXPECT_EQ(folders[1], first + "/quillomar");
  EXPECT_EQ(folders[2], second + "/quillomar");

  // Created only after the list was checked, which shows that SearchFolders also names folders
  // that do not exist.
  std::filesystem::create_directories(second + "/quillomar");
  std::filesystem::create_directories(first + "/quillomar");
  dir.Write("second/quillomar/only-here.json", "{}");
  // This copy must lose: the program's own folder is searched first, and the build tree has to
  // contain a themes.json for the check below.
  dir.Write("first/quillomar/themes.json", "{}");
  EXPECT_EQ(DataFiles::Find("only-here.json"), second + "/quillomar/only-here.json");
  EXPECT_EQ(DataFiles::Find("themes.json"), std::string(QM_BINARY_DIR) + "/share/quillomar/themes.json");
  EXPECT_EQ(DataFiles::Find("nowhere.json"), "");

  // Locate is given no Settings, so one must be alive for the Set below to reach it.
  Settings settings;
  EXPECT_EQ(DataFiles::Locate("themes_file", "only-here.json"), second + "/quillomar/only-here.json");
  settings.Set("themes_file", "/somewhere/else.json");
  // The path from the setting is returned as it is, without a check that the file exists.
  EXPECT_EQ(DataFiles::Locate("themes_file", "only-here.json"), "/somewhere/else.json");
}

TEST(DataFiles, WithoutXdgDataDirsTheStandardFoldersAreSearched) {
  ScopedEnv dirs("XDG_DATA_DIRS", nullptr);
  const std::vector<std::string> folders = DataFiles::SearchFolders();
  // The first folder depends on where the test program was built, so it is skipped.
  EXPECT_EQ(std::vector<std::string>(folders.begin() + 1, folders.end()),
            (std::vector<std::string>{"/usr/local/share/quillomar", "/usr/share/quillomar"}));
}

TEST(Settings, TheLogFileIsInTheStateFolder) {
  ScopedEnv state("XDG_STATE_HOME", "/tmp/state-home");
  EXPECT_EQ(Settings::DefaultLogFile(), "/tmp/state-home/quillomar/quillomar.log");
  ScopedEnv none("XDG_STATE_HOME", nullptr);
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(Settings::DefaultLogFile(), "/home/player/.local/state/quillomar/quillomar.log");
}

// The folders and the environment's prefix are the program's: another program's identity moves
// every one of them, and the game's variables no longer reach it.
TEST(Settings, FoldersAndVariablesFollowTheProgramsIdentity) {
  // A copy, since Set replaces the current identity. It is declared before the guard that refers
  // to it, so it is still alive when the guard puts it back.
  const AppIdentity game = AppIdentity::Current();
  struct Restore {
    const AppIdentity& identity;
    ~Restore() { AppIdentity::Set(identity); }
  } restore{game};
  // The second text names the folders and the log file, and the third is the prefix of the
  // environment variables.
  AppIdentity::Set({"Other Game", "othergame", "OTHERGAME_", "org.example.other", "org.example.Other"});
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
  ScopedEnv data("XDG_DATA_HOME", "/tmp/data-home");
  ScopedEnv state("XDG_STATE_HOME", "/tmp/state-home");
  ScopedEnv dirs("XDG_DATA_DIRS", "/opt/share");
  EXPECT_EQ(Settings::DefaultFile(), (folder.path() / "othergame" / "settings.json").string());
  EXPECT_EQ(Settings::DefaultDataDir(), "/tmp/data-home/othergame");
  EXPECT_EQ(Settings::DefaultLogFile(), "/tmp/state-home/othergame/othergame.log");
  EXPECT_EQ(DataFiles::SearchFolders().back(), "/opt/share/othergame");

  ScopedEnv ours("OTHERGAME_SERVER_ROOT", "https://other.example");
  ScopedEnv theGames("QUILLOMAR_SUPPORT_MAIL", "help@game.example");
  Settings settings;
  // The folder holds no settings.json, so every value read below comes from the environment.
  settings.Load();
  EXPECT_EQ(settings.GetString("server_root"), "https://other.example");
  EXPECT_FALSE(settings.Has("support_mail"));
  EXPECT_EQ(AppIdentity::Current().MessageFunction(), "othergamePostMessage");
}

}  // namespace
}  // namespace qm

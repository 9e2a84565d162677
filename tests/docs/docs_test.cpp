#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern, int group = 1) {
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    out.insert((*it)[group].str());
  return out;
}

// The keys the program reads from its settings, found in its source: the constants named
// k...Setting, those passed to a read of the settings (settings.GetString(kServerRootKey)), and
// those the settings read themselves (the data folder).
std::set<std::string> SettingKeys() {
  const std::regex constant(R"re(static constexpr const char\* (k\w+) = "([^"]+)";)re");
  const std::regex settingsRead(
      R"re((?:[sS]ettings\w*(?:\(\))?\s*(?:->|\.)\s*)(?:GetString|GetPath|GetInt|GetBool|GetDouble|Has)\(\s*(?:\w+::)?(k\w+))re");
  const std::regex ownRead(R"re((?:GetString|GetPath|GetInt|GetBool|GetDouble|Has)\(\s*(k\w+))re");
  std::multimap<std::string, std::string> values;  // constant name to value; names repeat across classes
  std::set<std::string> keys;
  std::set<std::string> readNames;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QM_SOURCE_DIR) / "src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string text = Read(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it) {
      values.emplace((*it)[1].str(), (*it)[2].str());
      if ((*it)[1].str().ends_with("Setting")) keys.insert((*it)[2].str());
    }
    for (const std::string& name : Matches(text, settingsRead)) readNames.insert(name);
    if (entry.path().filename() == "settings.cpp")
      for (const std::string& name : Matches(text, ownRead)) readNames.insert(name);
  }
  for (const std::string& name : readNames) {
    const auto [from, to] = values.equal_range(name);
    for (auto it = from; it != to; ++it) keys.insert(it->second);
  }
  return keys;
}

std::string Capitals(std::string key) {
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

TEST(DocumentsTest, EverySettingIsInTheManualPageAndTheReadme) {
  const std::set<std::string> keys = SettingKeys();
  // The scan itself works: it finds settings of every kind.
  for (const char* known : {"server_root", "storage_salt", "data_dir", "renderer", "music_dir", "chromium_path"})
    EXPECT_EQ(keys.count(known), 1U) << known;
  const std::string manual = Read(fs::path(QM_SOURCE_DIR) / "data" / "quillomar.6");
  const std::string readme = Read(fs::path(QM_SOURCE_DIR) / "README.md");
  for (const std::string& key : keys) {
    // troff escapes nothing in these names.
    EXPECT_NE(manual.find("\n.B " + key + "\n"), std::string::npos) << key << " is not a setting in quillomar.6";
    EXPECT_NE(manual.find("QUILLOMAR_" + Capitals(key)), std::string::npos)
        << "QUILLOMAR_" << Capitals(key) << " is not in quillomar.6";
    EXPECT_NE(readme.find("`" + key + "`"), std::string::npos) << key << " is not in README.md";
  }
}

TEST(DocumentsTest, EveryMakeTargetTheDocumentsNameIsInTheMakefile) {
  const std::string makefile = Read(fs::path(QM_SOURCE_DIR) / "Makefile");
  const std::set<std::string> targets = Matches(makefile, std::regex(R"re((?:^|\n)([a-z][a-z-]*):)re"));
  for (const char* document : {"CONTRIBUTING.md", "README.md"}) {
    const std::set<std::string> named =
        Matches(Read(fs::path(QM_SOURCE_DIR) / document), std::regex(R"re(`make ([a-z][a-z-]*))re"));
    EXPECT_GE(named.size(), 3U) << document;
    for (const std::string& target : named) EXPECT_EQ(targets.count(target), 1U) << document << ": make " << target;
  }
}

// A link interface is reached through its static slot and lives in a `*_link.h` of its own; the
// architecture page lists each with its header, and a `*_link.h` holds nothing but a link.
TEST(DocumentsTest, EveryLinkInterfaceHasItsLinkHeaderAndIsOnTheArchitecturePage) {
  const std::string page = Read(fs::path(QM_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
  const std::regex link(R"re(\nclass (\w+) : public LinkSlot<(\w+)>)re");
  std::set<std::string> found;
  const fs::path src = fs::path(QM_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".h") continue;
    const std::string text = Read(entry.path());
    const std::string header = fs::relative(entry.path(), fs::path(QM_SOURCE_DIR)).generic_string();
    bool declares = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string interface = (*it)[1].str();
      EXPECT_EQ(interface, (*it)[2].str()) << header << ": a slot of another interface";
      declares = true;
      found.insert(interface);
      EXPECT_TRUE(name.ends_with("_link.h")) << interface << " is declared in " << header;
      EXPECT_NE(page.find("`" + interface + "` (`" + header + "`)"), std::string::npos)
          << interface << " (" << header << ") is not on the architecture page";
    }
    if (name.ends_with("_link.h")) {
      EXPECT_TRUE(declares) << header << " declares no link interface";
    }
  }
  // The scan itself works: it finds links of the board, the player record and the clients.
  for (const char* known : {"GameScreenLink", "LastGameLink", "ChargeHubLink"})
    EXPECT_EQ(found.count(known), 1U) << known;
}

}  // namespace
}  // namespace qm

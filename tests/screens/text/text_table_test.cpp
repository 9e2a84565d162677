/*
 * Exercises TextTable directly: parsing, lookup with fallback, and rejection of bad input. Text
 * answers with something to show in every case here, going from the current language to English
 * and then to the identifier, and logs the gap. Find looks up exactly one language and returns
 * null when it is absent. A parse that succeeds replaces the earlier contents, and a load that
 * fails leaves them alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/services/text_table.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::LogLinesWith;

// Each entry covers one case: Title has all three languages, Later needs the English fallback
// under ko, and OnlyFrench has nothing to fall back to.
constexpr const char* kTable = R"({
  "Title": {"en": "Settings", "fr": "Paramètres", "ko": "설정"},
  "Later": {"en": "Later"},
  "OnlyFrench": {"fr": "Plus tard"}
})";

TEST(TextTable, TextInTheCurrentLanguageElseTheFallback) {
  Log::Clear();
  TextTable table;
  ASSERT_TRUE(table.Parse(kTable, "test"));
  EXPECT_EQ(table.Language(), "en");
  EXPECT_EQ(table.Text("Title"), "Settings");

  table.SetLanguage("ko");
  EXPECT_EQ(table.Text("Title"), "설정");
  EXPECT_EQ(table.Text("Later"), "Later");
  // Asked a second time on purpose: if each miss were logged, the count below would be 2.
  EXPECT_EQ(table.Text("Later"), "Later");
  EXPECT_EQ(LogLinesWith("Later has no ko translation"), 1u) << "a missing text is reported once";
  // Missing in both: the identifier shows, so the gap is visible on screen too.
  EXPECT_EQ(table.Text("OnlyFrench"), "OnlyFrench");
  EXPECT_EQ(table.Text("Nowhere"), "Nowhere");
  EXPECT_EQ(LogLinesWith("Nowhere has no ko translation"), 1u);

  table.SetLanguage("fr");
  EXPECT_EQ(table.Text("OnlyFrench"), "Plus tard");
  ASSERT_NE(table.Find("Title", "ko"), nullptr);
  EXPECT_EQ(*table.Find("Title", "ko"), "설정");
  EXPECT_EQ(table.Find("Title", "xx"), nullptr);
  // No fallback in Find: Later has an English text, yet asking for French gives null.
  EXPECT_EQ(table.Find("Later", "fr"), nullptr);
}

TEST(TextTable, BadFilesAreLoggedAndKeepTheTexts) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"not JSON", "{\"Title\": {\"en\": \"x\""},
      {"not an object", "[\"Title\"]"},
      {"not UTF-8", "{\"Title\": {\"en\": \"\xff\xfe\"}}"},
      {"empty", ""},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    TextTable table;
    // A good table goes in first, so that the failed load has texts it could destroy.
    ASSERT_TRUE(table.Parse(kTable, "good"));
    const std::string path = folder.Write("words.json", c.content);
    EXPECT_FALSE(table.Load(path));
    // Exactly one line naming the path: a bad file is neither silent nor reported twice.
    EXPECT_EQ(LogLinesWith("text table " + path), 1u);
    EXPECT_EQ(table.Text("Title"), "Settings");
  }
  Log::Clear();
  TextTable table;
  EXPECT_FALSE(table.Load(folder.File("missing.json")));
  EXPECT_EQ(LogLinesWith("cannot be opened"), 1u);
}

TEST(TextTable, BadEntriesAreSkippedOneByOne) {
  Log::Clear();
  TextTable table;
  // Parse still succeeds: A is dropped whole, B loses its numeric en but keeps fr, and C is
  // untouched.
  ASSERT_TRUE(table.Parse(R"({"A": "flat", "B": {"en": 3, "fr": "b"}, "C": {"en": "c"}})", "mixed"));
  EXPECT_EQ(LogLinesWith("entry A is not an object"), 1u);
  EXPECT_EQ(LogLinesWith("B/en is not a text"), 1u);
  EXPECT_EQ(table.Find("A", "en"), nullptr);
  EXPECT_EQ(table.Find("B", "en"), nullptr);
  ASSERT_NE(table.Find("B", "fr"), nullptr);
  EXPECT_EQ(*table.Find("B", "fr"), "b");
  EXPECT_EQ(table.Text("C"), "c");
}

TEST(TextTable, ALoadReplacesTheWholeTable) {
  TextTable table;
  ASSERT_TRUE(table.Parse(kTable, "first"));
  ASSERT_TRUE(table.Parse(R"({"Other": {"en": "o"}})", "second"));
  // Title came from the first parse, so finding it here would mean that the tables were merged.
  EXPECT_EQ(table.Find("Title", "en"), nullptr);
  EXPECT_EQ(table.Text("Other"), "o");
}

}  // namespace
}  // namespace qm

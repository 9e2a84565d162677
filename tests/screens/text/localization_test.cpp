/*
 * Checks how texts are looked up by identifier in the current language, what shows when a
 * translation or a whole table file is missing, and when labels bound to a word refresh. The table
 * and the language are static state in Localization, and several tests replace one or both, so the
 * fixture loads the default table and selects English before and after each test. GetText depends
 * on both, while getLocalString ignores them and returns the default it was given.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/text/localization.h"
#include "screens/text/word_label.h"
#include "support/game_harness.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::LogHas;

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    ASSERT_TRUE(Localization::LoadTable(Localization::DefaultTablePath()));
    Localization::SetLanguage(Language::English);
  }
  void TearDown() override {
    Localization::LoadTable(Localization::DefaultTablePath());
    Localization::SetLanguage(Language::English);
  }
  TempFolder folder;
};

TEST_F(LocalizationTest, GetLocalStringAlwaysAnswersItsDefault) {
  struct Case {
    const char* key;
    const char* defaultText;
  };
  const Case cases[] = {
      {"txtPass0", "AWESOME!"},
      {"txtPass3", "AWESOME!"},
      {"txtBest", "Best"},
      {"Pause_title", "layout text"},  // a table identifier as key changes nothing
      {"", ""},
      {"Label", "two\\nlines"},
  };
  // Korean has a text for Pause_title that differs from the default in the cases, so a real table
  // lookup would be noticed.
  Localization::SetLanguage(Language::Korean);
  for (const Case& c : cases) EXPECT_EQ(Localization::getLocalString(c.key, c.defaultText), c.defaultText);
}

TEST_F(LocalizationTest, TextsFollowTheCurrentLanguage) {
  EXPECT_EQ(Localization::GetText(WordIDs::Pause_title), "Paused");
  Localization::SetLanguage(Language::Korean);
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Korean);
  EXPECT_EQ(Localization::GetText(WordIDs::Pause_title), "일시 정지");
  Localization::SetLanguage(Language::Russian);
  EXPECT_EQ(Localization::GetText(WordIDs::SettingPanel_title), "Настройки");
}

TEST_F(LocalizationTest, AMissingTranslationFallsBackToEnglishWithALogLine) {
  // Three kinds of gap: Pause_title lacks Turkish but has English, Reward_title has French alone,
  // and IAP_title is not in the table at all.
  const std::string path = folder.Write("words.json", R"({
    "Pause_title": {"en": "Paused", "fr": "Pause"},
    "Reward_title": {"fr": "Récompense"}
  })");
  ASSERT_TRUE(Localization::LoadTable(path));
  Localization::SetLanguage(Language::Turkish);
  EXPECT_EQ(Localization::GetText(WordIDs::Pause_title), "Paused");
  EXPECT_TRUE(LogHas("Pause_title has no tr translation"));
  // Not even in English: the identifier is what shows.
  EXPECT_EQ(Localization::GetText(WordIDs::Reward_title), "Reward_title");
  EXPECT_EQ(Localization::GetText(WordIDs::IAP_title), "IAP_title");
}

TEST_F(LocalizationTest, ABadTableFileIsLoggedAndTheGameGoesOn) {
  // Seeing the French title after each failed load proves two things at once: the old table is
  // still there and the language was not reset.
  Localization::SetLanguage(Language::French);
  EXPECT_FALSE(Localization::LoadTable(folder.Write("words.json", "{ this is not json")));
  EXPECT_TRUE(LogHas("not valid JSON"));
  EXPECT_EQ(Localization::GetText(WordIDs::SettingPanel_title), "Paramètres");
  EXPECT_FALSE(Localization::LoadTable(folder.File("absent.json")));
  EXPECT_EQ(Localization::GetText(WordIDs::SettingPanel_title), "Paramètres");
}

TEST_F(LocalizationTest, BoundLabelsTakeTheirTextEachTimeTheyAreShown) {
  GameHarness harness(GameHarness::Bare());
  View& title = harness.scene().Root().AddChild("Title");
  Label& label = title.AddComponent<Label>();
  label.SetText("layout text");
  // Binding the word replaces the layout text at once, because the title is already shown.
  title.AddComponent<WordLabel>(WordIDs::SettingPanel_lang);
  EXPECT_EQ(label.text(), "Language");

  Localization::SetLanguage(Language::Spanish);
  harness.StepFrames(1);
  EXPECT_EQ(label.text(), "Language") << "a shown label keeps its text until shown again";
  // Hiding and showing the view again is what makes the label fetch its text; a language change
  // alone does not reach it.
  title.SetActive(false);
  title.SetActive(true);
  EXPECT_EQ(label.text(), "Idioma");
}

}  // namespace
}  // namespace qm

/*
 * Drives the settings panel's language drop-down and its controller, through simulated presses and
 * direct calls, and checks the preference store, the current language and the log. A choice in the
 * list is stored at once, while the language changes when GetDropDowValue runs. Localization is
 * static state shared between tests, so the fixture puts it back to English on both sides of each
 * one. A test that wants another starting language must set it before it builds its LanguageRow,
 * because the controller brings the list into line with the language when it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/text/lang_controller.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"
#include "support/game_harness.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::LogHas;

// The settings panel's language row: the drop-down, its controller, and the apply control bound
// to GetDropDowValue; a fresh world over the preference file of `folder`.
class LanguageRow {
 public:
  // Images marked as raycast targets give the presses something to hit. The apply control sits 400
  // units away along y, clear of the 120-unit-high row.
  explicit LanguageRow(const TempFolder& folder) : store(folder.path().string()) {
    View& row = harness.scene().Root().AddChild("Lang");
    row.SetSizeDelta({600, 120});
    row.AddComponent<Image>().raycastTarget = true;
    Label& caption = row.AddChild("Caption").AddComponent<Label>();
    dropdown = &row.AddComponent<Dropdown>();
    dropdown->captionText = &caption;
    dropdown->SetOptions(LanguageNames());
    View& apply = harness.scene().Root().AddChild("Apply");
    apply.SetAnchoredPosition({0, -400});
    apply.AddComponent<Image>().raycastTarget = true;
    controller = &harness.scene().Root().AddChild("LangController").AddComponent<LangController>();
    // Must be set before the frame step below, since the controller starts in that frame and works
    // on this list.
    controller->dropdownLang = dropdown;
    apply.AddComponent<Button>().onClick.Add(controller, &LangController::GetDropDowValue);
    harness.StepFrames(1);  // the controller starts
  }

  // Opens the list first, because its items are pressed by their path under it. A failed ASSERT
  // here returns from this helper only; the calling test carries on.
  void Choose(int index) {
    ASSERT_TRUE(harness.Press("Lang"));
    ASSERT_TRUE(harness.Press("Dropdown List/Items/Item " + std::to_string(index)));
  }

  GameHarness harness{GameHarness::Bare()};
  PreferenceStore store;
  // Neither pointer owns its component; both point into the harness's scene, so controller dangles
  // once its view has been destroyed.
  Dropdown* dropdown = nullptr;
  LangController* controller = nullptr;
};

class LangControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Localization::LoadTable(Localization::DefaultTablePath());
    Localization::SetLanguage(Language::English);
  }
  void TearDown() override { Localization::SetLanguage(Language::English); }
  TempFolder folder;
};

TEST_F(LangControllerTest, AChoiceIsStoredAtOnceAndAppliedByTheControl) {
  LanguageRow row(folder);
  EXPECT_EQ(Localization::CurrentLanguage(), Language::English);
  EXPECT_EQ(row.dropdown->value(), 0);

  row.Choose(5);
  // The default of -1 is no valid index, so a missing key cannot pass for a stored choice.
  EXPECT_EQ(row.store.GetInt(LangController::kSelectedDropdownValue, -1), 5);
  EXPECT_TRUE(LogHas("Selected Dropdown Value: 5"));
  EXPECT_EQ(Localization::CurrentLanguage(), Language::English) << "choosing alone changes no text";
  EXPECT_EQ(Localization::GetText(WordIDs::Pause_title), "Paused");

  ASSERT_TRUE(row.harness.Press("Apply"));
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Korean);
  EXPECT_EQ(Localization::GetText(WordIDs::Pause_title), "일시 정지");
}

TEST_F(LangControllerTest, TheListShowsTheLanguageSpoken) {
  Localization::SetLanguage(Language::Turkish);
  LanguageRow row(folder);
  EXPECT_EQ(row.dropdown->value(), 3);
  EXPECT_EQ(row.dropdown->captionText->text(), "Türkçe");
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Turkish) << "starting the row changes no language";
}

TEST_F(LangControllerTest, EveryIndexAppliesItsLanguage) {
  LanguageRow row(folder);
  const char* titles[kLanguageCount] = {"Settings", "Paramètres", "Ajustes", "Ayarlar", "设置", "설정", "Настройки"};
  // Counting down makes each step a real change: the list starts at 0 for English, so setting 0
  // first would change nothing.
  for (int i = kLanguageCount - 1; i >= 0; --i) {
    row.dropdown->SetValue(i);
    row.controller->GetDropDowValue();
    EXPECT_EQ(Localization::CurrentLanguage(), static_cast<Language>(i));
    EXPECT_EQ(Localization::GetText(WordIDs::SettingPanel_title), titles[i]);
    EXPECT_EQ(row.store.GetInt(LangController::kSelectedDropdownValue, -1), i);
  }
}

TEST_F(LangControllerTest, AValueOutsideTheLanguagesLeavesTheLanguage) {
  LanguageRow row(folder);
  // The seven languages take indices 0 to 6, so the added option is index 7, which the list
  // accepts but no language matches.
  std::vector<std::string> options = LanguageNames();
  options.push_back("Klingon");
  row.dropdown->SetOptions(options);
  // Spanish is applied first so that a fall back to English on the bad value would show.
  row.dropdown->SetValue(2);
  row.controller->GetDropDowValue();
  row.dropdown->SetValue(7);
  row.controller->GetDropDowValue();
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Spanish);
  EXPECT_EQ(row.store.GetInt(LangController::kSelectedDropdownValue, -1), 7);
}

TEST_F(LangControllerTest, TheListMayOutliveItsController) {
  LanguageRow row(folder);
  row.harness.scene().Root().Find("LangController")->Destroy();
  // The frame step lets the destruction take effect before the list changes.
  row.harness.StepFrames(1);
  row.dropdown->SetValue(3);  // no controller to hear it any more
  EXPECT_FALSE(row.store.HasKey(LangController::kSelectedDropdownValue));
}

}  // namespace
}  // namespace qm

/*
 * Switches sound and language in the settings panel and follows the effect into other panels, the
 * stored data and a second start of the program. Sound is applied and stored by a single press.
 * Language takes two steps: choosing a list item stores its index, and LangApply then changes the
 * texts. A restart is played by building two worlds, one after the other, on the fixture's folder.
 * Sound and language outlive a world within the process, so a new world has to set them from what
 * was stored.
 */
#include "screens/setting_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "engine/services/preference_store.h"
#include "engine/ui/label.h"
#include "engine/ui/text_metrics.h"
#include "screens/label_fit.h"
#include "screens/menu_panel.h"
#include "screens/scene_world.h"
#include "screens/sound/audio_system.h"
#include "screens/text/lang_controller.h"
#include "screens/text/localization.h"
#include "state/storage.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// A missing view or label gives a text that names the path, so a failed comparison says where it
// looked instead of following a null pointer.
std::string Text(test::SceneWorld& w, const std::string& path) {
  const View* v = w.root().Find(path);
  const Label* label = v ? v->GetComponent<Label>() : nullptr;
  return label ? label->text() : "(no label at " + path + ")";
}

class SettingPanelTest : public ::testing::Test {
 protected:
  // The language is shared by the whole process and some tests leave it Korean; the English texts
  // that other tests expect depend on this reset. It runs after the test body, when the worlds
  // built there are gone.
  void TearDown() override { Localization::SetLanguage(Language::English); }
  TempFolder folder;
};

TEST_F(SettingPanelTest, TheSoundSwitchIsStoredAndReadBackAtTheNextStart) {
  {
    // The enclosing block ends this world before the next one is built on the same folder, as a
    // real restart would.
    test::SceneWorld w(folder.path().string());
    ASSERT_TRUE(AudioSystem::isSound);
    ASSERT_TRUE(w.h().Press("MenuPanel/Card/Setting"));
    EXPECT_TRUE(w.Shown("SettingPanel/Card/SoundOn"));
    EXPECT_FALSE(w.Shown("SettingPanel/Card/SoundOff"));
    w.h().StepSeconds(1);  // the click of the press is over
    ASSERT_TRUE(w.h().Press("SettingPanel/Card/SoundOn"));
    EXPECT_FALSE(AudioSystem::isSound);
    // The fallback is "true", so "false" can only have come from the stored value.
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "false");
    EXPECT_EQ(test::SceneWorld::Clicks(), 0u) << "switching off is silent";
    EXPECT_FALSE(w.Shown("SettingPanel/Card/SoundOn"));
    EXPECT_TRUE(w.Shown("SettingPanel/Card/SoundOff"));
  }
  test::SceneWorld again(folder.path().string());
  EXPECT_FALSE(AudioSystem::isSound);
  EXPECT_TRUE(again.Shown("MenuPanel/Card/SoundOff"));
  ASSERT_TRUE(again.h().Press("MenuPanel/Card/Setting"));
  // Sound was read back as off, so the press on Setting adds no click player, and the one click
  // counted below is the switch's own.
  EXPECT_EQ(test::SceneWorld::Clicks(), 0u);
  EXPECT_TRUE(again.Shown("SettingPanel/Card/SoundOff"));
  ASSERT_TRUE(again.h().Press("SettingPanel/Card/SoundOff"));
  EXPECT_TRUE(AudioSystem::isSound);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "true");
  EXPECT_EQ(test::SceneWorld::Clicks(), 1u) << "switching on clicks";
  EXPECT_TRUE(again.Shown("SettingPanel/Card/SoundOn"));
}

TEST_F(SettingPanelTest, EverySoundSwitchShowsTheSoundAsItIsNow) {
  test::SceneWorld w;
  ASSERT_TRUE(w.h().Press("MenuPanel/Start"));
  w.h().StepSeconds(1);
  ASSERT_TRUE(w.h().Press("GamePanel/Top/Pause"));
  // SoundOn is the control shown while sound is on, so pressing it switches sound off; SoundOff
  // works the other way round.
  ASSERT_TRUE(w.h().Press("PausePanel/Card/SoundOn"));
  ASSERT_FALSE(AudioSystem::isSound);
  ASSERT_TRUE(w.h().Press("PausePanel/Card/Setting"));
  EXPECT_TRUE(w.Shown("SettingPanel/Card/SoundOff")) << "switched off on the pause panel";
  ASSERT_TRUE(w.h().Press("SettingPanel/Card/SoundOff"));
  ASSERT_TRUE(w.h().Press("SettingPanel/Card/Close"));
  EXPECT_TRUE(w.Shown("PausePanel/Card/SoundOn")) << "switched on again in the settings";
  // Switched off once more because sound was on when the menu was last shown: the menu passes only
  // if it follows the change made elsewhere.
  ASSERT_TRUE(w.h().Press("PausePanel/Card/SoundOn"));
  ASSERT_TRUE(w.h().Press("PausePanel/Card/Menu"));
  EXPECT_TRUE(w.Shown("MenuPanel/Card/SoundOff"));
}

TEST_F(SettingPanelTest, AChosenLanguageIsStoredAtOnceAndAppliedToEveryPanelsTexts) {
  test::SceneWorld w(folder.path().string());
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Setting"));
  EXPECT_EQ(Text(w, "SettingPanel/Card/Title"), "Settings");
  ASSERT_TRUE(w.h().Press("SettingPanel/Card/Lang"));
  ASSERT_TRUE(w.h().Press("Dropdown List/Items/Item 5"));
  // Items count from zero, so Item 5 is the sixth language, and 5 is stored before LangApply is
  // pressed.
  EXPECT_EQ(PreferenceStore::Main()->GetInt(LangController::kSelectedDropdownValue, -1), 5);
  EXPECT_EQ(Text(w, "SettingPanel/Card/Lang/Caption"), "한국어");
  EXPECT_EQ(Text(w, "SettingPanel/Card/Title"), "Settings") << "choosing alone changes no text";

  ASSERT_TRUE(w.h().Press("SettingPanel/Card/LangApply"));
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Korean);
  EXPECT_EQ(Text(w, "SettingPanel/Card/Title"), "설정") << "the settings show it at once";
  EXPECT_EQ(Text(w, "SettingPanel/Card/SoundCaption"), "사운드");
  EXPECT_EQ(Text(w, "SettingPanel/Card/LangCaption"), "언어");
  EXPECT_EQ(Text(w, "SettingPanel/Card/Rate/Text"), "평가하기");

  ASSERT_TRUE(w.h().Press("SettingPanel/Card/Close"));
  // The menu was hidden when the language was applied, and the pause panel had not yet been opened
  // in this test; both must still come up translated.
  EXPECT_EQ(Text(w, "MenuPanel/Card/SettingCaption"), "설정");
  EXPECT_EQ(Text(w, "MenuPanel/Card/ShopCaption"), "상점");
  EXPECT_EQ(Text(w, "MenuPanel/Card/SoundCaption"), "사운드");
  ASSERT_TRUE(w.h().Press("MenuPanel/Start"));
  w.h().StepSeconds(1);
  ASSERT_TRUE(w.h().Press("GamePanel/Top/Pause"));
  EXPECT_EQ(Text(w, "PausePanel/Card/Title"), "일시 정지");
}

TEST_F(SettingPanelTest, ARestartSpeaksTheChosenLanguage) {
  {
    test::SceneWorld w(folder.path().string());
    ASSERT_TRUE(w.h().Press("MenuPanel/Card/Setting"));
    ASSERT_TRUE(w.h().Press("SettingPanel/Card/Lang"));
    ASSERT_TRUE(w.h().Press("Dropdown List/Items/Item 5"));
    ASSERT_TRUE(w.h().Press("SettingPanel/Card/LangApply"));
  }
  Localization::SetLanguage(Language::English);  // one process: the next start must find it itself
  test::SceneWorld again(folder.path().string());
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Korean);
  EXPECT_EQ(Text(again, "MenuPanel/Card/SettingCaption"), "설정");
  // The advertisement banner lies outside the panels and has to follow the restored language too.
  EXPECT_EQ(Text(again, "DontDestroyOnLoad/Ads/Banner/Card/Action/Label"), "자세히 보기");
  ASSERT_TRUE(again.h().Press("MenuPanel/Card/Setting"));
  again.h().StepFrames(1);  // the panel is up and its language row started
  EXPECT_EQ(Text(again, "SettingPanel/Card/Title"), "설정");
  EXPECT_EQ(Text(again, "SettingPanel/Card/Lang/Caption"), "한국어") << "the list shows the language spoken";
}

TEST_F(SettingPanelTest, EachLanguageFitsItsTextsIntoTheirRoom) {
  test::SceneWorld w;
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Setting"));
  // The item number is also the index into kLanguageNames, so a failure message names the language
  // that was chosen.
  for (int language = 0; language < kLanguageCount; ++language) {
    ASSERT_TRUE(w.h().Press("SettingPanel/Card/Lang"));
    ASSERT_TRUE(w.h().Press("Dropdown List/Items/Item " + std::to_string(language)));
    ASSERT_TRUE(w.h().Press("SettingPanel/Card/LangApply"));
    w.h().StepFrames(1);
    for (const char* path : {"SettingPanel/Card/Title", "SettingPanel/Card/SoundCaption",
                             "SettingPanel/Card/LangCaption", "SettingPanel/Card/Rate/Text"}) {
      const View& v = *w.root().Find(path);
      const Label& label = *v.GetComponent<Label>();
      const std::string where = std::string(path) + " in " + std::string(kLanguageNames[static_cast<size_t>(language)]);
      if (label.wrap) {
        // Wrapped: every line inside the width, the lines inside the height.
        const int lines = LabelFit::Lines(label.text(), label.fontSize(), label.bold(), v.Size().x + 1);
        // Needed beside the height check, which a count of zero lines would pass.
        EXPECT_GT(lines, 0) << where;
        EXPECT_LE(static_cast<float>(lines) * label.fontSize() * LabelFit::kLineHeight, v.Size().y + 1) << where;
      } else {
        // Without wrapping, only the width is checked; the text may exceed its room by 1 at most.
        EXPECT_LE(TextMetrics::Width(label.text(), label.fontSize(), label.bold()), v.Size().x + 1) << where;
      }
    }
  }
}

TEST_F(SettingPanelTest, CloseGoesBackToTheMenuItCameFrom) {
  test::SceneWorld w;
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Setting"));
  EXPECT_FALSE(w.Shown("MenuPanel"));
  EXPECT_EQ(w.ui().prePanel, static_cast<BasePanel*>(w.ui().menuPanel));
  // Leaves by the back key instead of the Close button; the panel that prePanel names is the one
  // that comes back.
  w.h().BackKey();
  EXPECT_TRUE(w.Shown("MenuPanel"));
  EXPECT_FALSE(w.Shown("SettingPanel"));
}

}  // namespace
}  // namespace qm

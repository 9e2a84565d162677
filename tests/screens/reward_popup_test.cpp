/*
 * Checks the pop-up that tells the player which tip was won and how many. The drawn tip and its
 * count are taken from Base::_instance when the pop-up is shown, so a test sets both first and
 * then activates the view.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "monetize/base.h"
#include "screens/reward_popup.h"
#include "screens/text/localization.h"

namespace qm {
namespace {

// Only the exact text {0} is replaced, at each place where it stands. Another number or a missing
// brace is left as written.
TEST(RewardPopupFormat, EveryPlaceholderBecomesTheCount) {
  EXPECT_EQ(RewardPopup::FormatCount("You got Undo ×{0}!", 1), "You got Undo ×1!");
  EXPECT_EQ(RewardPopup::FormatCount("{0}/{0}", 12), "12/12");
  EXPECT_EQ(RewardPopup::FormatCount("no count", 3), "no count");
  EXPECT_EQ(RewardPopup::FormatCount("{1} {0", 3), "{1} {0");
}

TEST(RewardPopupScreen, ShowsTheDrawnTipWithItsCountAndKeepsItsLookForAnUnknownOne) {
  test::FlowWorld w;
  RewardPopup& popup = *w.ui().rewardPopup;
  Base& base = *Base::_instance;
  const struct {
    int32_t index;
    // A pointer to member, so one loop can compare the shown glyph with the picture that belongs
    // to each index.
    GlyphSprite RewardPopup::*picture;
    const char* text;
  } cases[] = {
      {0, &RewardPopup::removeSpr, "You got Remove ×1!"},
      {1, &RewardPopup::lightSpr, "You got Hint ×1!"},
      {2, &RewardPopup::undoSpr, "You got Undo ×1!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    base.randomRewardindex = c.index;
    base.randomRewardCount = 1;
    popup.view().SetActive(true);
    EXPECT_EQ(popup.title->text(), "Reward");
    EXPECT_EQ(popup.bodyText->text(), c.text);
    EXPECT_EQ(popup.tipImg->view().GetComponent<Label>()->text(), (popup.*c.picture).glyph);
    // Closes the pop-up so that the next SetActive(true) is a real show and reads the new index.
    ASSERT_TRUE(w.h.Press("RewardPopup/Card/Ok"));
    EXPECT_FALSE(w.Shown("RewardPopup"));
  }
  // An index outside the three tips leaves the last picture and text.
  base.randomRewardindex = 7;
  // The last valid round was index 2, so the Undo picture and text must still stand after index 7.
  popup.view().SetActive(true);
  EXPECT_EQ(popup.bodyText->text(), "You got Undo ×1!");
  EXPECT_EQ(popup.tipImg->view().GetComponent<Label>()->text(), popup.undoSpr.glyph);
  popup.view().SetActive(false);

  // In another language, with another count.
  Localization::SetLanguage(Language::French);
  base.randomRewardindex = 1;
  base.randomRewardCount = 3;
  popup.view().SetActive(true);
  EXPECT_EQ(popup.title->text(), "Récompense");
  // The expected text has no-break spaces before the colon and the exclamation mark, so plain
  // spaces would fail.
  EXPECT_EQ(popup.bodyText->text(), "Vous gagnez\u00A0: Indice ×3\u00A0!");
  // The language is shared by the whole process, so it is put back for the tests that follow.
  Localization::SetLanguage(Language::English);
}

}  // namespace
}  // namespace qm

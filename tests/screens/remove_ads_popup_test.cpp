/*
 * Opens and closes the remove-ads pop-up in an offscreen game and checks that its static instance
 * pointer lives exactly as long as the game world around it.
 */
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/remove_ads_popup.h"

namespace qm {
namespace {

TEST(RemoveAdsPopupTest, KnownFromItsMakingAndClosedByItsButton) {
  {
    test::FlowWorld w;
    RemoveAdsPopup* popup = RemoveAdsPopup::instance;
    ASSERT_NE(popup, nullptr) << "made hidden, still known";
    EXPECT_FALSE(w.Shown("RemoveAdsPopup"));
    popup->view().SetActive(true);
    w.h.StepSeconds(0.5);
    EXPECT_EQ(popup->bodyText->text(), "Remove ads");
    EXPECT_FLOAT_EQ(popup->popupChild->LocalScale().x, 1);
    ASSERT_TRUE(w.h.Press("RemoveAdsPopup/Popup/Card/Close"));
    EXPECT_EQ(test::FlowWorld::Playing("btn"), 1u);
    // The closing takes between 0.3 s and 0.5 s: the pop-up is still shown at the first and hidden
    // at the second.
    w.h.StepSeconds(0.3);
    EXPECT_TRUE(w.Shown("RemoveAdsPopup"));
    w.h.StepSeconds(0.2);
    EXPECT_FALSE(w.Shown("RemoveAdsPopup"));
    EXPECT_FLOAT_EQ(popup->popupChild->LocalScale().x, 0.5f);
  }
  // Read after the world's scope has ended, so the pointer must have been cleared when the panel
  // was destroyed.
  EXPECT_EQ(RemoveAdsPopup::instance, nullptr);
}

}  // namespace
}  // namespace qm

/*
 * Checks the timing of a pop-up's grow and shrink on a bare view with one card, stepped at 60
 * frames a second. Showing the view starts the grow, ClosePopup starts the shrink, and the view
 * hides itself when the shrink ends.
 */
#include "screens/popup_controller.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/ui/view.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

class PopupControllerTest : public ::testing::Test {
 protected:
  PopupControllerTest() {
    View& v = w.root().AddChild("Rate");
    // Hidden before the controller is added, so the SetActive(true) in a test is the first show.
    v.SetActive(false);
    child = &v.AddChild("Card");
    child->SetLocalScale({0.5f, 0.5f, 0.5f});
    popup = &v.AddComponent<PopupController>();
    popup->popupChild = child;
  }
  float Scale() const { return child->LocalScale().x; }

  test::PanelWorld w;
  View* child = nullptr;
  PopupController* popup = nullptr;
};

TEST_F(PopupControllerTest, OpeningGrowsPastFullSizeAndSettlesAfterFourTenths) {
  popup->view().SetActive(true);
  w.Frames(6);  // 0.1 s
  EXPECT_GT(Scale(), 0.5f);
  EXPECT_LT(Scale(), 1.1f);
  w.Frames(6);  // 0.2 s
  EXPECT_FLOAT_EQ(Scale(), 1.1f);
  EXPECT_EQ(child->LocalScale(), (Vec3{1.1f, 1.1f, 1.1f}));
  w.Frames(12);  // 0.4 s
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  w.Frames(30);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(PopupControllerTest, ClosingShrinksToHalfThenHidesAndTheNextOpenGrowsFromHalf) {
  popup->view().SetActive(true);
  w.Frames(30);
  popup->ClosePopup();
  w.Frames(12);
  EXPECT_FLOAT_EQ(Scale(), 1.1f);
  EXPECT_TRUE(popup->view().ActiveSelf());
  // Frame 23 after the close is at 0.383 s, still short of 0.4 s. Two more frames reach 0.417 s,
  // when the view must be hidden.
  w.Frames(11);
  EXPECT_TRUE(popup->view().ActiveSelf()) << "not before 0.4 s";
  w.Frames(2);
  EXPECT_FALSE(popup->view().ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 0.5f);

  // Hidden in the middle of its grow: the grow stops and the next show starts from half size.
  popup->view().SetActive(true);
  w.Frames(6);
  popup->view().SetActive(false);
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  w.Frames(30);
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
}

}  // namespace
}  // namespace qm

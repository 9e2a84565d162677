/*
 * Drives the WaittingUI overlay in a bare scene with two sibling views that stand in for the
 * screens it covers. Show makes a cell for a name on its first use, keeps it in cells and
 * usedCells, and places it under the given parent; Hide switches it off by the same name without
 * discarding it. WaitingOverlayLink reaches the same overlay, so its calls and the direct ones
 * work on the same cells. The tests look at both the overlay's containers and the view tree, and
 * step frames where a change takes effect over time.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "net/common/waiting_overlay_link.h"
#include "net/game/http_request.h"
#include "payment/callback_def.h"
#include "payment/waitting_ui.h"
#include "support/game_harness.h"

namespace qm {
namespace {

// The payment code's callback kinds are the ones the hub and the requests hold.
static_assert(std::is_same_v<CallbackDef::OnCallBackParams1_Commodity, FunctionDefine::ChargeEvent>);
// Both checks run at compile time and demand identical types, not merely convertible ones, so a
// changed alias stops the build.
static_assert(std::is_same_v<CallbackDef::OnCallBackParams0, decltype(HttpRequest::OnFailedOK)>);

// A new fixture is built for each test, so cells never carry over. The overlay is usable as soon
// as it is added: the first test reads its template without stepping a frame.
struct WaittingUITest : ::testing::Test {
  WaittingUITest() {
    overlay = &scene.Root().AddChild("Waitting").AddComponent<WaittingUI>();
    deposit = &scene.Root().AddChild("DepositInfoUI");
    card = &scene.Root().AddChild("CreditCardUI");
  }

  void Frame() { harness.StepFrames(1); }
  static const Label* Text(const WaittingUI::Cell& cell) { return cell.text_desc; }

  // Declared ahead of scene, which is a reference obtained from it; members are initialised in
  // this order and before the constructor body adds views.
  GameHarness harness{GameHarness::Bare()};
  Scene& scene = harness.scene();
  WaittingUI* overlay = nullptr;
  View* deposit = nullptr;
  View* card = nullptr;
};

TEST_F(WaittingUITest, StartsWithAHiddenTemplateAndNothingOpen) {
  EXPECT_EQ(WaittingUI::Instance, overlay);
  EXPECT_EQ(WaitingOverlayLink::Linked(), overlay);
  ASSERT_NE(overlay->cellTemp, nullptr);
  EXPECT_EQ(overlay->cellTemp->Name(), "CellTemp");
  EXPECT_FALSE(overlay->cellTemp->ActiveSelf());
  EXPECT_FALSE(overlay->HasOpenedUI());
  // Hiding a name that was never shown must be harmless and must not create a cell for it.
  overlay->Hide("never shown");
  EXPECT_TRUE(overlay->cells.empty());
}

TEST_F(WaittingUITest, NamedWaitsShowAndHideIndependently) {
  overlay->Show("DepositInfoUI", deposit, "Connecting");
  overlay->Show("CreditCardUI", card, "");
  ASSERT_EQ(overlay->cells.size(), 2u);
  // These references stay usable after the hides below because a hidden cell is kept.
  const WaittingUI::Cell& depositCell = *overlay->usedCells.at("DepositInfoUI");
  const WaittingUI::Cell& cardCell = *overlay->usedCells.at("CreditCardUI");
  EXPECT_EQ(depositCell.gameObject->Parent(), deposit);
  EXPECT_EQ(depositCell.gameObject->Name(), "Waitting_DepositInfoUI");
  EXPECT_EQ(deposit->Find("Waitting_DepositInfoUI/Content/Text"), &Text(depositCell)->view());
  EXPECT_EQ(Text(depositCell)->text(), "Connecting");
  EXPECT_TRUE(Text(depositCell)->view().ActiveSelf());
  // An empty text switches the label off, while the cell itself remains shown.
  EXPECT_FALSE(Text(cardCell)->view().ActiveSelf());
  // The dim layer covers its screen and takes the pointer.
  EXPECT_TRUE(depositCell.gameObject->GetComponent<Image>()->raycastTarget);
  EXPECT_NE(deposit->Find("Waitting_DepositInfoUI/Content/Spinner"), nullptr);

  overlay->Hide("DepositInfoUI");
  EXPECT_FALSE(depositCell.gameObject->ActiveSelf());
  EXPECT_TRUE(cardCell.gameObject->ActiveSelf());
  // One open wait is enough to keep this true; it turns false only after the second hide.
  EXPECT_TRUE(overlay->HasOpenedUI());
  overlay->Hide("CreditCardUI");
  EXPECT_FALSE(overlay->HasOpenedUI());
}

TEST_F(WaittingUITest, ShowingAgainReusesTheCellAndUpdatesOrHidesItsText) {
  overlay->Show("DepositInfoUI", deposit, "Connecting");
  overlay->Show("DepositInfoUI", deposit, "Confirming");
  // The second show found the cell by its name, so there is still one, with its text replaced.
  ASSERT_EQ(overlay->cells.size(), 1u);
  const WaittingUI::Cell& cell = *overlay->cells[0];
  EXPECT_EQ(Text(cell)->text(), "Confirming");
  overlay->Show("DepositInfoUI", deposit, "");
  EXPECT_FALSE(Text(cell)->view().ActiveSelf());

  // One hide closes a wait however often it was shown; a later show keeps the first parent.
  overlay->Hide("DepositInfoUI");
  EXPECT_FALSE(overlay->HasOpenedUI());
  overlay->Show("DepositInfoUI", card, "Again");
  EXPECT_EQ(overlay->cells.size(), 1u);
  EXPECT_EQ(cell.gameObject->Parent(), deposit);
  EXPECT_TRUE(Text(cell)->view().ActiveSelf());
  EXPECT_EQ(cell.status, 0);
}

TEST_F(WaittingUITest, WaitsNamedAfterTheirParentOrUnderTheOverlay) {
  overlay->Show(card, "Paying");
  // Without a name argument the parent's own name becomes the key, here "CreditCardUI".
  ASSERT_EQ(overlay->usedCells.count("CreditCardUI"), 1u);
  EXPECT_EQ(overlay->usedCells.at("CreditCardUI")->gameObject->Parent(), card);

  overlay->Show("PayC_DepositInfoUI", nullptr, "");
  // With no parent given, the cell hangs under the overlay's own view.
  EXPECT_EQ(overlay->usedCells.at("PayC_DepositInfoUI")->gameObject->Parent(), &overlay->view());

  // The link the dispatchers use: the explicit parent wins over the name.
  WaitingOverlayLink::ShowFor("DepositInfoUI", deposit, card, "x");
  // With card as explicit parent the wait is keyed "CreditCardUI", the cell made at the top of
  // this test, and "DepositInfoUI" is never entered. The hide must pass the same parent to arrive
  // at the same key.
  EXPECT_EQ(overlay->usedCells.count("DepositInfoUI"), 0u);
  WaitingOverlayLink::HideFor("DepositInfoUI", card);
  EXPECT_FALSE(overlay->usedCells.at("CreditCardUI")->gameObject->ActiveSelf());
}

TEST_F(WaittingUITest, TheSpinnerTurnsWhileAWaitIsOpen) {
  overlay->Show("DepositInfoUI", deposit, "");
  View* spinner = deposit->Find("Waitting_DepositInfoUI/Content/Spinner");
  ASSERT_NE(spinner, nullptr);
  for (int i = 0; i < 12; ++i) Frame();
  // Only the fact of turning is checked, not the angle, so the spinner's speed may change freely.
  const float turned = spinner->LocalEuler().z;
  EXPECT_NE(turned, 0.0f);
  overlay->Hide("DepositInfoUI");
  for (int i = 0; i < 12; ++i) Frame();
  // Exact equality suits a float here: once hidden, the spinner's angle must not be touched, even
  // over twelve more frames.
  EXPECT_EQ(spinner->LocalEuler().z, turned);
}

TEST_F(WaittingUITest, ALaterCopyRemovesItselfAndTheLinkLeavesWithTheWinner) {
  View& second = scene.Root().AddChild("Second");
  second.AddComponent<WaittingUI>();
  // The duplicate's view is looked up only after a frame has passed; the first overlay must still
  // hold the link.
  Frame();
  EXPECT_EQ(scene.Root().Find("Second"), nullptr);
  EXPECT_EQ(WaitingOverlayLink::Linked(), overlay);
  overlay->view().Destroy();
  // After this frame only the static Instance and the link are read, not overlay, whose view has
  // been destroyed.
  Frame();
  EXPECT_EQ(WaittingUI::Instance, nullptr);
  EXPECT_EQ(WaitingOverlayLink::Linked(), nullptr);
}

}  // namespace
}  // namespace qm

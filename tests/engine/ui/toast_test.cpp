/*
 * Runs a toast layer through simulated frames at 60 per second and checks what its one card shows.
 * Show queues a message, and frames carry the front one through its time and fade before the next
 * takes the same card. Count includes the message on display, so it reaches zero only after the
 * last fade ends.
 */
#include "engine/ui/toast.h"

#include <gtest/gtest.h>

#include "../core/core_world.h"
#include "engine/core/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

constexpr Color kGreen{0.2f, 0.7f, 0.3f, 1};
constexpr Color kLight{0.95f, 0.95f, 0.9f, 1};

class ToastTest : public ::testing::Test {
 protected:
  test::CoreWorld world;
  Toast& toast = Toast::Ensure(world.scene);
  View& card() { return toast.Card(); }
};

TEST_F(ToastTest, StaysForItsTimeThenFadesOutAndGoes) {
  toast.Show("Saved", 1.0f, kGreen, Toast::Position::Bottom);
  EXPECT_EQ(toast.CurrentText(), "Saved");
  EXPECT_TRUE(card().ActiveSelf());
  EXPECT_EQ(card().GetComponent<Image>()->color(), kGreen);
  EXPECT_EQ(card().Find("Text")->GetComponent<Label>()->color(), (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(card().AnchorMin().y, 0);  // bottom
  EXPECT_FLOAT_EQ(card().AnchoredPosition().y, Toast::kEdgeMargin);

  world.Frames(57);  // 0.95 s
  EXPECT_FLOAT_EQ(card().Alpha(), 1);
  world.Frames(12);  // into the fade
  EXPECT_LT(card().Alpha(), 1);
  EXPECT_GT(card().Alpha(), 0);
  EXPECT_EQ(toast.Count(), 1u);
  // 57 + 12 + 20 = 89 frames, about 1.48 s: the 1 s of display and the whole fade are over.
  world.Frames(20);
  EXPECT_FALSE(card().ActiveSelf());
  EXPECT_EQ(toast.CurrentText(), "");
  EXPECT_EQ(toast.Count(), 0u);
}

TEST_F(ToastTest, WaitingMessagesFollowOneAnotherInTheirOwnPlaceAndColour) {
  toast.Show("first", 0.5f, kGreen, Toast::Position::Top);
  toast.Show("second", 0.5f, kLight, Toast::Position::Center);
  EXPECT_EQ(toast.Count(), 2u);
  EXPECT_EQ(toast.CurrentText(), "first");
  EXPECT_FLOAT_EQ(card().AnchorMin().y, 1);
  EXPECT_FLOAT_EQ(card().AnchoredPosition().y, -Toast::kEdgeMargin);
  // 30 frames are the 0.5 s and 20 more outlast the fade, so the second message has taken the card
  // and its alpha must be back at 1.
  world.Frames(30 + 20);  // its time and its fade
  EXPECT_EQ(toast.CurrentText(), "second");
  EXPECT_FLOAT_EQ(card().AnchorMin().y, 0.5f);
  EXPECT_FLOAT_EQ(card().Alpha(), 1);
  // Dark text on a light card.
  EXPECT_LT(card().Find("Text")->GetComponent<Label>()->color().r, 0.5f);
  world.Frames(50);
  EXPECT_EQ(toast.Count(), 0u);
  // A new one after the queue ran dry starts at once.
  toast.Show("third", 0.5f, kGreen, Toast::Position::Bottom);
  EXPECT_EQ(toast.CurrentText(), "third");
}

TEST_F(ToastTest, RunsWhileTheGameIsPaused) {
  Clock::SetTimeScale(0);
  toast.Show("paused", 0.5f, kGreen, Toast::Position::Center);
  // One second of real time covers the 0.5 s and the fade, though scaled time stands still.
  world.Frames(60);
  EXPECT_EQ(toast.Count(), 0u);
  // The scale is set by a static call, not on the world, so it is put back for the tests that
  // follow.
  Clock::SetTimeScale(1);
}

TEST_F(ToastTest, OneLayerOverEverythingAddedBeforeItShows) {
  EXPECT_EQ(&Toast::Ensure(world.scene), &toast);
  EXPECT_EQ(Toast::Main(), &toast);
  // This sibling lands after the layer and would cover it; Show has to move the layer back to the
  // last index.
  world.scene.Root().AddChild("Panel added later");
  toast.Show("on top", 1, kGreen, Toast::Position::Bottom);
  EXPECT_EQ(toast.view().SiblingIndex(), static_cast<int>(world.scene.Root().ChildCount()) - 1);
  EXPECT_FALSE(card().GetComponent<Image>()->raycastTarget);
  // A long message wraps inside the widest card instead of growing past it.
  toast.Show(std::string(200, 'x'), 1, kGreen, Toast::Position::Bottom);
  // The long message waits behind "on top"; 90 frames are 1.5 s, enough for that one's second and
  // fade.
  world.Frames(90);
  EXPECT_EQ(toast.CurrentText(), std::string(200, 'x'));
  EXPECT_LE(card().SizeDelta().x, Toast::kMaxWidth);
  EXPECT_GT(card().SizeDelta().y, 3 * Toast::kFontSize);
}

TEST_F(ToastTest, HiddenLayerHoldsItsMessagesAndShowsThemWhenBack) {
  toast.view().SetActive(false);
  toast.Show("later", 0.5f, kGreen, Toast::Position::Bottom);
  // Twice the message's time passes while hidden, yet none of it is used up.
  world.Frames(60);
  EXPECT_EQ(toast.Count(), 1u);
  toast.view().SetActive(true);
  EXPECT_EQ(toast.CurrentText(), "later");
}

}  // namespace
}  // namespace qm

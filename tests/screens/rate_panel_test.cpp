/*
 * Opens the rating pop-up directly, without the result screen, and checks what a press on a star
 * stores, marks and opens. The kRated key in the preference store decides the mode: without it the
 * stars and Later are offered, with it the panel gives thanks and ignores further stars. Star
 * indexes count from zero and are stored as they are. Links go to a recorder, whose list the tests
 * read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/preference_store.h"
#include "engine/services/recording_open_url.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/rate_panel.h"
#include "support/log_lines.h"

namespace qm {
namespace {

constexpr const char* kRate = "RatePanel";

class RatePanelTest : public ::testing::Test {
 protected:
  RatePanel& rate() { return *w.ui().ratePanel; }
  void Open() { rate().view().SetActive(true); }
  bool Star(int i) { return w.h.Press("RatePanel/Popup/Card/Stars/Star" + std::to_string(i)); }
  // Stars showing the chosen picture.
  int Marked() {
    int n = 0;
    for (View* star : rate().starBtn) n += star->GetComponent<Label>()->color() == rate().ratedSpr.glyphColor ? 1 : 0;
    return n;
  }
  PreferenceStore& store() { return *PreferenceStore::Main(); }

  // Declared before the world, so it is already there when the panels are built and outlives them.
  RecordingOpenUrl links;
  test::FlowWorld w;
};

TEST_F(RatePanelTest, UnratedItOffersTheStarsAndLaterInTheCurrentLanguage) {
  ASSERT_FALSE(store().HasKey(RatePanel::kRated));
  Open();
  EXPECT_TRUE(w.Shown("RatePanel/Popup/Card/Later"));
  EXPECT_FALSE(w.Shown("RatePanel/Popup/Card/Thanks"));
  EXPECT_EQ(rate().title->text(), "Enjoying the game?");
  EXPECT_EQ(rate().later->text(), "Later");
  EXPECT_EQ(Marked(), 0);
  ASSERT_TRUE(w.h.Press("RatePanel/Popup/Card/Later"));
  EXPECT_EQ(test::FlowWorld::Playing("btn"), 1u);
  w.h.StepSeconds(0.5);
  EXPECT_FALSE(w.Shown(kRate));
  EXPECT_FALSE(store().HasKey(RatePanel::kRated));
}

TEST_F(RatePanelTest, TheFourthStarIsStoredAndClosesWithoutTheStorePage) {
  Open();
  ASSERT_TRUE(Star(3));
  EXPECT_EQ(store().GetInt(RatePanel::kRated, -1), 3);
  // Star index 3 is stored as 3 but marks stars 0 to 3, which makes four.
  EXPECT_EQ(Marked(), 4);
  EXPECT_FALSE(w.Shown("RatePanel/Popup/Card/Later"));
  EXPECT_TRUE(w.Shown("RatePanel/Popup/Card/Thanks"));
  EXPECT_TRUE(links.opened().empty());
  // A second after the rating it closes (in 0.4 s).
  w.h.StepSeconds(1.2);
  // At 1.2 s the closing has begun (at 1.0 s) but not ended (at 1.4 s); the next 0.3 s lead past
  // its end, to 1.5 s.
  EXPECT_TRUE(w.Shown(kRate));
  w.h.StepSeconds(0.3);
  EXPECT_FALSE(w.Shown(kRate));
}

TEST_F(RatePanelTest, TheFifthStarOpensTheStorePage) {
  Open();
  ASSERT_TRUE(Star(4));
  EXPECT_EQ(store().GetInt(RatePanel::kRated, -1), 4);
  EXPECT_EQ(Marked(), 5);
  ASSERT_EQ(links.opened().size(), 1u);
  EXPECT_EQ(links.opened()[0], "market://details?id=com.quillomar.game");
}

TEST_F(RatePanelTest, AStorePageThatCannotOpenIsLoggedAndTheRatingStays) {
  links.succeed = false;
  Open();
  ASSERT_TRUE(Star(4));
  EXPECT_EQ(store().GetInt(RatePanel::kRated, -1), 4);
  EXPECT_TRUE(test::LogHas("rating: the store page did not open"));
  EXPECT_TRUE(w.Shown("RatePanel/Popup/Card/Thanks"));
}

TEST_F(RatePanelTest, OnceRatedItOpensThankfulWithTheStoredStarsAndIgnoresThem) {
  // As the first result screen leaves it.
  store().SetInt(RatePanel::kRated, 4);
  Open();
  EXPECT_TRUE(w.Shown("RatePanel/Popup/Card/Thanks"));
  EXPECT_FALSE(w.Shown("RatePanel/Popup/Card/Later"));
  EXPECT_EQ(rate().des2->text(), "Your rating helps us a lot. Thank you!");
  // Opening on a stored 4 marks four stars, while a press on the fifth star, which stores 4 as
  // well, marks five.
  EXPECT_EQ(Marked(), 4);
  // Both presses still succeed as presses; it is the panel that leaves the stored value and the
  // marks alone.
  ASSERT_TRUE(Star(4));
  ASSERT_TRUE(Star(0));
  EXPECT_EQ(store().GetInt(RatePanel::kRated, -1), 4);
  EXPECT_EQ(Marked(), 4);
  EXPECT_TRUE(links.opened().empty());
  // Longer than the 1.4 s in which a fresh rating would have closed the panel.
  w.h.StepSeconds(2);
  EXPECT_TRUE(w.Shown(kRate)) << "no rating, no closing by itself";
  ASSERT_TRUE(w.h.Press("RatePanel/Popup/Card/Close"));
  w.h.StepSeconds(0.5);
  EXPECT_FALSE(w.Shown(kRate));
}

}  // namespace
}  // namespace qm

/*
 * Runs AdmobController against a HouseAds component in a bare world: nothing shows on creation, a
 * few frames bring the banner and the consent prompt, and a stored answer keeps the prompt away
 * when a second controller starts.
 */
#include "monetize/admob_controller.h"

#include <gtest/gtest.h>

#include "engine/services/house_ads.h"
#include "engine/services/preference_store.h"
#include "engine/ui/view.h"
#include "support/game_harness.h"

namespace qm {
namespace {

TEST(AdmobControllerTest, ShowsTheBannerAndAsksForConsentOnlyUntilAnswered) {
  GameHarness world(GameHarness::Bare());
  HouseAds& ads = world.scene().Root().AddChild("Ads").AddComponent<HouseAds>();
  world.scene().Root().AddChild("AdmobController").AddComponent<AdmobController>();
  EXPECT_FALSE(ads.IsBannerShown());
  world.StepFrames(3);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(ads.IsBannerShown());
  EXPECT_TRUE(ads.view().Find("Consent")->ActiveSelf());
  ASSERT_TRUE(world.Press("Ads/" + std::string(HouseAds::kDeclinePath)));
  EXPECT_EQ(ads.Consent(), AdConsent::Declined);

  // The next start of the program: the answer is stored, so no prompt.
  world.scene().Root().AddChild("Later").AddComponent<AdmobController>();
  // The controller's effects appear as frames pass, so checking before these frames would prove
  // nothing about it.
  world.StepFrames(3);
  EXPECT_FALSE(ads.view().Find("Consent")->ActiveSelf());
  EXPECT_TRUE(ads.IsBannerShown());
}

}  // namespace
}  // namespace qm

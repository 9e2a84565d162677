/*
 * Runs the ad layer in a small scene and checks what the player and the calling code see: consent,
 * full-screen cards, the rewarded countdown and the banner. The fixture owns a preference store on
 * a temporary folder and a world whose scene holds the ads; time moves only when a test asks the
 * world for frames, and buttons are pressed by their path. Ads can be shown only after
 * initialising and a few frames for loading, which Initialise does; the consent tests work without
 * it.
 */
#include "engine/services/house_ads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../core/core_world.h"
#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A world with the ad layer on top of a panel, and a preference store in its own folder.
class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qm-house-ads-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    Build();
  }
  void TearDown() override {
    // The ad component was given a raw pointer to the store, so the world that contains it goes
    // first.
    world.reset();
    store.reset();
    fs::remove_all(dir);
  }
  // A fresh world and store over the same folder, as at the next start of the program.
  void Build() {
    // Both old objects are gone before the new store opens the folder, so whatever the new run
    // knows has come from disk.
    world.reset();
    store.reset();
    store = std::make_unique<PreferenceStore>(dir);
    world = std::make_unique<test::CoreWorld>();
    world->scene.Root().AddChild("Panel");
    ads = &world->scene.Root().AddChild("HouseAds").AddComponent<HouseAds>(store.get());
  }
  // An ASSERT that fails in here returns from this helper only; the calling test would go on.
  void Initialise() {
    bool done = false;
    ads->Initialize([&] { done = true; });
    EXPECT_FALSE(done);  // never from inside the call
    world->Frames(2);
    ASSERT_TRUE(done);
    ASSERT_TRUE(ads->IsInitialized());
    world->Frames(2);  // the first ads load
  }
  bool Press(const char* part) { return world->scene.Press("HouseAds/" + std::string(part)); }
  // The result of Find is dereferenced at once, so the path must name an existing view, though
  // that view may be inactive.
  View& Part(const char* path) { return *ads->view().Find(path); }

  std::string dir;
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<test::CoreWorld> world;
  // Belongs to the scene inside `world`. Build replaces it, so a pointer or reference taken from
  // it earlier is stale after that.
  HouseAds* ads = nullptr;
};

TEST_F(HouseAdsTest, ConsentIsAskedOnceAndTheAnswerIsStored) {
  EXPECT_FALSE(ads->ConsentRecorded());
  std::vector<AdConsent> answers;
  ads->ShowConsentPrompt([&](AdConsent a) { answers.push_back(a); });
  ads->ShowConsentPrompt([&](AdConsent a) { answers.push_back(a); });  // while it is up: one card
  ASSERT_TRUE(Part("Consent").ActiveSelf());
  EXPECT_TRUE(ads->IsShowingFullScreen());
  world->Frames(3);
  EXPECT_TRUE(answers.empty());

  ASSERT_TRUE(Press(HouseAds::kDeclinePath));
  // Both requests are answered by the single press, one entry for each callback; the second is
  // neither dropped nor given a card of its own.
  EXPECT_EQ(answers, (std::vector<AdConsent>{AdConsent::Declined, AdConsent::Declined}));
  EXPECT_FALSE(Part("Consent").ActiveSelf());
  EXPECT_EQ(store->GetInt(HouseAds::kConsentKey), 2);

  Build();  // the next run
  EXPECT_EQ(ads->Consent(), AdConsent::Declined);
  answers.clear();
  ads->ShowConsentPrompt([&](AdConsent a) { answers.push_back(a); });
  EXPECT_FALSE(Part("Consent").ActiveSelf());
  EXPECT_TRUE(answers.empty());
  // A stored answer is delivered without a card, but still through a frame, so callers meet the
  // same order of events whether or not the player is asked.
  world->Frame();
  EXPECT_EQ(answers, (std::vector<AdConsent>{AdConsent::Declined}));
}

TEST_F(HouseAdsTest, AcceptingIsStoredAndAnnounced) {
  int announced = 0;
  // The comparison adds 1 for Accepted and 0 for anything else, so a wrong answer would leave the
  // count at 0.
  ads->onConsentAnswered.Add(this, [&](AdConsent a) { announced += a == AdConsent::Accepted; });
  ads->ShowConsentPrompt(nullptr);
  ASSERT_TRUE(Press(HouseAds::kAcceptPath));
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(ads->Consent(), AdConsent::Accepted);
  EXPECT_EQ(store->GetInt(HouseAds::kConsentKey), 1);
}

TEST_F(HouseAdsTest, NothingShowsBeforeInitialising) {
  EXPECT_FALSE(ads->ShowBanner());
  EXPECT_FALSE(ads->ShowInterstitial());
  EXPECT_FALSE(ads->ShowAppOpen());
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  bool called = false;
  // A refused show reports itself through the return value alone: the callback is dropped, not
  // called with false.
  EXPECT_FALSE(ads->ShowRewardedVideo([&](bool) { called = true; }));
  world->Frames(3);
  EXPECT_FALSE(called);
  EXPECT_FALSE(ads->IsShowingFullScreen());
}

TEST_F(HouseAdsTest, FullScreenAdsShowOnceAndTellWhenClosed) {
  Initialise();
  struct Kind {
    const char* view;
    const char* close;
    // Member pointers let one loop body check both kinds of card, each with its own show, ready
    // and closed members.
    bool (HouseAds::*show)();
    bool (HouseAds::*ready)() const;
    CallbackList<>& closed;
  };
  const Kind kinds[] = {
      {"Interstitial", HouseAds::kInterstitialClosePath, &HouseAds::ShowInterstitial, &HouseAds::IsInterstitialReady,
       ads->onInterstitialClosed},
      {"AppOpen", HouseAds::kAppOpenClosePath, &HouseAds::ShowAppOpen, &HouseAds::IsAppOpenReady, ads->onAppOpenClosed},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.view);
    int closed = 0;
    k.closed.Add(this, [&] { ++closed; });
    // A child added now comes after the ad layer among its siblings and would be drawn over it, so
    // showing has to move the layer to the last place.
    world->scene.Root().AddChild(std::string("Added later than the ads ") + k.view);
    ASSERT_TRUE((ads->*k.ready)());
    ASSERT_TRUE((ads->*k.show)());
    EXPECT_TRUE(Part(k.view).ActiveSelf());
    // Raised above everything, also what was added after it.
    EXPECT_EQ(ads->view().SiblingIndex(), static_cast<int>(world->scene.Root().ChildCount()) - 1);
    EXPECT_FALSE((ads->*k.ready)());
    EXPECT_FALSE(ads->ShowInterstitial());  // one at a time
    EXPECT_FALSE(ads->ShowAppOpen());
    // The card covers the screen: presses go to it, not to what is under it.
    EXPECT_TRUE(world->scene.IsPointerOverUI());
    world->Frames(30);
    EXPECT_EQ(closed, 0);

    ASSERT_TRUE(Press(k.close));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Part(k.view).ActiveSelf());
    EXPECT_FALSE(Press(k.close));  // gone
    world->Frames(2);
    EXPECT_TRUE((ads->*k.ready)());  // loaded again
    // The callback refers to `closed`, which ends with this pass of the loop while the ads live
    // on, so it must be removed here.
    k.closed.RemoveOwner(this);
  }
}

TEST_F(HouseAdsTest, RewardedVideoWatchedToTheEndCountsDown) {
  Initialise();
  ASSERT_TRUE(ads->IsRewardedVideoAvailable());
  std::vector<bool> results;
  std::vector<bool> events;
  ads->onRewardedVideoClosed.Add(this, [&](bool w) { events.push_back(w); });
  ASSERT_TRUE(ads->ShowRewardedVideo([&](bool w) { results.push_back(w); }));
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  Label& countdown = *Part("Rewarded/Card/Countdown").GetComponent<Label>();
  EXPECT_EQ(countdown.text(), "Reward in 5 s");
  // The counts fit 60 frames a second with the remaining time rounded up: after 61 frames about
  // 3.98 of the 5 seconds are left, shown as 4. The next 230 make 291 frames, just short of the
  // 300 needed, and 20 more pass the end.
  world->Frames(61);
  EXPECT_EQ(ads->RewardSecondsLeft(), 4);
  EXPECT_EQ(countdown.text(), "Reward in 4 s");
  world->Frames(60 * 3 + 50);
  EXPECT_TRUE(results.empty());
  world->Frames(20);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(events, (std::vector<bool>{true}));
  EXPECT_FALSE(Part("Rewarded").ActiveSelf());
  // As many frames as a whole countdown, enough to show that a finished one does not run again and
  // that the next video has loaded.
  world->Frames(300);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
}

TEST_F(HouseAdsTest, RewardedVideoClosedEarlyIsNotWatched) {
  Initialise();
  std::vector<bool> results;
  ASSERT_TRUE(ads->ShowRewardedVideo([&](bool w) { results.push_back(w); }));
  // Two of the five seconds have passed, so the close button ends a countdown that is still
  // running.
  world->Frames(120);
  ASSERT_TRUE(Press(HouseAds::kRewardedClosePath));
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(ads->RewardSecondsLeft(), 0);
  world->Frames(400);  // the stopped countdown never finishes
  EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(HouseAdsTest, BannerSitsAtTheBottomAndItsButtonOnlyLogs) {
  Initialise();
  EXPECT_FLOAT_EQ(ads->BannerHeight(), 0);
  ASSERT_TRUE(ads->ShowBanner());
  EXPECT_TRUE(ads->IsBannerShown());
  // The same layout units in every window: it scales with the canvas like the rest.
  EXPECT_FLOAT_EQ(ads->BannerHeight(), HouseAds::kBannerHeight);
  View& banner = Part("Banner");
  // Layout positions count from the middle of the canvas, so minus half its height is the bottom
  // edge.
  EXPECT_FLOAT_EQ(banner.LocalPosition().y, -world->scene.LayoutSize().y / 2);
  for (const Vec2 screen : {Vec2{1080, 1920}, Vec2{1920, 1080}, Vec2{360, 640}}) {
    world->scene.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    world->Frame();
    EXPECT_FLOAT_EQ(ads->BannerHeight(), HouseAds::kBannerHeight);
  }

  // With the log emptied first, the last line can only come from what happens after this point.
  Log::Clear();
  ASSERT_TRUE(Press(HouseAds::kBannerActionPath));
  const auto lines = Log::Recent();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("banner pressed"), std::string::npos);
  ads->HideBanner();
  EXPECT_FALSE(ads->IsBannerShown());
  EXPECT_FLOAT_EQ(ads->BannerHeight(), 0);
}

// A shade listed in dimUnder dims the banner while it shows.
TEST_F(HouseAdsTest, BannerDimsWhileAListedShadeShows) {
  Initialise();
  View& panel = world->scene.Root().AddChild("PausePanel");
  View& shade = panel.AddChild("Shade");
  // The shade stays active itself but is hidden through its parent, so the banner must go by what
  // is visible in the hierarchy, not by the shade's own flag.
  panel.SetActive(false);
  // The second path matches no view in the scene; such an entry must be passed over without
  // disturbing the first.
  ads->dimUnder = {"PausePanel/Shade", "NoSuchPanel/Shade"};
  ASSERT_TRUE(ads->ShowBanner());
  world->Frame();
  View& dim = Part("Banner/Dim");
  EXPECT_FALSE(dim.ActiveInHierarchy());
  panel.SetActive(true);
  world->Frame();
  EXPECT_TRUE(dim.ActiveInHierarchy());
  EXPECT_EQ(dim.GetComponent<Image>()->color(), ads->dimColor);
  shade.SetActive(false);
  world->Frame();
  EXPECT_FALSE(dim.ActiveInHierarchy());
}

TEST_F(HouseAdsTest, TextsCanBeChangedBeforeAShow) {
  Initialise();
  // Changed after the ads have loaded and with no frame before the checks, so the texts have to be
  // applied by the show itself.
  ads->texts.fullScreen = "Try our other app";
  ads->texts.close = "OK";
  ASSERT_TRUE(ads->ShowInterstitial());
  EXPECT_EQ(Part("Interstitial/Card/Text").GetComponent<Label>()->text(), "Try our other app");
  EXPECT_EQ(Part("Interstitial/Card/Close/Label").GetComponent<Label>()->text(), "OK");
}

}  // namespace
}  // namespace qm

/*
 * Walks the game through its screens and saves a picture of each for a person to look at; little
 * beyond starting, ending and saving is asserted. The long test is one continuous session, so
 * every step relies on the panel the previous one left open. The waits let panels and animations
 * reach the state to be pictured. The tutorial needs a fresh player and therefore has a world of
 * its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow_world.h"
#include "engine/services/preference_store.h"
#include "monetize/base.h"
#include "screens/pass_panel.h"
#include "screens/rate_panel.h"
#include "screens/remove_ads_popup.h"
#include "screens/reward_popup.h"
#include "state/reward_scriptable_object.h"
#include "state/game_user.h"
#include "screens/text/localization.h"
#include "support/board_bot.h"

namespace qm {
namespace {

// The extra frame draws whatever the caller has just changed. A failed save ends only this helper,
// and the caller goes on to its next picture.
void Shot(test::FlowWorld& w, const std::string& name) {
  std::string error;
  w.h.StepFrames(1);
  ASSERT_TRUE(w.h.Screenshot().SavePng("/tmp/gf/shots/" + name + ".png", error)) << error;
}

TEST(TmpShots, All) {
  // SHOT_LANG holds a language number: with 2, the language is switched and the files are named
  // l2_game.png and so on, so runs in several languages do not overwrite each other.
  const char* lang = std::getenv("SHOT_LANG");
  test::QuietAds ads;
  ads.rewarded = true;
  test::FlowWorld::Options o;
  o.tips = 3;
  test::FlowWorld w(o);
  if (lang) Localization::SetLanguage(static_cast<Language>(std::atoi(lang)));
  const std::string p = lang ? std::string("l") + lang + "_" : "";
  ASSERT_TRUE(w.StartGame());
  BoardBot bot(w.h);
  for (int i = 0; i < 3; ++i) { bot.Merge(); bot.Settle(); }
  w.h.StepSeconds(1);
  Shot(w, p + "game");
  w.h.Press("GamePanel/Bottom/Remove/Button");
  w.h.StepSeconds(0.3);
  Shot(w, p + "game_remove");
  w.h.Press("GamePanel/Bottom/Cancel");
  // With no light tips left, pressing the button opens the shop instead of using a tip.
  RewardScriptableObject::instance->SetTipLightCount(0);
  w.h.Press("GamePanel/Bottom/Light/Button");
  w.h.StepSeconds(0.5);
  Shot(w, p + "game_shop");
  w.h.Press("GamePanel/Shop/Card/Close");
  ASSERT_TRUE(w.EndGame());
  w.h.StepSeconds(1.5);
  Shot(w, p + "revive");
  w.h.Press("RevivePanel/Card/Video");
  w.h.StepSeconds(0.3);
  Shot(w, p + "revive_video");
  // The video ends without a reward, so the game is not revived and the panel is still there to be
  // closed.
  ads.FinishVideo(false);
  w.h.Press("RevivePanel/Card/Close");
  w.h.StepSeconds(0.3);
  Shot(w, p + "pass_counting");
  w.h.StepSeconds(2);
  Shot(w, p + "pass");
  // Forgets an earlier rating so that the panel asks for stars; the later visit, after Star3,
  // pictures the rated state.
  PreferenceStore::Main()->DeleteKey("rated");
  w.h.Press("PassPanel/Rate");
  w.h.StepSeconds(0.6);
  Shot(w, p + "rate");
  w.h.Press("RatePanel/Popup/Card/Stars/Star3");
  w.h.StepSeconds(0.2);
  Shot(w, p + "rate_thanks");
  w.h.StepSeconds(2);
  w.h.Press("PassPanel/Rate");
  w.h.StepSeconds(0.6);
  Shot(w, p + "rate_rated");
  w.h.Press("RatePanel/Popup/Card/Close");
  w.h.StepSeconds(0.6);
  // The kind and count are set before the pop-up is shown, standing in for a watched video.
  Base::_instance->randomRewardindex = 2;
  Base::_instance->randomRewardCount = 1;
  w.ui().rewardPopup->view().SetActive(true);
  w.h.StepSeconds(0.5);
  Shot(w, p + "reward");
  w.ui().rewardPopup->view().SetActive(false);
  RemoveAdsPopup::instance->view().SetActive(true);
  w.h.StepSeconds(0.6);
  Shot(w, p + "remove_ads");
  RemoveAdsPopup::instance->view().SetActive(false);
  GameUser::instance->bestRecord = 99999;
  w.h.Press("PassPanel/Continue");
  w.h.StepSeconds(1);
  ASSERT_TRUE(w.EndGame());
  w.h.StepSeconds(1.0);
  Shot(w, p + "game_end_pulse");
  w.h.StepSeconds(3);
  Shot(w, p + "pass_best");
}

TEST(TmpShots, Tutorial) {
  test::FlowWorld::Options o;
  o.guideStep = 0;
  test::FlowWorld w(o);
  w.h.Press("MenuPanel/Start");
  w.h.StepSeconds(1.3);
  Shot(w, "tutorial");
}

}  // namespace
}  // namespace qm

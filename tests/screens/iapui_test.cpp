/*
 * Shows the game screen's shop view under two languages and compares four of its labels with the
 * localization table. The language is set before the view is activated, so showing the view is the
 * step that must bring its texts up to date.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/iapui.h"
#include "screens/text/localization.h"

namespace qm {
namespace {

TEST(IAPUITest, TheGameScreensShopViewShowsItsTextsInTheCurrentLanguage) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  View& shop = *w.root().Find("GamePanel/Shop");
  const IAPUI& labels = *shop.GetComponent<IAPUI>();
  // What the shop view does not have stays unset.
  EXPECT_EQ(labels.removeads, nullptr);
  for (const Language language : {Language::English, Language::ChineseSimplified}) {
    Localization::SetLanguage(language);
    shop.SetActive(true);
    EXPECT_EQ(labels.titlePanel->text(), Localization::GetText(WordIDs::IAP_title));
    EXPECT_EQ(labels.desHint->text(), Localization::GetText(WordIDs::IAP_des_hint));
    EXPECT_EQ(labels.desRemove->text(), Localization::GetText(WordIDs::IAP_des_remove));
    EXPECT_EQ(labels.desUndo->text(), Localization::GetText(WordIDs::IAP_des_undo));
    shop.SetActive(false);
  }
  EXPECT_EQ(labels.titlePanel->text(), "商店");
  // SetLanguage is static, so the choice outlives this world; English is put back for whichever
  // test runs next.
  Localization::SetLanguage(Language::English);
}

}  // namespace
}  // namespace qm

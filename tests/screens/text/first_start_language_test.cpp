/*
 * Starts the whole program under different locale variables and checks which language it speaks,
 * down to the ads and the payment screens. The environment and the preference folder are prepared
 * first, because both are consulted when a SceneWorld is built. The order of the variables is
 * tested apart from that, by handing values straight to SystemLanguage::Pick. The last test starts
 * twice over one folder, to show when a stored choice wins and when the locale decides after all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/services/preference_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/scene_world.h"
#include "screens/text/lang_controller.h"
#include "screens/text/localization.h"
#include "screens/text/system_language.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Paths of the screens kept under DontDestroyOnLoad, each ending in a slash so that a child's path
// can be appended.
constexpr const char* kAds = "DontDestroyOnLoad/Ads/";
constexpr const char* kDeposit = "DontDestroyOnLoad/DepositInfoUI/No_Main/";
constexpr const char* kCard = "DontDestroyOnLoad/CreditCardUI/No_Main/";
constexpr const char* kFields = "DontDestroyOnLoad/CreditCardUI/No_Main/ScrollView/Viewport/Content/";

// Never fails by itself: a missing view or label gives a text that names the path, so the
// comparison at the caller fails and says where.
std::string Text(test::SceneWorld& w, const std::string& path) {
  const View* v = w.root().Find(path);
  const Label* label = v ? v->GetComponent<Label>() : nullptr;
  return label ? label->text() : "(no label at " + path + ")";
}

// A start of the program under a locale (the environment a desktop session gives it).
class FirstStartLanguage : public ::testing::Test {
 protected:
  // Clears all four variables, so that the locale of the machine running the tests decides
  // nothing.
  void SetUp() override {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
  }
  // The environment and the current language belong to the whole process and would reach later
  // tests. SetUp is called again only to clear the variables before LANG gets a neutral value.
  void TearDown() override {
    SetUp();
    setenv("LANG", "C.UTF-8", 1);
    Localization::SetLanguage(Language::English);
  }
  TempFolder folder;
};

TEST_F(FirstStartLanguage, AFrenchDesktopGetsFrenchEverywhereAdsAndPaymentIncluded) {
  // Must come before the world is built, which picks the language as it starts.
  setenv("LANG", "fr_FR.UTF-8", 1);
  test::SceneWorld w(folder.path().string());
  EXPECT_EQ(Localization::CurrentLanguage(), Language::French);
  EXPECT_FALSE(PreferenceStore::Main()->HasKey(LangController::kSelectedDropdownValue))
      << "no choice was made; the next start asks the system again";
  EXPECT_EQ(Text(w, "MenuPanel/Card/SettingCaption"), "Paramètres");
  // The consent card was asked in French (and answered), the banner speaks it.
  EXPECT_EQ(Text(w, std::string(kAds) + "Consent/Card/Title"), "Les pubs et vos données");
  EXPECT_EQ(Text(w, std::string(kAds) + "Consent/Card/Decline/Label"), "Refuser");
  EXPECT_EQ(Text(w, std::string(kAds) + "Banner/Card/Text"), "Message sponsorisé");
  EXPECT_EQ(Text(w, std::string(kAds) + "Banner/Card/Action/Label"), "En savoir plus");

  // A pack of the menu's shop: the deposit screen, then the card form with a wrong number.
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Shop"));
  // Each press opens the screen the next one needs: the shop, a pack, the deposit screen, then the
  // card form.
  ASSERT_TRUE(w.h().Press("MenuPanel/Shop/Card/Content/Pack1"));
  EXPECT_EQ(Text(w, std::string(kDeposit) + "Info/Amount/Caption"), "Total (USD)");
  EXPECT_EQ(Text(w, std::string(kDeposit) + "Info/Channels/credit_card/Text"), "Carte bancaire");
  EXPECT_EQ(Text(w, std::string(kDeposit) + "Info/Channels/paypal/Text"), "PayPal");
  EXPECT_EQ(Text(w, std::string(kDeposit) + "Contact/Button/Text"), "✉  Nous contacter");
  ASSERT_TRUE(w.h().Press(std::string(kDeposit) + "Info/Channels/credit_card"));
  EXPECT_EQ(Text(w, std::string(kCard) + "Title"), "▤  Paiement par carte");
  EXPECT_EQ(Text(w, std::string(kCard) + "OnConfirm/Text"), "✓  Payer");
  EXPECT_EQ(Text(w, std::string(kFields) + "InputField_Number/Title"), "Numéro de carte");
  EXPECT_EQ(Text(w, std::string(kFields) + "InputField_Date/Title"), "Valable jusqu’au");
  // The press gives the field the focus that TypeText needs; the notice is read after one more
  // frame.
  ASSERT_TRUE(w.h().Press(std::string(kFields) + "InputField_Number"));
  w.h().TypeText("1234");
  w.h().StepFrames(1);
  EXPECT_EQ(Text(w, std::string(kFields) + "InputField_Number/Notice/Text"),
            "Veuillez saisir un numéro de carte valide");
}

TEST_F(FirstStartLanguage, TheLocaleVariablesInTheirOrder) {
  // The fields stand in the order of Pick's parameters; nullptr means the variable is not set.
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  // LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG. With "es_ES@euro", "tr_TR" and
  // "fr_FR" the answer is Spanish, from LC_ALL, and the part after @ is ignored. LANGUAGE may be a
  // list: in "de:ko" German is passed over and Korean is taken.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8", Language::French},
      {nullptr, nullptr, nullptr, "ko_KR.UTF-8", Language::Korean},
      {nullptr, nullptr, nullptr, "zh_CN.UTF-8", Language::ChineseSimplified},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", Language::English},  // traditional script: not one of ours
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::English},
      {nullptr, nullptr, nullptr, "C", Language::English},
      {nullptr, nullptr, nullptr, nullptr, Language::English},
      {nullptr, nullptr, "tr_TR.UTF-8", "fr_FR.UTF-8", Language::Turkish},
      {nullptr, "es_ES@euro", "tr_TR", "fr_FR", Language::Spanish},
      {"ru_RU:fr", "es_ES", nullptr, nullptr, Language::Russian},
      {"de:ko", "es_ES", nullptr, nullptr, Language::Korean},   // the first of ours in the list
      {"de:it", "es_ES", nullptr, nullptr, Language::Spanish},  // none of ours: the next variable
      {"", "", "", "ru_RU.KOI8-R", Language::Russian},          // empty is not set
  };
  // The values go in as arguments, so no case touches the environment. A null pointer may not be
  // streamed as text, hence the dash in the message.
  for (const Case& c : cases)
    EXPECT_EQ(SystemLanguage::Pick(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST_F(FirstStartLanguage, AStoredChoiceOutweighsTheLocaleAndABadOneIsLeftForIt) {
  {
    // The scope ends this store before the world opens the same folder. Index 2 is Spanish.
    PreferenceStore store(folder.path().string());
    store.SetInt(LangController::kSelectedDropdownValue, 2);
  }
  setenv("LANG", "ru_RU.UTF-8", 1);
  {
    test::SceneWorld w(folder.path().string());
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Spanish);
    EXPECT_EQ(Text(w, "MenuPanel/Card/SettingCaption"), "Ajustes");
    // 42 is no index of a language. It is written while the first world is still up, as the choice
    // that the next start will find.
    PreferenceStore::Main()->SetInt(LangController::kSelectedDropdownValue, 42);
  }
  // The second start over the same folder: the stored number is unusable, so LANG decides and
  // gives Russian.
  test::SceneWorld again(folder.path().string());
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Russian);
  EXPECT_EQ(Text(again, "MenuPanel/Card/SettingCaption"), "Настройки");
}

}  // namespace
}  // namespace qm

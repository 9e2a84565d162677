/*
 * Registers the loading and game scenes with the scene registry and builds their views and
 * components when the registry asks for them. Start names the scene to follow and opens the
 * loading scene. Both builders pass through AddSceneBase, which makes the scene's own UIManager
 * and, the first time only, the objects that live for the whole run. The game builder then adds
 * the panels and hands their addresses to that manager, from which ShowGame later takes the game
 * panel to install the session.
 */
#include "app/game_scenes.h"

#include <initializer_list>
#include <string>

#include "app/layout/bkg_layout.h"
#include "app/layout/credit_card_layout.h"
#include "app/layout/deposit_layout.h"
#include "app/layout/focus_ring_layout.h"
#include "app/layout/game_layout.h"
#include "app/layout/menu_layout.h"
#include "app/layout/panel_kit.h"
#include "app/layout/pass_layout.h"
#include "app/layout/pause_layout.h"
#include "app/layout/pay_web_view_layout.h"
#include "app/layout/payment_notice_layout.h"
#include "app/layout/rate_layout.h"
#include "app/layout/remove_ads_layout.h"
#include "app/layout/revive_layout.h"
#include "app/layout/reward_layout.h"
#include "app/layout/setting_layout.h"
#include "app/layout/top_layout.h"
#include "app/scene_registry.h"
#include "app/scene_stage.h"
#include "app/service_polls.h"
#include "app/shop_screens.h"
#include "engine/sdl/engine.h"
#include "engine/services/ad_service.h"
#include "engine/services/house_ads.h"
#include "engine/ui/image.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "engine/ui/window_fill.h"
#include "monetize/admob_controller.h"
#include "monetize/base.h"
#include "monetize/function_define.h"
#include "monetize/purchaser.h"
#include "monetize/tessaly_ads_instance.h"
#include "monetize/tessaly_native_instance.h"
#include "net/game/api_http_manager.h"
#include "net/paycenter/pay_center_http_manager.h"
#include "payment/order_journal.h"
#include "payment/waitting_ui.h"
#include "screens/bkg_panel.h"
#include "screens/game_panel.h"
#include "screens/image_spiner.h"
#include "screens/key_board_listener.h"
#include "screens/loading_panel.h"
#include "screens/menu_panel.h"
#include "screens/pass_panel.h"
#include "screens/pause_panel.h"
#include "screens/rate_panel.h"
#include "screens/revive_panel.h"
#include "screens/reward_popup.h"
#include "screens/save_notice.h"
#include "screens/setting_panel.h"
#include "screens/top_panel.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"

namespace qm {
namespace {

constexpr Color kLoadingTop = Color::Rgb(126, 168, 214);
constexpr Color kLoadingBottom = Color::Rgb(58, 88, 150);
// The mark on the ring is sized and placed as fractions of this, so the two scale together.
constexpr float kSpinnerSize = 160;

}  // namespace

// Without an engine there are no service polls and no focus ring, and the scenes are still
// registered. The registered callbacks hold this object's address, so they must not run after it
// is destroyed.
GameScenes::GameScenes(SceneRegistry& registry, GameSession::Options options) : registry_(registry), options_(options) {
  if (Engine* engine = Engine::Main()) {
    polls_ = std::make_unique<ServicePolls>(*engine);
    focusRing_ = &registry_.Kept().AddChild("FocusRing");
    BuildFocusRing(*focusRing_);
    engine->scene().Navigator().SetRing(focusRing_);
  }
  // Creates the user state only if there is no instance yet, so one set up beforehand stays in use
  // and is not owned here.
  if (!GameUser::instance) user_ = std::make_unique<GameUser>();
  if (!RewardScriptableObject::instance) tips_ = std::make_unique<RewardScriptableObject>();
  registry_.Add(kLoading, {[this](SceneStage& stage) { BuildLoading(stage); }, {}});
  registry_.Add(kGame, {[this](SceneStage& stage) {
                          UIManager& manager = AddSceneBase(stage);
                          // Made before the panels, because AddPanels passes its address on to the
                          // game panel.
                          Base& base = stage.Add("Base").AddComponent<Base>();
                          View& shop = stage.Add("Purchaser");
                          shop.AddComponent<Purchaser>();
                          shop.AddComponent<ShopScreens>();
                          AddPanels(stage, manager, base);
                        },
                        [this] { ShowGame(); }});
}

GameScenes::~GameScenes() {
  // No ring was made, so there is nothing to take back.
  if (!focusRing_) return;
  // The navigator lets go of the ring before the view is destroyed, so it is not left holding a
  // dead pointer.
  if (Engine* engine = Engine::Main()) engine->scene().Navigator().SetRing(nullptr);
  focusRing_->Destroy();
}

void GameScenes::Start(std::string_view first) {
  // Set before the loading scene opens, so the name is already there when its panel is built.
  LoadingPanel::nextScene = std::string(first);
  registry_.Open(kLoading);
}

void GameScenes::Open(std::string_view name) { registry_.Open(name); }

UIManager& GameScenes::AddSceneBase(SceneStage& stage) {
  // The session belongs to the previous scene, so the pointer is dropped until ShowGame installs a
  // new one.
  session_ = nullptr;
  UIManager& manager = stage.Add("UIManager").AddComponent<UIManager>();
  // Whichever scene is built first makes the run objects; later scenes skip this and use the same
  // ones.
  if (!runObjectsMade_) AddRunObjects(stage);
  stage.Add("KeyBoardListener").AddComponent<KeyBoardListener>();
  return manager;
}

void GameScenes::AddRunObjects(SceneStage& stage) {
  runObjectsMade_ = true;
  constexpr auto kRun = SceneStage::Lifetime::Run;
  // A test may have put its own advertising service in.
  if (!AdService::Main()) {
    HouseAds& ads = stage.Add("Ads", kRun).AddComponent<HouseAds>();
    // The banner dims with the screen under the full-screen cards.
    const std::string kept = std::string(SceneRegistry::kKeptName) + "/";
    // These are view paths and must match the names given to stage.Add. Views made for the whole
    // run sit under the kept root, so they need its name in front; the scene's own panels do not.
    ads.dimUnder = {"PausePanel",           "RevivePanel",         "RatePanel",           "RewardPopup",
                    "RemoveAdsPopup",       "SettingPanel",        "MenuPanel/Shop",      "GamePanel/Shop",
                    kept + "DepositInfoUI", kept + "CreditCardUI", kept + "PaymentNotice"};
    ads.dimColor = PanelKit::kShade;
  }
  stage.Add("AdmobController", kRun).AddComponent<AdmobController>();
  stage.Add("TessalyAdsInstance", kRun).AddComponent<TessalyAdsInstance>();
  stage.Add("TessalyNativeInstance", kRun).AddComponent<TessalyNativeInstance>();
  stage.Add("FunctionDefine", kRun).AddComponent<FunctionDefine>();
  BuildDepositInfoUI(stage.Add("DepositInfoUI", kRun));
  BuildCreditCardUI(stage.Add("CreditCardUI", kRun));
  // Offscreen runs have no display for a browser window.
  const Engine* engine = Engine::Main();
  // With no engine the flag is false, the same as for a run with a display.
  BuildPayWebViewCanvas(stage.Add("PayWebViewCanvas", kRun), engine && engine->options().offscreen);
  View& waiting = stage.Add("WaittingUI", kRun);
  waiting.Stretch();
  waiting.AddComponent<WaittingUI>();
  // Over every payment screen and the waiting overlay.
  BuildPaymentNotice(stage.Add("PaymentNotice", kRun));
  stage.Add("ApiHttpManager", kRun).AddComponent<ApiHttpManager>();
  stage.Add("PayCenterHttpManager", kRun).AddComponent<PayCenterHttpManager>();
  stage.Add("OrderJournal", kRun).AddComponent<OrderJournal>();
  stage.Add("SaveNotice", kRun).AddComponent<SaveNotice>();
}

void GameScenes::BuildLoading(SceneStage& stage) {
  // The returned manager is not needed here: the loading scene has none of the panels it points
  // to.
  AddSceneBase(stage);
  View& panel = stage.Add("LoadingPanel");
  panel.Stretch();
  panel.AddComponent<WindowFill>();
  Image& background = panel.AddComponent<Image>();
  background.SetShape(Image::Shape::Gradient);
  background.SetColor(kLoadingTop);
  background.SetBottomColor(kLoadingBottom);
  View& spinner = panel.AddChild("Spinner");
  spinner.SetSizeDelta({kSpinnerSize, kSpinnerSize});
  Image& ring = spinner.AddComponent<Image>();
  ring.SetShape(Image::Shape::Ring);
  ring.SetColor(Color::Rgb(255, 255, 255, 220));
  ring.SetRingThickness(0.18f);
  View& mark = spinner.AddChild("Mark");
  mark.SetAnchors({0.5f, 1});
  // With a spinner of 160 units the mark is 28.8 across, and its position is 7.2 below the anchor
  // at the spinner's top middle.
  mark.SetSizeDelta({0.18f * kSpinnerSize, 0.18f * kSpinnerSize});
  mark.SetAnchoredPosition({0, -0.045f * kSpinnerSize});
  Image& dot = mark.AddComponent<Image>();
  dot.SetShape(Image::Shape::Disc);
  dot.SetColor(Color::Rgb(255, 214, 102));
  // Sits on the spinner and not on the mark, so turning the spinner carries its child mark round
  // with it.
  spinner.AddComponent<ImageSpiner>();
  panel.AddComponent<LoadingPanel>();
}

void GameScenes::AddPanels(SceneStage& stage, UIManager& manager, Base& base) {
  // Drawing order: the background, the full-screen panels, the top bar over them, the pop-ups
  // over everything.
  BkgPanel& bkg = BuildBkgPanel(stage.Add("BkgPanel"));
  manager.bkgPanel = &bkg;
  // The board first: the game screen (its shop view) draws over it.
  View& board = stage.Add("Board");
  // The board is added in a statement of its own above. C++ does not fix the order in which
  // arguments are evaluated, so adding both views within this call could put the board over the
  // game screen.
  manager.gamePanel = &BuildGamePanel(board, stage.Add("GamePanel"), &bkg, &base);
  manager.menuPanel = &BuildMenuPanel(stage.Add("MenuPanel"), bkg);
  manager.passPanel = &BuildPassPanel(stage.Add("PassPanel"), bkg);
  manager.revivePanel = &BuildRevivePanel(stage.Add("RevivePanel"), bkg);
  manager.settingPanel = &BuildSettingPanel(stage.Add("SettingPanel"), bkg);
  manager.topPanel = &BuildTopPanel(stage.Add("TopPanel"), bkg);
  // Over the top bar: the pause dims all of the game, the bar with it.
  manager.pausePanel = &BuildPausePanel(stage.Add("PausePanel"), bkg);
  manager.ratePanel = &BuildRatePanel(stage.Add("RatePanel"));
  manager.rewardPopup = &BuildRewardPopup(stage.Add("RewardPopup"));
  View& removeAds = stage.Add("RemoveAdsPopup");
  BuildRemoveAdsPopup(removeAds);
  // Filled in only now, because it takes the addresses of views that are made after the top bar.
  // The remove-ads pop-up has no pointer in the manager, so its view is kept in a local reference
  // for this list.
  manager.topPanel->covers = {&manager.revivePanel->view(), &manager.ratePanel->view(), &manager.rewardPopup->view(),
                              &removeAds};
  // The scene starts on the menu.
  for (BasePanel* shown : std::initializer_list<BasePanel*>{&bkg, manager.menuPanel, manager.topPanel})
    shown->view().SetActive(true);
}

void GameScenes::ShowGame() {
  UIManager* manager = UIManager::selfInstance;
  // With no UIManager the session is installed without a game panel. The main scene has no such
  // fallback: it is dereferenced and must exist by now.
  session_ = &GameSession::Install(*Scene::Main(), options_, manager ? manager->gamePanel : nullptr);
  // The player hears why the progress is not kept once the game is on screen.
  if (SaveNotice::instance) SaveNotice::instance->SceneShown();
}

}  // namespace qm

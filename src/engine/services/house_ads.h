#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/services/ad_service.h"
#include "engine/ui/component.h"

namespace qm {

class Button;
class Image;
class Label;
class PreferenceStore;
class View;

// Our own ads, drawn in the interface: a banner strip along the bottom, a consent card, and
// interstitial, app-open and rewarded-video cards over the whole screen. Nothing is fetched and
// nothing is tracked; the banner's button only writes a log line.
//
// It sits on a view under the canvas (made stretched over it) and builds its parts there, all
// hidden: "Banner", "Consent", "Interstitial", "AppOpen", "Rewarded". Whatever it shows raises
// the view above its siblings first. Loading and initialising take until the next routine phase
// of the frame loop; the rewarded countdown runs in real time. The consent answer is kept in the
// preference store under kConsentKey (1 accepted, 2 declined), so the player is asked once.
class HouseAds final : public Component, public AdService {
 public:
  // Every text the parts show, in English: what a player sees is their translation in the main
  // text table (the English words are the keys), applied whenever a part is shown and when the
  // table's language changes.
  struct Texts {
    std::string badge = "Ad";
    std::string banner = "Sponsored message";
    std::string bannerAction = "Learn more";
    std::string consentTitle = "Ads and your data";
    std::string consentBody =
        "May we use what you do in this app to choose the ads you see? You can use the app either way.";
    std::string accept = "Accept";
    std::string decline = "Decline";
    std::string fullScreen = "Sponsored message";
    std::string close = "Close";
    // "{0}" becomes the seconds left.
    std::string countdown = "Reward in {0} s";
  };

  static constexpr const char* kConsentKey = "ads_consent";
  static constexpr float kRewardSeconds = 5;
  // The tallest the banner gets, in layout units of the 1080 x 1920 canvas.
  static constexpr float kMostBannerHeight = 200;
  // The banner's height in layout units: it scales with the canvas like every other view.
  static constexpr float kBannerHeight = 160;
  // No text of the banner gets smaller than this share of its size.
  static constexpr float kLeastTextShare = 0.7f;

  // Paths of the buttons below this view, for presses by path.
  static constexpr const char* kBannerActionPath = "Banner/Card/Action";
  static constexpr const char* kAcceptPath = "Consent/Card/Accept";
  static constexpr const char* kDeclinePath = "Consent/Card/Decline";
  static constexpr const char* kInterstitialClosePath = "Interstitial/Card/Close";
  static constexpr const char* kAppOpenClosePath = "AppOpen/Card/Close";
  static constexpr const char* kRewardedClosePath = "Rewarded/Card/Close";

  // `store` null: PreferenceStore::Main() at each use (and, without one, memory for this run).
  explicit HouseAds(PreferenceStore* store = nullptr);

  Texts texts;
  // Paths from the scene's root of the full-screen cards whose showing dims the banner with the
  // screen, in `dimColor`.
  std::vector<std::string> dimUnder;
  Color dimColor{0, 0, 0, 0.62f};
  // Length of the rewarded video's countdown; whole seconds, at least 1.
  float rewardSeconds = kRewardSeconds;

  void Initialize(std::function<void()> done) override;
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  bool ShowBanner() override;
  void HideBanner() override;
  [[nodiscard]] bool IsBannerShown() const override;
  [[nodiscard]] float BannerHeight() const override;
  [[nodiscard]] AdConsent Consent() const override;
  void ShowConsentPrompt(std::function<void(AdConsent)> done) override;
  void LoadInterstitial() override { Load(interstitial_); }
  [[nodiscard]] bool IsInterstitialReady() const override { return interstitial_.ready; }
  bool ShowInterstitial() override { return Show(interstitial_); }
  void LoadAppOpen() override { Load(appOpen_); }
  [[nodiscard]] bool IsAppOpenReady() const override { return appOpen_.ready; }
  bool ShowAppOpen() override { return Show(appOpen_); }
  void LoadRewardedVideo() override { Load(rewarded_); }
  [[nodiscard]] bool IsRewardedVideoAvailable() const override;
  bool ShowRewardedVideo(std::function<void(bool watched)> done) override;

  // A full-screen card (or the consent card) is up.
  [[nodiscard]] bool IsShowingFullScreen() const;
  // Seconds shown on the rewarded countdown; 0 when it is not running.
  [[nodiscard]] int RewardSecondsLeft() const { return secondsLeft_; }

  void Awake() override;
  void Update() override;

 private:
  // One kind of full-screen ad: its card, and whether one is loaded.
  struct FullScreen {
    const char* name = "";
    View* root = nullptr;
    Label* text = nullptr;
    CallbackList<>* closed = nullptr;
    bool ready = false;
    bool loading = false;
  };

  [[nodiscard]] PreferenceStore* Store() const;
  void Build();
  void BuildFullScreen(FullScreen& ad, const char* name, CallbackList<>* closed);
  void LayoutBanner();
  void DimBanner();
  // The size at which `label`'s text fills two lines of `width`, not below kLeastTextShare.
  static float FitTwoLines(const Label& label, float fontSize, float width);
  void ApplyTexts();
  void Load(FullScreen& ad);
  bool Show(FullScreen& ad);
  void Close(FullScreen& ad);
  void Answer(AdConsent answer);
  void OnBannerAction();
  Routine Countdown();
  void FinishRewarded(bool watched);
  void ShowCountdown();

  PreferenceStore* store_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> initDone_;
  AdConsent memoryConsent_ = AdConsent::Unknown;  // without a preference store
  std::vector<std::function<void(AdConsent)>> consentDone_;
  std::function<void(bool)> rewardDone_;
  int secondsLeft_ = 0;
  float laidScreenWidth_ = -1;
  float laidScreenHeight_ = -1;
  float bannerHeight_ = 0;
  std::string appliedLanguage_;

  View* banner_ = nullptr;
  Image* bannerDim_ = nullptr;
  Label* bannerText_ = nullptr;
  Label* bannerBadge_ = nullptr;
  Label* bannerAction_ = nullptr;
  View* consent_ = nullptr;
  Label* consentTitle_ = nullptr;
  Label* consentBody_ = nullptr;
  Label* accept_ = nullptr;
  Label* decline_ = nullptr;
  Label* countdown_ = nullptr;
  std::vector<Label*> badges_;
  std::vector<Label*> closes_;
  FullScreen interstitial_;
  FullScreen appOpen_;
  FullScreen rewarded_;
};

}  // namespace qm

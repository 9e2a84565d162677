#pragma once

#include <functional>

#include "engine/core/callback_list.h"

namespace qm {

// The player's answer to the ads consent question.
enum class AdConsent { Unknown, Accepted, Declined };

// What the game asks of an advertising service. Everything is asynchronous: completions and
// events come later on the frame loop, never from inside the call that asked. Shows that cannot
// happen (not initialised, nothing ready, another ad on screen) return false, are logged and
// call nothing back. The game reaches the current service through Main(); tests put a fake in.
class AdService {
 public:
  AdService();
  virtual ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // The service made last, until it goes; nullptr when there is none.
  static AdService* Main() { return main_; }

  // `done` runs once the service is ready (at once on the frame loop when it already is).
  virtual void Initialize(std::function<void()> done) = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;

  // The banner strip along the bottom edge, as high as suits the screen width.
  virtual bool ShowBanner() = 0;
  virtual void HideBanner() = 0;
  [[nodiscard]] virtual bool IsBannerShown() const = 0;
  // Layout units the banner covers at the bottom; 0 while hidden.
  [[nodiscard]] virtual float BannerHeight() const = 0;

  [[nodiscard]] virtual AdConsent Consent() const = 0;
  [[nodiscard]] bool ConsentRecorded() const { return Consent() != AdConsent::Unknown; }
  // Asks the player once; when an answer is already recorded `done` gets it without asking.
  virtual void ShowConsentPrompt(std::function<void(AdConsent)> done) = 0;

  // Full-screen ads between screens; each is loaded, then shown once, then loaded again.
  virtual void LoadInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
  virtual bool ShowInterstitial() = 0;
  virtual void LoadAppOpen() = 0;
  [[nodiscard]] virtual bool IsAppOpenReady() const = 0;
  virtual bool ShowAppOpen() = 0;

  virtual void LoadRewardedVideo() = 0;
  [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
  // `done` gets whether the video was watched to its end (false when closed early).
  virtual bool ShowRewardedVideo(std::function<void(bool watched)> done) = 0;

  CallbackList<> onInitialized;
  CallbackList<AdConsent> onConsentAnswered;
  CallbackList<> onInterstitialClosed;
  CallbackList<> onAppOpenClosed;
  CallbackList<bool> onRewardedVideoClosed;  // watched to the end

 private:
  static inline AdService* main_ = nullptr;
};

}  // namespace qm

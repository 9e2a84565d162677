#pragma once

#include "engine/core/behaviour.h"
#include "engine/services/app_store.h"

namespace qm {

// The app store of a desktop: there is none. Initialising and restoring both answer
// Unavailable, "unavailable on this platform", at the next routine phase of the frame loop;
// restoring gives back no products. Answers still waiting when the store goes are dropped.
class UnavailableAppStore final : public AppStore, private Behaviour {
 public:
  static constexpr const char* kMessage = "this system has no app store; the shop sells through its own payment page";

  void Initialize(std::function<void(const Answer&)> done) override;
  [[nodiscard]] bool IsInitialized() const override { return false; }
  void RestorePurchases(std::function<void(const RestoredProduct&)> product,
                        std::function<void(const Answer&)> done) override;

 private:
  void Reply(const char* what, std::function<void(const Answer&)> done);
};

}  // namespace qm

#pragma once

#include <cstdint>

#include "board/ad_settings_link.h"
#include "engine/ui/component.h"
#include "monetize/ad_data.h"

namespace qm {

// The persistent holder of the ad settings record, one per run: the first one made wins and a
// later copy removes itself at once. The winner links itself as the AdSettingsLink the board
// reads the settings (and refreshes the tip-count labels) through.
class TessalyAdsInstance : public Component, public AdSettingsLink {
 public:
  // Seconds between two network checks of the pacing clock.
  static constexpr float kCheckSeconds = 5;

  static inline bool alreadyCreate = false;

  float checkTime = 0;
  bool busyAdCheck = false;
  float ngsTim = 0;  // Unix time in seconds, set at creation
  int32_t ngsCount = 2;
  AdData adData;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // AdSettingsLink
  [[nodiscard]] int32_t GameExtraLevel() const override { return adData.gameExtraLevel; }
  [[nodiscard]] int32_t GameAdLevel() const override { return adData.gameAdLevel; }
  void UpdateCount() override;

 private:
  bool winner_ = false;
};

}  // namespace qm

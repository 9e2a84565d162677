#include "monetize/tessaly_ads_instance.h"

#include <chrono>

#include "engine/core/clock.h"
#include "engine/services/device_info.h"
#include "monetize/base.h"

namespace qm {

void TessalyAdsInstance::Awake() {
  if (alreadyCreate) {
    DestroyOwner();
    return;
  }
  winner_ = true;
  AdSettingsLink::Link(this);
  ngsTim =
      static_cast<float>(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
  alreadyCreate = true;
  // Every platform of ours is not iOS.
  adData.isReview = true;
  ngsCount = 2;
}

void TessalyAdsInstance::Update() {
  if (!DeviceInfo::Shared().NetworkReachable()) return;
  checkTime -= Clock::UnscaledDeltaTime();
  if (checkTime <= 0) checkTime = kCheckSeconds;
}

void TessalyAdsInstance::OnDestroy() {
  // The run's instance is gone (a fresh world in tests): the next one made wins again.
  if (winner_) alreadyCreate = false;
}

void TessalyAdsInstance::UpdateCount() {
  if (Base::_instance) Base::_instance->UpdateCount();
}

}  // namespace qm

/*
 * Initializes the ad service, then looks it up again inside the callback, since it may be gone by
 * then, before showing banner and prompt.
 */
#include "monetize/admob_controller.h"

#include "engine/core/log.h"
#include "engine/services/ad_service.h"

namespace qm {

void AdmobController::Start() {
  AdService* ads = AdService::Main();
  if (!ads) {
    Log::Warning("ads: no advertising service to start");
    return;
  }
  ads->Initialize([] {
    AdService* ready = AdService::Main();
    if (!ready) return;
    ready->ShowBanner();
    if (!ready->ConsentRecorded()) ready->ShowConsentPrompt([](AdConsent) {});
  });
}

}  // namespace qm

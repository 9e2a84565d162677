/*
 * Sends both requests through Reply, which puts the answer off with Invoke, so `done` does not run
 * inside the call.
 */
#include "engine/services/unavailable_app_store.h"

#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace qm {

void UnavailableAppStore::Initialize(std::function<void(const Answer&)> done) { Reply("initialise", std::move(done)); }

void UnavailableAppStore::RestorePurchases(std::function<void(const RestoredProduct&)> /*product*/,
                                           std::function<void(const Answer&)> done) {
  Reply("restore", std::move(done));
}

void UnavailableAppStore::Reply(const char* what, std::function<void(const Answer&)> done) {
  // With no scheduler the request is only logged and `done` never runs.
  if (!Scheduler::Main()) {
    Log::Error(std::string("app store: ") + what + " asked for with no frame loop to answer on");
    return;
  }
  Invoke(std::string("app store ") + what, 0, [done = std::move(done)] {
    // Calling an empty std::function would throw.
    if (done) done(Answer{Status::Unavailable, kMessage});
  });
}

}  // namespace qm

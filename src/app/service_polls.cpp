#include "app/service_polls.h"

#include "engine/core/scheduler.h"
#include "engine/sdl/engine.h"
#include "engine/services/http_client.h"
#include "engine/services/preference_store.h"
#include "engine/services/web_view.h"

namespace qm {

ServicePolls::ServicePolls(Engine& engine) : engine_(engine) {
  engine_.onPoll.Add(this, [] { Poll(); });
}

ServicePolls::~ServicePolls() { engine_.onPoll.RemoveOwner(this); }

void ServicePolls::Poll() {
  HttpClient::Shared().Poll();
  WebView::PollAll();
  // Answers come in by polling: while any may come, the loop keeps its frames.
  if (HttpClient::Shared().InFlight() > 0 || WebView::LiveCount() > 0)
    if (Scheduler* s = Scheduler::Main()) s->WakeWithin(0, true);
  // Preferences the file refused are tried again, on their own time.
  if (PreferenceStore* store = PreferenceStore::Main(); store && store->Waiting() > 0) {
    store->RetryIfDue();
    if (Scheduler* s = Scheduler::Main(); s && store->Waiting() > 0)
      s->WakeWithin(static_cast<float>(store->SecondsToRetry()), true);
  }
}

}  // namespace qm

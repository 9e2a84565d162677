/*
 * Hands pages to the system browser and queues every event and script answer with Defer. Poll runs
 * the queue, so callers hear nothing until it is called, and Destroy drops whatever is still
 * waiting.
 */
#include "engine/services/browser_web_view.h"

#include "engine/core/log.h"
#include "engine/services/open_url.h"

namespace qm {

BrowserWebView::BrowserWebView() = default;

BrowserWebView::~BrowserWebView() = default;

bool BrowserWebView::LoadUrl(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Warning("web view: refused to open " + Describe(url) + " (only http and https open)");
    // A refused address gives only false, with no page error event.
    return false;
  }
  OpenUrl* opener = OpenUrl::Main();
  if (opener == nullptr) Log::Error("web view: there is no open-URL service to hand the page to the system browser");
  if (opener == nullptr || !opener->OpenExternal(url, false)) {
    Defer([this] { onPageErrorReceived.Invoke(kErrorLoadFailed, "the system browser could not take the page"); });
    return false;
  }
  // Set only after the handover, so a failed load keeps the previous address.
  url_ = std::string(url);
  Log::Info("web view: " + Describe(url) + " is in the system browser (developer mode)");
  // The event carries its own copy of the address, which a later LoadUrl or Destroy cannot change.
  Defer([this, started = url_] { onPageStarted.Invoke(started); });
  return true;
}

void BrowserWebView::GoBack() { Log::Info("web view: going back is up to the system browser (developer mode)"); }

void BrowserWebView::Stop() { Log::Info("web view: stopping is up to the system browser (developer mode)"); }

void BrowserWebView::CleanCache() { Log::Info("web view: the system browser keeps its own cache (developer mode)"); }

void BrowserWebView::Destroy() {
  DropDeferred();
  url_.clear();
}

void BrowserWebView::AddJavaScript(std::string, ScriptDone done, ScriptScope) { NoScripts(std::move(done)); }

void BrowserWebView::EvaluateJavaScript(std::string, ScriptDone done) { NoScripts(std::move(done)); }

void BrowserWebView::NoScripts(ScriptDone done) {
  Log::Info("web view: scripts do not reach the system browser (developer mode)");
  // The answer is already known but still waits for Poll; an empty callback is skipped.
  if (done) Defer([done = std::move(done)] { done(kResultNoPage, "the page is in the system browser"); });
}

void BrowserWebView::Poll() { RunDeferred(); }

}  // namespace qm

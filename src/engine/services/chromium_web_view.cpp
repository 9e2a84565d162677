/*
 * Drives one Chromium page over its debugging pipe. The first accepted load starts the browser,
 * then a chain of answers attaches to a page and turns its events on; calls made meanwhile wait in
 * a queue and go out in order once the page is open. Poll delivers answers and page events, which
 * keep the current URL, status and main request up to date and call the view's listeners. Teardown
 * returns everything to the off phase and raises the generation number, by which late answers from
 * an earlier browser are recognised and ignored. Callbacks may close or delete the view, so code
 * that goes on after one checks for that first.
 */
#include "engine/services/chromium_web_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/services/host_window.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

using Answer = DevtoolsSession::Answer;
using json = nlohmann::json;

constexpr const char* kAborted = "net::ERR_ABORTED";

// A missing key, a value of another type and a non-object all give an empty string, so callers
// treat "empty" as "not told" and need no checks of the message's shape.
std::string Text(const json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives a shared null instead of failing, so lookups can be nested without checks. The result
// refers into `object` and is good only as long as that lives.
const json& Member(const json& object, const char* key) {
  static const json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it != object.end() ? *it : none;
}

// The text a script's value gives back: strings as they are, other values as JSON.
std::string ValueText(const json& remote) {
  if (Text(remote, "type") == "undefined") return {};
  const json& value = Member(remote, "value");
  if (value.is_string()) return value.get<std::string>();
  // A value that is present but null gives the text "null"; a missing value goes on to the
  // fallbacks below. Invalid UTF-8 is replaced while dumping, where the default would throw.
  if (!value.is_null() || (remote.is_object() && remote.contains("value")))
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string unserializable = Text(remote, "unserializableValue");  // NaN, Infinity, 12n
  if (!unserializable.empty()) return unserializable;
  return Text(remote, "description");
}

// A thrown Error has a description with its message and stack. A thrown plain value, as in `throw
// "x"`, has none, so the browser's general text is used.
std::string ExceptionText(const json& details) {
  std::string text = Text(Member(details, "exception"), "description");
  if (text.empty()) text = Text(details, "text");
  return text.empty() ? std::string("the script threw") : text;
}

// Turns one answer into the script's result code and text. The unanswered case is tested first
// because such an answer also carries an error text and would otherwise pass for a script error.
// An exception comes inside a successful answer, so it is looked for last. The log names only the
// kind of failure; the details go to `done`.
void FinishScript(const WebView::ScriptDone& done, const Answer& answer, bool wantValue, const std::string& what) {
  std::string code = WebView::kResultOk;
  std::string text;
  if (!answer.answered) {
    code = WebView::kResultNoPage;
    text = answer.error.empty() ? "no page" : answer.error;
    Log::Warning("web view: " + what + ": no page to run it in");
  } else if (!answer.error.empty()) {
    code = WebView::kResultScriptError;
    text = answer.error;
    Log::Warning("web view: " + what + ": the browser refused it");
  } else if (const json& details = Member(answer.result, "exceptionDetails"); details.is_object()) {
    code = WebView::kResultScriptError;
    text = ExceptionText(details);
    Log::Warning("web view: " + what + ": the script failed");
  } else {
    if (wantValue) text = ValueText(Member(answer.result, "result"));
    Log::Info("web view: " + what + ": done");
  }
  if (done) done(code, text);
}

}  // namespace

// Starts nothing: the browser is started by the first LoadUrl that is accepted.
ChromiumWebView::ChromiumWebView(std::string executable, const Rect& frame, bool headless)
    : executable_(std::move(executable)), frame_(frame), headless_(headless) {}

// Destroy drops waiting completions without running them, so none is called while the view is
// going away.
ChromiumWebView::~ChromiumWebView() { Destroy(); }

int ChromiumWebView::PixelWidth() const {
  const float scale = Scene::Main() ? Scene::Main()->Scale() : 1.0f;
  return std::max(1, static_cast<int>(std::lround(frame_.width * scale)));
}

int ChromiumWebView::PixelHeight() const {
  const float scale = Scene::Main() ? Scene::Main()->Scale() : 1.0f;
  return std::max(1, static_cast<int>(std::lround(frame_.height * scale)));
}

bool ChromiumWebView::StartBrowser() {
  std::string error;
  // Headless, the page has the frame's size in pixels. In a window the desktop's size and position
  // replace it when they are known, so the window opens in its place at once.
  ChromiumProcess::Options options{executable_, headless_, PixelWidth(), PixelHeight(), {}, {}};
  if (const Placement place = Place(); place.onDesktop && !headless_) {
    options.width = place.width;
    options.height = place.height;
    options.left = place.left;
    options.top = place.top;
  }
  process_ = ChromiumProcess::Start(options, error);
  if (!process_) {
    Log::Error("web view: " + error);
    // Deferred, so listeners hear of the failure from a later Poll and not from inside LoadUrl,
    // which returns false first.
    Defer([this] { onPageErrorReceived.Invoke(kErrorLoadFailed, "the browser could not be started"); });
    return false;
  }
  // The pipe's descriptor passes to the session here; the process object gives it up and no longer
  // closes it.
  session_ = std::make_unique<DevtoolsSession>(process_->TakePipe());
  phase_ = Phase::Attaching;
  // Raised before Mine is called, since Mine stores the number the answer will be checked against.
  ++generation_;
  BrowserCall("Target.getTargets", json::object(), Mine(&ChromiumWebView::OnTargets));
  return true;
}

// Wraps a member handler so that it runs only while the browser it was made for is still the
// current one.
DevtoolsSession::Done ChromiumWebView::Mine(void (ChromiumWebView::*handler)(const Answer&)) {
  return [this, handler, generation = generation_](const Answer& answer) {
    if (generation == generation_) (this->*handler)(answer);
  };
}

// Holds nothing of the view, so it may run at any time. An unanswered call is not logged here: the
// loss of the page is reported on its own.
DevtoolsSession::Done ChromiumWebView::LogFailure(std::string what) const {
  return [what = std::move(what)](const Answer& answer) {
    if (answer.answered && !answer.error.empty()) Log::Warning("web view: " + what + " failed: " + answer.error);
  };
}

void ChromiumWebView::OnTargets(const Answer& answer) {
  if (!answer.Ok()) {
    PageLost("the browser did not list its pages: " + answer.error);
    return;
  }
  // A missing list reads as null and loops zero times, which leads to the page creation below.
  for (const json& target : Member(answer.result, "targetInfos")) {
    if (Text(target, "type") == "page" && !Text(target, "targetId").empty()) {
      Attach(Text(target, "targetId"));
      return;
    }
  }
  // The first window is not there yet: open a page of our own.
  BrowserCall("Target.createTarget", {{"url", "about:blank"}}, [this, generation = generation_](const Answer& made) {
    if (generation != generation_) return;
    if (!made.Ok() || Text(made.result, "targetId").empty()) {
      PageLost("the browser opened no page: " + made.error);
      return;
    }
    Attach(Text(made.result, "targetId"));
  });
}

void ChromiumWebView::Attach(const std::string& targetId) {
  // Kept for later steps: it stands in as the main frame's id, finds the page's window and
  // recognises the event that the page was destroyed.
  targetId_ = targetId;
  // With `flatten` the page's messages travel on the same pipe, marked with a session id, rather
  // than wrapped inside browser messages.
  BrowserCall("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, Mine(&ChromiumWebView::OnAttached));
}

void ChromiumWebView::OnAttached(const Answer& answer) {
  const std::string sessionId = Text(answer.result, "sessionId");
  // An empty session id counts as failure, because calls with an empty id address the browser and
  // not the page.
  if (!answer.Ok() || sessionId.empty()) {
    PageLost("could not attach to the browser's page: " + answer.error);
    return;
  }
  pageSession_ = sessionId;
  // A page's main frame carries the page's target id (and frameNavigated confirms it).
  mainFrame_ = targetId_;
  // What was asked meanwhile waits until the page reports everything: a navigation sent before
  // the domains are on can pass without its events.
  const char* setup[] = {"Page.enable", "Network.enable", "Runtime.enable", "Runtime.addBinding"};
  // Set to 4 before the first send and lowered by each answer, so Opened runs once, after the
  // fourth.
  setupLeft_ = std::size(setup);
  for (const char* method : setup) {
    json params = json::object();
    // Gives the page a function of this name; a call to it arrives as Runtime.bindingCalled in
    // OnPageEvent.
    if (std::string_view(method) == "Runtime.addBinding") params["name"] = AppIdentity::Current().MessageFunction();
    session_->Send(method, std::move(params), pageSession_,
                   [this, generation = generation_, method](const Answer& done) {
                     if (generation != generation_) return;
                     // A refusal still counts as an answer: the page opens with fewer events
                     // instead of leaving the queued calls waiting.
                     if (!done.Ok())
                       Log::Warning(std::string("web view: the page refused ") + method + ": " + done.error);
                     if (--setupLeft_ == 0) Opened();
                   });
  }
}

void ChromiumWebView::Opened() {
  // Set before anything else, as ApplyWindow does nothing in other phases and new page calls must
  // now be sent directly.
  phase_ = Phase::Open;
  BrowserCall("Browser.getWindowForTarget", {{"targetId", targetId_}},
              [this, generation = generation_](const Answer& window) {
                if (generation != generation_) return;
                const json& id = Member(window.result, "windowId");
                if (!window.Ok() || !id.is_number_integer()) {
                  // Without a window id the page still loads and runs scripts; ApplyWindow just
                  // returns early.
                  Log::Warning("web view: the page's window is unknown, so it keeps its size: " + window.error);
                  return;
                }
                windowId_ = id.get<int64_t>();
                ApplyWindow();
              });
  // Sent in the order they were asked, so a script added before a load is in place before that
  // load begins.
  std::vector<Call> calls = std::move(waiting_);
  waiting_.clear();
  for (Call& call : calls) session_->Send(call.method, std::move(call.params), pageSession_, std::move(call.done));
}

// Sends a page command now, queues it until the page is open, or, with no browser, fails it later
// through Defer, so `done` is not run inside this call.
void ChromiumWebView::PageCall(std::string method, json params, DevtoolsSession::Done done) {
  switch (phase_) {
    case Phase::Open: session_->Send(method, std::move(params), pageSession_, std::move(done)); return;
    case Phase::Attaching: waiting_.push_back({std::move(method), std::move(params), std::move(done)}); return;
    case Phase::Off:
      if (done)
        Defer([done = std::move(done)] {
          Answer none;
          none.error = "no page";
          done(none);
        });
      return;
  }
}

void ChromiumWebView::BrowserCall(const std::string& method, json params, DevtoolsSession::Done done) {
  // The empty session id addresses the browser itself. Without a session the call is dropped and
  // `done` does not run.
  if (session_) session_->Send(method, std::move(params), "", std::move(done));
}

ChromiumWebView::Placement ChromiumWebView::Place() const {
  // What stays when there is no host window or scene: the size in pixels and no position, marked
  // by `onDesktop` being false.
  Placement place{0, 0, PixelWidth(), PixelHeight(), false};
  // Over the game's web area: the game window's place on the desktop plus the area's offset.
  const HostWindow* host = HostWindow::Main();
  const Scene* scene = Scene::Main();
  if (!host || !scene) return place;
  const Vec2 layout = scene->LayoutSize();
  // The frame is measured from the top left with y going down, the root from the centre with y
  // going up. In a 360 by 640 layout a frame at (0, 80) starts at root point (-180, 240).
  const Vec2 topLeft = host->DesktopOf(scene->RootToScreen({frame_.x - layout.x / 2, layout.y / 2 - frame_.y}));
  // The desktop may count in points larger than pixels: at 0.5 points per pixel, 720 pixels become
  // 360.
  const float points = host->PointsPerPixel();
  place.left = static_cast<int>(std::lround(topLeft.x));
  place.top = static_cast<int>(std::lround(topLeft.y));
  place.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(PixelWidth()) * points)));
  place.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(PixelHeight()) * points)));
  place.onDesktop = true;
  return place;
}

void ChromiumWebView::ApplyWindow() {
  // Frame and visibility changes made too early are only stored; Opened calls this again once the
  // window id is known.
  if (phase_ != Phase::Open || !windowId_) return;
  // A minimised window takes no size, so the size follows the return to normal.
  if (hidden_) {
    // Forgotten so that Poll has no old place to compare with; PlaceWindow records a new one when
    // the window is shown again.
    placed_.reset();
    BrowserCall("Browser.setWindowBounds", {{"windowId", *windowId_}, {"bounds", {{"windowState", "minimized"}}}},
                LogFailure("hiding the window"));
    return;
  }
  BrowserCall("Browser.setWindowBounds", {{"windowId", *windowId_}, {"bounds", {{"windowState", "normal"}}}},
              LogFailure("showing the window"));
  PlaceWindow(Place());
  // Kept above the game while it is open; the browser's window may take a moment to appear.
  if (HostWindow* host = HostWindow::Main(); host && process_ && !keptAbove_)
    keptAbove_ = host->KeepAbove(process_->Pid());
}

// Needs `windowId_` to be set; both callers check it.
void ChromiumWebView::PlaceWindow(const Placement& place) {
  json bounds = {{"width", place.width}, {"height", place.height}};
  if (place.onDesktop) {
    bounds["left"] = place.left;
    bounds["top"] = place.top;
  }
  // Records what was asked for, not what the browser made of it. Poll compares against this, so a
  // window the desktop placed differently is not moved again until the game's own place changes.
  placed_ = place;
  BrowserCall("Browser.setWindowBounds", {{"windowId", *windowId_}, {"bounds", bounds}},
              LogFailure("placing the window"));
}

void ChromiumWebView::ReleaseWindow() {
  // Needs the process for its id, so it must run before Teardown drops it.
  if (!keptAbove_ || !process_) return;
  if (HostWindow* host = HostWindow::Main()) host->Release(process_->Pid());
  keptAbove_ = false;
}

void ChromiumWebView::FocusGame() {
  if (HostWindow* host = HostWindow::Main()) host->TakeFocus();
}

void ChromiumWebView::SetFrame(const Rect& frame) {
  // Kept even without a browser: the next start takes its size and place from here.
  frame_ = frame;
  ApplyWindow();
}

// True means the load was accepted, not that the page loaded; that is told later by the page
// events.
bool ChromiumWebView::LoadUrl(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Warning("web view: refused to load " + Describe(url) + " (only http and https load)");
    return false;
  }
  // After a start the phase is Attaching, so the navigation below waits in the queue.
  if (phase_ == Phase::Off && !StartBrowser()) return false;
  Log::Info("web view: loading " + Describe(url));
  // A copy, because the answer comes after the caller's text may be gone.
  std::string target(url);
  PageCall("Page.navigate", {{"url", target}}, [this, generation = generation_, target](const Answer& answer) {
    if (generation != generation_) return;
    if (!answer.Ok()) {
      if (answer.answered)
        Log::Warning("web view: the browser refused to load " + Describe(target) + ": " + answer.error);
      return;
    }
    const std::string error = Text(answer.result, "errorText");
    // A navigation can be answered without a protocol error and still fail, for example with
    // net::ERR_NAME_NOT_RESOLVED. The loader id equals the main document's request id, which lets
    // ReportLoadError match this with the network's report.
    if (!error.empty()) ReportLoadError(Text(answer.result, "loaderId"), error, target);
  });
  return true;
}

void ChromiumWebView::GoBack() {
  if (phase_ == Phase::Off) {
    Log::Info("web view: no page to go back from");
    return;
  }
  PageCall("Page.getNavigationHistory", json::object(), [this, generation = generation_](const Answer& answer) {
    if (generation != generation_ || !answer.Ok()) return;
    const json& entries = Member(answer.result, "entries");
    const json& current = Member(answer.result, "currentIndex");
    if (!entries.is_array() || !current.is_number_integer()) return;
    // With entries [blank, A, B] and index 2 the target is entry 1, page A; from index 1 it would
    // be the blank page, so nothing happens. Only entry `index - 1` is read, which the checks
    // below keep in range.
    const int64_t index = current.get<int64_t>();
    // The blank page the browser started with is not a page to go back to.
    if (index < 1 || index > static_cast<int64_t>(entries.size()) ||
        !IsWebUrl(Text(entries[static_cast<size_t>(index - 1)], "url"))) {
      Log::Info("web view: no earlier page to go back to");
      return;
    }
    const json& entry = entries[static_cast<size_t>(index - 1)];
    Log::Info("web view: going back to " + Describe(Text(entry, "url")));
    PageCall("Page.navigateToHistoryEntry", {{"entryId", Member(entry, "id")}}, LogFailure("going back"));
  });
}

void ChromiumWebView::Stop() {
  if (phase_ == Phase::Off) return;
  Log::Info("web view: stop loading");
  // The load this cuts short ends as aborted or cancelled, which is not reported as an error.
  // While attaching, the stop is queued behind the load it is meant for.
  PageCall("Page.stopLoading", json::object(), LogFailure("stopping"));
}

void ChromiumWebView::CleanCache() {
  // Without a browser there is no cache: its profile folder went with it.
  if (phase_ == Phase::Off) return;
  Log::Info("web view: clearing the cache");
  PageCall("Network.clearBrowserCache", json::object(), LogFailure("clearing the cache"));
}

void ChromiumWebView::Show() {
  hidden_ = false;
  ApplyWindow();
  if (phase_ != Phase::Off) PageCall("Page.bringToFront", json::object(), LogFailure("raising the window"));
}

void ChromiumWebView::Hide() {
  // A second Hide must not take the focus for the game again.
  if (hidden_) return;
  hidden_ = true;
  // Let go first: minimising a transient minimises the game with it.
  ReleaseWindow();
  ApplyWindow();
  if (phase_ != Phase::Off) FocusGame();
}

void ChromiumWebView::Destroy() {
  // Read before Teardown, which sets the phase to Off.
  const bool wasOn = phase_ != Phase::Off;
  if (wasOn) Log::Info("web view: closing the page");
  ReleaseWindow();
  Teardown();  // what waits is dropped, not failed
  if (wasOn && !headless_) FocusGame();
  // Also drops errors and "no page" answers still waiting for a Poll. The view can be used again
  // afterwards: the next LoadUrl starts a new browser.
  DropDeferred();
  hidden_ = false;
  status_ = 0;
  url_.clear();
}

void ChromiumWebView::AddJavaScript(std::string script, ScriptDone done, ScriptScope scope) {
  if (scope == ScriptScope::CurrentPage) {
    RunScript(std::move(script), false, std::move(done), "adding a script");
    return;
  }
  Log::Info("web view: adding a script for this and later documents");
  // Success means the script was registered. `runImmediately` also runs it in the current
  // document, but what it throws there is not part of this answer.
  PageCall("Page.addScriptToEvaluateOnNewDocument", {{"source", std::move(script)}, {"runImmediately", true}},
           [done = std::move(done)](const Answer& answer) {
             FinishScript(done, answer, false, "adding a script for later documents");
           });
}

void ChromiumWebView::EvaluateJavaScript(std::string script, ScriptDone done) {
  RunScript(std::move(script), true, std::move(done), "evaluating a script");
}

void ChromiumWebView::RunScript(std::string script, bool wantValue, ScriptDone done, std::string what) {
  Log::Info("web view: " + what);
  // A script that returns a promise is answered at once, without waiting for it to settle.
  PageCall("Runtime.evaluate",
           {{"expression", std::move(script)}, {"returnByValue", wantValue}, {"awaitPromise", false}},
           [done = std::move(done), wantValue, what = std::move(what)](const Answer& answer) {
             FinishScript(done, answer, wantValue, what);
           });
}

void ChromiumWebView::Poll() {
  // Comes before the session check so that a failed start, which leaves no session, is still
  // reported.
  if (!RunDeferred()) return;
  if (!session_) return;
  // The browser's window shows up a little after the page: look for it now and then until it is
  // kept above the game.
  if (!hidden_ && windowId_ && process_ && ++keepAbovePolls_ % kKeepAboveEvery == 0) {
    HostWindow* host = HostWindow::Main();
    if (host && !keptAbove_) keptAbove_ = host->KeepAbove(process_->Pid());
    // The game window moved or changed size: the page goes with it.
    if (const Placement place = Place(); placed_ && !(place == *placed_)) PlaceWindow(place);
  }
  const LifeToken::Watcher life = Life().Watch();
  const uint64_t generation = generation_;
  // The batch is held locally, so it outlasts the session if a handler closes the browser midway.
  std::vector<DevtoolsSession::Message> batch = session_->Poll();
  for (DevtoolsSession::Message& message : batch) {
    if (message.done)
      message.done(message.answer);
    else
      OnEvent(message);
    // A handler may have deleted this view, or closed or replaced the browser.
    if (!life.Alive() || generation != generation_) return;
  }
  // Checked after the batch, so what the browser sent before the pipe closed is still delivered.
  if (!session_->IsOpen()) PageLost(session_->Problem());
}

void ChromiumWebView::OnEvent(const DevtoolsSession::Message& event) {
  if (event.sessionId.empty()) {
    const bool ours =
        (event.method == "Target.detachedFromTarget" && Text(event.params, "sessionId") == pageSession_) ||
        (event.method == "Target.targetDestroyed" && Text(event.params, "targetId") == targetId_);
    // Before attaching, the stored ids are empty and would equal an id missing from the event; the
    // check on `pageSession_` keeps that from looking like the loss of our page.
    if (ours && !pageSession_.empty()) PageLost("the page was closed");
    return;
  }
  if (event.sessionId == pageSession_) OnPageEvent(event.method, event.params);
}

// A usual load brings the request, its response, the committed frame and the load event, in that
// order. The first sets the main request that later network events are matched against.
void ChromiumWebView::OnPageEvent(const std::string& method, const json& params) {
  if (method == "Network.requestWillBeSent") {
    // Leaves out images, scripts and documents inside subframes.
    if (Text(params, "type") != "Document" || Text(params, "frameId") != mainFrame_) return;
    const std::string url = Text(Member(params, "request"), "url");
    // A redirect repeats the event with the same request id. For A redirecting to B, page-started
    // is told once, with A, while B is kept as the URL for a later error.
    const bool redirect = params.contains("redirectResponse");
    mainRequestUrl_ = url;
    if (redirect) return;
    mainRequest_ = Text(params, "requestId");
    // Stays 0 until a response comes, and page-finished reports 0 if none did.
    status_ = 0;
    Log::Info("web view: page started " + Describe(url));
    onPageStarted.Invoke(url);
  } else if (method == "Network.responseReceived") {
    const json& status = Member(Member(params, "response"), "status");
    if (Text(params, "requestId") == mainRequest_ && status.is_number()) status_ = status.get<int>();
  } else if (method == "Network.loadingFailed") {
    // A missing "canceled" reads as null, which is not equal to true, so the failure is reported.
    if (Text(params, "requestId") != mainRequest_ || Member(params, "canceled") == true) return;
    ReportLoadError(mainRequest_, Text(params, "errorText"), mainRequestUrl_);
  } else if (method == "Page.frameNavigated") {
    const json& frame = Member(params, "frame");
    // A frame with a parent is a subframe and must not change the page's URL.
    if (!frame.is_object() || frame.contains("parentId")) return;
    mainFrame_ = Text(frame, "id");
    // An error page stands for the URL that failed.
    const std::string unreachable = Text(frame, "unreachableUrl");
    url_ = unreachable.empty() ? Text(frame, "url") + Text(frame, "urlFragment") : unreachable;
    committed_ = true;
  } else if (method == "Page.navigatedWithinDocument") {
    // Fragment jumps and history changes made by scripts alter the URL without a page-started or
    // page-finished.
    if (Text(params, "frameId") == mainFrame_) url_ = Text(params, "url");
  } else if (method == "Page.loadEventFired") {
    // The blank page the browser opened with may finish after we attached: not a page of ours.
    if (!committed_) return;
    // A copy, since a listener may call Destroy, which clears `url_`.
    const std::string url = url_;
    Log::Info("web view: page finished " + std::to_string(status_) + " " + Describe(url));
    onPageFinished.Invoke(status_, url);
  } else if (method == "Runtime.bindingCalled") {
    if (Text(params, "name") != AppIdentity::Current().MessageFunction()) return;
    const std::string text = Text(params, "payload");
    Log::Info("web view: a message from the page (" + std::to_string(text.size()) + " bytes)");
    onMessageReceived.Invoke(text);
  } else if (method == "Inspector.targetCrashed") {
    // The error listener may delete the view or close the browser; PageLost then must not run, or
    // it would touch a dead view or end a new browser.
    const LifeToken::Watcher life = Life().Watch();
    const uint64_t generation = generation_;
    Log::Error("web view: the page crashed");
    onPageErrorReceived.Invoke(kErrorPageCrashed, "the page crashed");
    if (life.Alive() && generation == generation_) PageLost("the page crashed");
  } else if (method == "Inspector.detached") {
    PageLost("the browser let go of the page (" + Text(params, "reason") + ")");
  }
}

void ChromiumWebView::ReportLoadError(const std::string& id, const std::string& text, const std::string& url) {
  if (text == kAborted) return;                     // stopped, or replaced by another navigation: not a failure
  if (!id.empty() && id == reportedError_) return;  // the navigation's answer and the network both tell
  // Stored before the listener runs, because that may delete the view.
  reportedError_ = id;
  const std::string message = text.empty() ? std::string("the page could not be loaded") : text;
  Log::Warning("web view: could not load " + Describe(url) + ": " + message);
  onPageErrorReceived.Invoke(kErrorLoadFailed, message);
}

// Hands back unanswered completions instead of running them, so the view is fully off before
// outside code can call into it. PageLost runs them, Destroy discards them.
std::vector<DevtoolsSession::Message> ChromiumWebView::Teardown() {
  std::vector<DevtoolsSession::Message> unanswered;
  if (session_) unanswered = session_->Close("the page was closed");
  for (Call& call : waiting_) {
    DevtoolsSession::Message m;
    m.done = std::move(call.done);
    m.answer.error = "no page";
    unanswered.push_back(std::move(m));
  }
  waiting_.clear();
  session_.reset();
  process_.reset();  // kills and reaps the browser, removes its profile
  keptAbove_ = false;
  keepAbovePolls_ = 0;
  placed_.reset();
  phase_ = Phase::Off;
  // Raised here too, so answers of the closed browser count as stale even when no new one is
  // started.
  ++generation_;
  targetId_.clear();
  pageSession_.clear();
  mainFrame_.clear();
  windowId_.reset();
  setupLeft_ = 0;
  committed_ = false;
  mainRequest_.clear();
  mainRequestUrl_.clear();
  reportedError_.clear();
  return unanswered;
}

void ChromiumWebView::PageLost(const std::string& why) {
  // Read before Teardown resets the phase; it decides which event the listeners get at the end.
  const bool wasOpen = phase_ == Phase::Open;
  Log::Warning("web view: " + why + "; the browser is stopped");
  ReleaseWindow();
  std::vector<DevtoolsSession::Message> unanswered = Teardown();
  if (!headless_) FocusGame();
  const LifeToken::Watcher life = Life().Watch();
  for (DevtoolsSession::Message& m : unanswered) {
    // Script completions receive the no-page result. The view's own guarded handlers see the
    // raised generation and do nothing.
    if (m.done) m.done(m.answer);
    if (!life.Alive()) return;
  }
  // A page that had opened asks its owner to close the view; one lost while still attaching is
  // reported as a failed load.
  if (wasOpen)
    onShouldClose.Invoke();
  else
    onPageErrorReceived.Invoke(kErrorLoadFailed, "the browser ended before the page opened");
}

}  // namespace qm

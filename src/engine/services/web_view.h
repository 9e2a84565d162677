#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/life_token.h"

namespace qm {

class View;

// An embedded web page over a rectangle of the canvas (the payment provider's page).
//
// Every operation returns at once; everything it leads to (events, script completions, also
// failures) arrives inside Poll(), which the frame loop runs for every live web view through
// PollAll(). Handlers may call any operation, Destroy() included; a script completion may also
// delete the view, an event handler may not (its callback list is still running).
//
// Only http and https URLs are loaded (anything else is refused and logged). Scripts are run
// only where the caller says. The log names operations, the host and path of URLs and the
// outcomes, never a query, a script, a result or anything of the page's content.
class WebView {
 public:
  // A rectangle of the canvas in layout units: origin at the canvas's top-left corner, y down.
  struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
  };
  // Result codes of script completions.
  static constexpr const char* kResultOk = "0";
  static constexpr const char* kResultScriptError = "1";  // it did not compile, threw or was refused; text: why
  static constexpr const char* kResultNoPage = "2";       // no page to run it in (none yet, closed, gone)
  // The code of onPageErrorReceived when a page could not be loaded (message: the browser's reason).
  static constexpr int kErrorLoadFailed = -1;
  // The code of onPageErrorReceived when the page's renderer crashed (the page then closes).
  static constexpr int kErrorPageCrashed = -2;
  // Setting "web_view_mode": "browser" opens pages in the system browser (developer mode) even
  // when Chromium is there.
  static constexpr const char* kModeSetting = "web_view_mode";

  using ScriptDone = std::function<void(const std::string& resultCode, const std::string& resultText)>;
  enum class ScriptScope {
    CurrentPage,            // the page shown now only
    CurrentAndNewDocuments  // the page shown now and every document loaded in this view later
  };

  // The web view for this machine: Chromium (headless, or in an app window the size of `frame`),
  // or, when no Chromium is found, the system browser (developer mode), which the log says.
  static std::unique_ptr<WebView> Create(const Rect& frame, bool headless);
  // The canvas rectangle that `area` covers (the template's web area).
  static Rect FrameOf(const View& area);
  // Polls every live web view; the frame loop's service phase calls it.
  static void PollAll();
  // How many web views are open.
  static size_t LiveCount();
  // "http" or "https" with a host: what may load.
  static bool IsWebUrl(std::string_view url);
  // What the log may say of a URL: scheme, host and path, without user, query or fragment.
  static std::string Describe(std::string_view url);

  virtual ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // True when pages open in the system browser: no page events beyond page-started, no scripts;
  // the screen offers its developer panel instead.
  [[nodiscard]] virtual bool IsDeveloperMode() const = 0;

  virtual void SetFrame(const Rect& frame) = 0;
  // Starts loading `url`; false (logged) when it is refused or cannot be loaded at all.
  virtual bool LoadUrl(std::string_view url) = 0;
  // The URL of the page shown (the failed one for an error page); after the page was closed, the
  // last one it showed. Empty before any page.
  [[nodiscard]] virtual std::string Url() const = 0;
  virtual void GoBack() = 0;
  virtual void Stop() = 0;
  virtual void CleanCache() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Closes the page and ends what runs it; callbacks that have not run are dropped. The view can
  // load again afterwards.
  virtual void Destroy() = 0;
  // Runs `script` in the page (and, with CurrentAndNewDocuments, in every later document before
  // its own scripts); `done` gets kResultOk and an empty text, or a failure code and its reason.
  virtual void AddJavaScript(std::string script, ScriptDone done, ScriptScope scope = ScriptScope::CurrentPage) = 0;
  // Runs `script` in the page; `done` gets kResultOk and the value (a string as it is, other
  // values as JSON, undefined as empty), or a failure code and its reason.
  virtual void EvaluateJavaScript(std::string script, ScriptDone done) = 0;
  virtual void Poll() = 0;

  CallbackList<const std::string&> onPageStarted;             // url
  CallbackList<int, const std::string&> onPageFinished;       // HTTP status (0: none), url
  CallbackList<int, const std::string&> onPageErrorReceived;  // code, message
  CallbackList<const std::string&> onMessageReceived;         // the page's text
  // The page went away by itself (its window was closed, the browser ended): the close is granted.
  CallbackList<> onShouldClose;

 protected:
  WebView();
  // Runs `fn` in the next Poll, never inside the call that asked for it.
  void Defer(std::function<void()> fn);
  // Runs what was deferred; false when one of those calls deleted this view (return at once).
  bool RunDeferred();
  // Forgets what was deferred, also the rest of a RunDeferred under way.
  void DropDeferred();
  // Alive while this view is: code that may delete the view checks it afterwards.
  [[nodiscard]] const LifeToken& Life() const { return life_; }

 private:
  LifeToken life_;
  std::vector<std::function<void()>> deferred_;
  uint64_t drops_ = 0;
  static inline std::vector<WebView*> live_;
};

}  // namespace qm

#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/chromium_process.h"
#include "engine/services/devtools_session.h"
#include "engine/services/web_view.h"

namespace qm {

// The web view on Chromium, driven over the DevTools pipe: headless, or as an app window over the
// game's web area (opened there, and following the game window as it moves or changes size).
// Hidden means minimised, after letting go of the game window. The browser starts with the first LoadUrl and stops when
// the view is destroyed or its page goes away (the window closed, the browser ended or crashed); the next LoadUrl
// starts a new one. Its one page is attached in flattened mode.
//
// Page started: the main frame's document request (not its redirects). Page finished: the main
// frame's load event, with the HTTP status of its document. Url(): the main frame's committed URL
// with its fragment, kept across in-page navigations. Messages: the page calls the program's
// AppIdentity::MessageFunction() ("<folder>PostMessage(text)"), a binding of the protocol.
class ChromiumWebView final : public WebView {
 public:
  ChromiumWebView(std::string executable, const Rect& frame, bool headless);
  ~ChromiumWebView() override;

  [[nodiscard]] bool IsDeveloperMode() const override { return false; }
  void SetFrame(const Rect& frame) override;
  bool LoadUrl(std::string_view url) override;
  [[nodiscard]] std::string Url() const override { return url_; }
  void GoBack() override;
  void Stop() override;
  void CleanCache() override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  void AddJavaScript(std::string script, ScriptDone done, ScriptScope scope = ScriptScope::CurrentPage) override;
  void EvaluateJavaScript(std::string script, ScriptDone done) override;
  void Poll() override;

  // The browser while one runs, else nullptr.
  [[nodiscard]] const ChromiumProcess* Process() const { return process_.get(); }

 private:
  enum class Phase { Off, Attaching, Open };
  struct Call {
    std::string method;
    nlohmann::json params;
    DevtoolsSession::Done done;
  };

  bool StartBrowser();
  void OnTargets(const DevtoolsSession::Answer& answer);
  void Attach(const std::string& targetId);
  void OnAttached(const DevtoolsSession::Answer& answer);
  void Opened();
  // A command to the page: sent when it is open, kept until then while it opens, failed (at the
  // next poll) when there is none.
  void PageCall(std::string method, nlohmann::json params, DevtoolsSession::Done done);
  void BrowserCall(const std::string& method, nlohmann::json params, DevtoolsSession::Done done);
  // Completion that only logs a failure of `what`.
  [[nodiscard]] DevtoolsSession::Done LogFailure(std::string what) const;
  // Done of a command whose answer matters only to this browser (ignored once it is gone).
  DevtoolsSession::Done Mine(void (ChromiumWebView::*handler)(const DevtoolsSession::Answer&));
  void RunScript(std::string script, bool wantValue, ScriptDone done, std::string what);
  // Where the window goes: over the game's web area (onDesktop), else only its size.
  struct Placement {
    int left;
    int top;
    int width;
    int height;
    bool onDesktop;
    bool operator==(const Placement&) const = default;
  };
  [[nodiscard]] Placement Place() const;
  void ApplyWindow();
  void PlaceWindow(const Placement& place);
  // Undoes the keeping above, so that hiding or closing the page leaves the game window alone.
  void ReleaseWindow();
  // The game window takes the focus back from the browser's.
  static void FocusGame();
  void OnEvent(const DevtoolsSession::Message& event);
  void OnPageEvent(const std::string& method, const nlohmann::json& params);
  void ReportLoadError(const std::string& id, const std::string& text, const std::string& url);
  // The page went away by itself: everything stops, waiting completions fail, and the owner hears
  // onShouldClose (or a page error when the page never opened).
  void PageLost(const std::string& why);
  // Stops the browser and forgets its state; returns the completions that will never be answered.
  std::vector<DevtoolsSession::Message> Teardown();
  [[nodiscard]] int PixelWidth() const;
  [[nodiscard]] int PixelHeight() const;

  std::string executable_;
  Rect frame_;
  bool headless_;
  bool hidden_ = false;
  bool keptAbove_ = false;                    // the browser's window is a transient of the game's
  static constexpr int kKeepAboveEvery = 15;  // polls
  int keepAbovePolls_ = 0;
  std::optional<Placement> placed_;  // the bounds last sent while shown
  Phase phase_ = Phase::Off;
  std::unique_ptr<ChromiumProcess> process_;
  std::unique_ptr<DevtoolsSession> session_;
  std::vector<Call> waiting_;
  // Bumped whenever the browser starts or goes: completions of an older one are ignored.
  uint64_t generation_ = 0;
  std::string targetId_;
  std::string pageSession_;
  std::string mainFrame_;
  std::optional<int64_t> windowId_;
  size_t setupLeft_ = 0;        // set-up commands of the page not yet answered
  std::string mainRequest_;     // the main frame's document request under way
  std::string mainRequestUrl_;  // its URL (after redirects)
  std::string reportedError_;   // the request whose failure was reported
  int status_ = 0;
  bool committed_ = false;  // a document of ours was committed since the page was attached
  std::string url_;
};

}  // namespace qm

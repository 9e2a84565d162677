#pragma once

#include <string>
#include <string_view>

#include "engine/services/web_view.h"

namespace qm {

// The desktop developer mode, used when no Chromium is found: a page is handed to the system
// browser through the open-URL service (http and https only), and the tester finishes the payment
// with the screen's developer panel. The view reports page-started when the browser took the page,
// a page error when it could not be handed over, and nothing else: scripts get kResultNoPage, and
// going back, stopping and the cache are the system browser's business.
class BrowserWebView final : public WebView {
 public:
  BrowserWebView();
  ~BrowserWebView() override;

  [[nodiscard]] bool IsDeveloperMode() const override { return true; }
  // The system browser places and sizes its own window.
  void SetFrame(const Rect&) override {}
  bool LoadUrl(std::string_view url) override;
  [[nodiscard]] std::string Url() const override { return url_; }
  void GoBack() override;
  void Stop() override;
  void CleanCache() override;
  void Show() override {}
  void Hide() override {}
  void Destroy() override;
  void AddJavaScript(std::string script, ScriptDone done, ScriptScope scope = ScriptScope::CurrentPage) override;
  void EvaluateJavaScript(std::string script, ScriptDone done) override;
  void Poll() override;

 private:
  void NoScripts(ScriptDone done);

  std::string url_;
};

}  // namespace qm

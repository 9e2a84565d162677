/*
 * Holds what web views share: the choice of implementation, the conversion to canvas coordinates,
 * URL descriptions for the log and a queue of delayed callbacks. Each view is in `live_` from
 * construction to destruction, and PollAll works from that list. Callbacks given to Defer wait
 * until RunDeferred takes the queue as one batch.
 */
#include "engine/services/web_view.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/services/browser_web_view.h"
#include "engine/services/chromium_process.h"
#include "engine/services/chromium_web_view.h"
#include "engine/services/open_url.h"
#include "engine/services/settings.h"
#include "engine/ui/view.h"

namespace qm {

WebView::WebView() { live_.push_back(this); }

WebView::~WebView() { std::erase(live_, this); }

std::unique_ptr<WebView> WebView::Create(const Rect& frame, bool headless) {
  const Settings* settings = Settings::Main();
  // With no settings object the mode is empty, which means Chromium when it is found.
  const std::string mode = settings ? settings->GetString(kModeSetting) : std::string();
  if (mode == "browser") {
    Log::Info(std::string("web view: the setting ") + kModeSetting +
              " asks for the system browser; pages open there (developer mode)");
    return std::make_unique<BrowserWebView>();
  }
  if (!mode.empty() && mode != "chromium")
    Log::Warning(std::string("web view: unknown ") + kModeSetting + " \"" + mode +
                 "\" (chromium or browser); using Chromium when it is found");
  std::string chromium = ChromiumProcess::Find();
  if (chromium.empty()) {
    Log::Warning(std::string("web view: no Chromium found (setting ") + ChromiumProcess::kPathSetting +
                 ", then chromium, chromium-browser, google-chrome on PATH); pages open in the system browser "
                 "(developer mode)");
    return std::make_unique<BrowserWebView>();
  }
  return std::make_unique<ChromiumWebView>(std::move(chromium), frame, headless);
}

WebView::Rect WebView::FrameOf(const View& area) {
  const View* root = &area;
  while (root->Parent() != nullptr) root = root->Parent();
  const Affine toRoot = area.ToRoot();
  const Vec2 lo = area.RectMin();
  const Vec2 hi = area.RectMax();
  // All four corners are needed, since under a rotation any of them may be the outermost.
  const Vec2 corners[] = {toRoot.Apply(lo), toRoot.Apply(hi), toRoot.Apply({lo.x, hi.y}), toRoot.Apply({hi.x, lo.y})};
  Vec2 min = corners[0];
  Vec2 max = corners[0];
  for (const Vec2& c : corners) {
    min = {std::min(min.x, c.x), std::min(min.y, c.y)};
    max = {std::max(max.x, c.x), std::max(max.y, c.y)};
  }
  // The root's space has its origin at the centre, y up.
  const Vec2 size = root->Size();
  // In a root of 800 by 600, an area from (-100, -50) to (100, 50) gives x 300, y 250, width 200
  // and height 100.
  return {min.x + size.x / 2, size.y / 2 - max.y, max.x - min.x, max.y - min.y};
}

void WebView::PollAll() {
  // A poll may create or delete views: poll those of the start that are still there.
  const std::vector<WebView*> views = live_;
  for (WebView* view : views)
    if (std::find(live_.begin(), live_.end(), view) != live_.end()) view->Poll();
}

size_t WebView::LiveCount() { return live_.size(); }

bool WebView::IsWebUrl(std::string_view url) { return OpenUrl::IsWebUrl(url); }

std::string WebView::Describe(std::string_view url) {
  if (!IsWebUrl(url)) return OpenUrl::Describe(url);
  const size_t schemeEnd = url.find("://");
  std::string out;
  // Only the scheme is lower-cased; host and path keep their case.
  for (char c : url.substr(0, schemeEnd)) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  out += "://";
  std::string_view rest = url.substr(schemeEnd + 3);
  const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  // The last @ is sought, so user information that itself holds an @ is removed whole.
  const size_t at = authority.rfind('@');  // user information stays out of the log
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  out += authority;
  rest.remove_prefix(authorityEnd);
  out += rest.substr(0, std::min(rest.find_first_of("?#"), rest.size()));
  return out;
}

void WebView::Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

bool WebView::RunDeferred() {
  // Only what was asked before this poll: a callback that asks again waits for the next one.
  std::vector<std::function<void()>> now = std::move(deferred_);
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  deferred_.clear();
  const LifeToken::Watcher life = life_.Watch();
  const uint64_t drops = drops_;
  for (std::function<void()>& fn : now) {
    fn();
    // This comes before the look at `drops_`, because a deleted view has no members left to read.
    // The batch, the watcher and the saved count are locals and outlive it.
    if (!life.Alive()) return false;
    if (drops_ != drops) break;  // Destroy() ran: the rest is dropped with it
  }
  return true;
}

void WebView::DropDeferred() {
  deferred_.clear();
  // A running RunDeferred has moved its batch into a local that clear() cannot reach; the changed
  // count tells it to stop.
  ++drops_;
}

}  // namespace qm

/*
 * Drives the web view against a real Chromium and a local HTTP server, and its fallback to the
 * system browser when no Chromium can be found. A test asks the view for something, then calls
 * Frames, which runs WebView::PollAll until the expected event or script result has arrived;
 * Events keeps what the view reported. WebViewTest supplies the server, the view and the recorder,
 * and NoChromiumTest hides the browser by changing PATH and a setting. Helpers that read /proc
 * check that no browser process outlives its view. Since pages and processes settle in their own
 * time, waits are bounded by a number of frames and not by a clock.
 */
#include "engine/services/web_view.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/browser_web_view.h"
#include "engine/services/chromium_process.h"
#include "engine/services/chromium_web_view.h"
#include "engine/services/loopback_server.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/settings.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// One process as /proc tells it.
struct ProcInfo {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  // Stays '?' if the rest of the line cannot be read; the filters below then count the process as
  // live.
  char state = '?';
};

// A snapshot that tolerates change: a process may end between the listing and the opening of its
// stat file, and is then skipped. The error code keeps an unreadable /proc from throwing when the
// iterator is made.
std::vector<ProcInfo> Processes() {
  std::vector<ProcInfo> all;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only the folders named by digits alone are processes, and this check is also what lets stoi
    // convert the name.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    // "pid (command) state parent group ...": the command may hold anything, so read after its ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // For "12 (a) b) S 1 12" the last ')' is the one after b, so this reads state S, parent 1 and
    // group 12. Stopping at the first ')' would take b for the state.
    std::istringstream rest(line.substr(close + 1));
    ProcInfo p;
    p.pid = std::stoi(name);
    rest >> p.state >> p.parent >> p.group;
    all.push_back(p);
  }
  return all;
}

// Live processes that are our children or in the browser's process group.
std::vector<pid_t> BrowserProcesses(pid_t browserGroup) {
  std::vector<pid_t> found;
  for (const ProcInfo& p : Processes()) {
    // A process that has ended keeps its entry until its parent collects it. Counting such entries
    // would make a finished browser look alive.
    if (p.state == 'Z' || p.state == 'X') continue;
    // The parent test finds direct children in whatever group they are; the group test finds
    // helpers whose own parent has already ended. A group of 0 or less turns the second test off.
    // Other children of the test program would be counted as well.
    if (p.parent == getpid() || (browserGroup > 0 && p.group == browserGroup)) found.push_back(p.pid);
  }
  return found;
}

// Live processes started for the browser profile `profile` (each of them names it), with groups.
std::vector<ProcInfo> ProfileProcesses(const std::string& profile) {
  std::vector<ProcInfo> found;
  for (const ProcInfo& p : Processes()) {
    if (p.state == 'Z' || p.state == 'X') continue;
    // The arguments in cmdline are separated by zero bytes. If the process has gone meanwhile, the
    // text is empty and cannot match.
    std::ifstream in("/proc/" + std::to_string(p.pid) + "/cmdline");
    const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Helpers rewrite their command line as one text with spaces.
    const std::string flag = "--user-data-dir=" + profile;
    const size_t at = cmdline.find(flag);
    // Meaningless when the flag was not found, so the condition below tests `at` before it uses
    // `end`.
    const size_t end = at + flag.size();
    // The flag must end here, or a profile named x-1 would also claim the processes of x-12.
    if (at != std::string::npos && (end == cmdline.size() || cmdline[end] == '\0' || cmdline[end] == ' '))
      found.push_back(p);
  }
  return found;
}

// Looks for a part of a line, so one hit in any recent message is enough.
bool LogHas(const std::string& text) {
  for (const std::string& line : Log::Recent())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// What a page view reports, recorded.
struct Events {
  // The handlers keep a pointer to this object, so it must stay where it was built and must not be
  // used by the view after it is gone. Passing it as the owner lets a test remove its own handlers
  // without touching these.
  explicit Events(WebView& view) {
    view.onPageStarted.Add(this, [this](const std::string& url) { started.push_back(url); });
    view.onPageFinished.Add(this, [this](int status, const std::string& url) { finished.push_back({status, url}); });
    view.onPageErrorReceived.Add(this, [this](int code, const std::string& message) {
      errors.push_back({code, message});
    });
    view.onMessageReceived.Add(this, [this](const std::string& text) { messages.push_back(text); });
    view.onShouldClose.Add(this, [this] { ++closes; });
  }
  std::vector<std::string> started;
  std::vector<std::pair<int, std::string>> finished;
  std::vector<std::pair<int, std::string>> errors;
  std::vector<std::string> messages;
  // Counted, not flagged, so a close reported twice is noticed.
  int closes = 0;
};

// Frames of the game loop, a bounded number of them; no clock is asserted.
bool Frames(const std::function<bool()>& done, int frames = 4000) {
  // The condition is tested before each frame, so one that already holds costs no wait. The
  // default 4000 frames of 2 ms give a slow browser at least 8 seconds.
  for (int i = 0; i < frames && !done(); ++i) {
    WebView::PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asked once more, because the last frame may have brought the event. The condition therefore
  // has to give the same answer when called again.
  return done();
}

// A condition that stays false uses up all the frames. Tests run this to give an unwanted late
// event the chance to show itself; 50 frames last at least 100 ms.
void Frames(int frames) {
  Frames([] { return false; }, frames);
}

// The script stands in the head and runs before the body is parsed, so it cannot use
// document.body.
std::string Page(const std::string& body, const std::string& script = {}) {
  return "<!doctype html><html><head><title>t</title><script>" + script + "</script></head><body>" + body +
         "</body></html>";
}

// The handlers keep references to the server wrapper and the counter, so both must outlive the
// serving of requests.
void Routes(httplib::Server& server, LoopbackServer& loopback, std::atomic<int>& cachedHits) {
  // The content is captured by copy, because requests arrive long after Routes has returned.
  auto html = [](std::string content) {
    return [content](const httplib::Request&, httplib::Response& res) { res.set_content(content, "text/html"); };
  };
  server.Get("/a", html(Page("page a")));
  server.Get("/b", html(Page("page b")));
  server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/landing?order=7&result=success");
  });
  server.Get("/landing", html(Page("landed")));
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(Page("not here"), "text/html");
  });
  // The message is sent from the head, so quillomarPostMessage has to exist before the page's
  // first script runs.
  server.Get("/post", html(Page("posting", "quillomarPostMessage('hello from the page');")));
  // Shows whether an added script ran before the page's own.
  server.Get("/next", html(Page("next", "document.title = 'mark=' + (window.__mark || 0);")));
  // The number in the body tells a cached page from a fresh one: it rises only when a request
  // really reaches the server. The counter is atomic because handlers run on the server's threads.
  server.Get("/cached", [&cachedHits](const httplib::Request&, httplib::Response& res) {
    const int hit = ++cachedHits;
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content(Page("hit " + std::to_string(hit)), "text/html");
  });
  server.Get("/held", [&loopback](const httplib::Request&, httplib::Response& res) {
    // The page is filled in only after Hold returns, which keeps the load unfinished for the test
    // that stops it.
    loopback.Hold();
    res.set_content(Page("late"), "text/html");
  });
}

class WebViewTest : public ::testing::Test {
 protected:
  // cachedHits_ is declared before server_, so it exists when Routes takes a reference to it and
  // is destroyed after the server.
  WebViewTest() : server_([this](httplib::Server& s, LoopbackServer& l) { Routes(s, l, cachedHits_); }) {}

  void SetUp() override {
    ASSERT_TRUE(server_.Running());
    ASSERT_FALSE(ChromiumProcess::Find().empty()) << "Chromium is a dependency of the tests (scripts/setup)";
    view_ = WebView::Create({0, 0, 800, 600}, true);
    // With the fallback view the tests would open the system browser instead of exercising
    // Chromium.
    ASSERT_FALSE(view_->IsDeveloperMode());
    events_ = std::make_unique<Events>(*view_);
  }

  // Throws std::bad_cast if the view is the fallback, so a wrong kind of view fails loudly.
  ChromiumWebView& Chromium() { return dynamic_cast<ChromiumWebView&>(*view_); }

  // Loads `path` and waits for its page-finished.
  [[nodiscard]] bool Load(const std::string& path) {
    // Compared with the count from before the load, so the finish of an earlier page does not end
    // the wait. A refused URL returns false at once, without running frames.
    const size_t before = events_->finished.size();
    return view_->LoadUrl(server_.Url(path)) && Frames([&] { return events_->finished.size() > before; });
  }

  struct Result {
    std::string code;
    std::string text;
  };
  // Turns the callback into a return value by running frames until it was called. If no answer
  // comes, the code is "none", so the caller's comparison fails without reading an empty optional.
  Result Evaluate(const std::string& script) {
    std::optional<Result> result;
    view_->EvaluateJavaScript(script, [&](const std::string& code, const std::string& text) {
      result = Result{code, text};
    });
    EXPECT_TRUE(Frames([&] { return result.has_value(); })) << script;
    return result.value_or(Result{"none", ""});
  }
  // Waits as Evaluate does, but for the report that the script was added. The scope decides
  // whether it also runs in later documents.
  Result Add(const std::string& script, WebView::ScriptScope scope) {
    std::optional<Result> result;
    view_->AddJavaScript(
        script,
        [&](const std::string& code, const std::string& text) {
          result = Result{code, text};
        },
        scope);
    EXPECT_TRUE(Frames([&] { return result.has_value(); })) << script;
    return result.value_or(Result{"none", ""});
  }
  // Evaluates `script` again and again until it gives `want` (pages settle in their own time).
  bool Eventually(const std::string& script, const std::string& want) {
    // Up to 100 tries with 10 frames between them, so at least 2 seconds in all. Only the text is
    // compared; a script error just leads to another try.
    for (int i = 0; i < 100; ++i) {
      if (Evaluate(script).text == want) return true;
      Frames(10);
    }
    return false;
  }

  // The order matters: members are destroyed from the last to the first, so the view goes before
  // the server it loads from, and the server before its counter.
  std::atomic<int> cachedHits_{0};
  LoopbackServer server_;
  std::unique_ptr<WebView> view_;
  std::unique_ptr<Events> events_;
};

TEST_F(WebViewTest, ReportsPageStartedAndFinishedWithStatusAndTheUrlReached) {
  struct Case {
    const char* path;
    int status;
    const char* reached;
  };
  const Case cases[] = {
      {"/a", 200, "/a"},
      // Page-started names the request made; page-finished and Url() the page the redirect reached.
      {"/redirect", 200, "/landing?order=7&result=success"},
      {"/missing", 404, "/missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t startedBefore = events_->started.size();
    ASSERT_TRUE(Load(c.path));
    // Exactly one page-started is expected, even for the redirect, which makes two requests.
    ASSERT_EQ(events_->started.size(), startedBefore + 1);
    EXPECT_EQ(events_->started.back(), server_.Url(c.path));
    EXPECT_EQ(events_->finished.back(), std::make_pair(c.status, server_.Url(c.reached)));
    EXPECT_EQ(view_->Url(), server_.Url(c.reached));
  }
  // A 404 is a finished page with a status, not a load error.
  EXPECT_TRUE(events_->errors.empty());
  // The log names hosts and paths, never the query.
  EXPECT_TRUE(LogHas("page finished 200 " + server_.Url("/landing")));
  EXPECT_FALSE(LogHas("result=success"));
}

TEST_F(WebViewTest, EvaluatesScriptsWithResultCodes) {
  ASSERT_TRUE(Load("/a"));
  struct Case {
    const char* script;
    const char* code;
    const char* text;  // the whole text, or (for failures) a part of it
  };
  // Text arrives without quotes, objects as compact JSON, and NaN, which JSON cannot express, by
  // its name. Undefined gives no text, while null gives "null". The object literal is in
  // parentheses because a script that starts with a brace would be read as a block.
  const Case cases[] = {
      {"1 + 1", WebView::kResultOk, "2"},
      {"'plain ' + 'text'", WebView::kResultOk, "plain text"},
      {"({list: [1, 'two'], ok: true})", WebView::kResultOk, R"({"list":[1,"two"],"ok":true})"},
      {"undefined", WebView::kResultOk, ""},
      {"null", WebView::kResultOk, "null"},
      {"0 / 0", WebView::kResultOk, "NaN"},
      {"document.body.textContent", WebView::kResultOk, "page a"},
      {"throw new Error('boom')", WebView::kResultScriptError, "boom"},
      {"notDefinedAnywhere()", WebView::kResultScriptError, "notDefinedAnywhere"},
      {"function (", WebView::kResultScriptError, "SyntaxError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = Evaluate(c.script);
    EXPECT_EQ(r.code, c.code);
    if (r.code == WebView::kResultOk)
      EXPECT_EQ(r.text, c.text);
    else
      EXPECT_NE(r.text.find(c.text), std::string::npos) << r.text;
  }
  // Script text and results stay out of the log.
  EXPECT_FALSE(LogHas("boom"));
  // Log::Recent may still hold lines from before this test, so these two words must not turn up in
  // those either.
  EXPECT_FALSE(LogHas("plain"));
}

TEST_F(WebViewTest, AnAddedScriptServesThePageAsTheCallerAsks) {
  ASSERT_TRUE(Load("/a"));
  // The payment page's sequence: add a script that defines all(), then schedule it.
  EXPECT_EQ(Evaluate("setTimeout(all, 1000);").code, WebView::kResultScriptError);
  EXPECT_EQ(Add("function all() { document.title = 'all ran'; }", WebView::ScriptScope::CurrentPage).code,
            WebView::kResultOk);
  // Ending with a plain string gives the script a known result; setTimeout alone would return a
  // timer number.
  EXPECT_EQ(Evaluate("setTimeout(all, 10); 'scheduled'").text, "scheduled");
  EXPECT_TRUE(Eventually("document.title", "all ran"));
  EXPECT_EQ(Add("this is not javascript", WebView::ScriptScope::CurrentPage).code, WebView::kResultScriptError);

  // Added for the current page only: gone with the next document.
  ASSERT_TRUE(Load("/next"));
  EXPECT_EQ(Evaluate("typeof all").text, "undefined");
  // mark=0 shows that nothing set up in the earlier page reached this document.
  EXPECT_EQ(Evaluate("document.title").text, "mark=0");

  // Added for later documents too: runs now and before the next document's own scripts.
  EXPECT_EQ(Add("window.__mark = (window.__mark || 0) + 1;", WebView::ScriptScope::CurrentAndNewDocuments).code,
            WebView::kResultOk);
  EXPECT_EQ(Evaluate("window.__mark").text, "1");
  ASSERT_TRUE(Load("/next"));
  // It is 1 and not 2: a new document has a fresh window, and the script ran in it once, before
  // the page's own script wrote the title.
  EXPECT_EQ(Evaluate("document.title").text, "mark=1");
}

TEST_F(WebViewTest, APageSendsMessagesToTheProgram) {
  ASSERT_TRUE(Load("/post"));
  ASSERT_TRUE(Frames([&] { return !events_->messages.empty(); }));
  // An exact comparison, so a message delivered twice would fail too.
  EXPECT_EQ(events_->messages, std::vector<std::string>{"hello from the page"});
  EXPECT_EQ(Evaluate("quillomarPostMessage('second'); 'sent'").text, "sent");
  ASSERT_TRUE(Frames([&] { return events_->messages.size() == 2; }));
  EXPECT_EQ(events_->messages.back(), "second");
  EXPECT_FALSE(LogHas("hello from the page"));
}

TEST_F(WebViewTest, UrlFollowsInPageNavigationSoEndMarkersAreSeen) {
  ASSERT_TRUE(Load("/a"));
  // pushState changes the address without a request, so there is no page load to wait for. The
  // server has no such page, and the test watches Url() instead.
  EXPECT_EQ(Evaluate("history.pushState({}, '', '/a/done?status=paid'); 'pushed'").text, "pushed");
  ASSERT_TRUE(Frames([&] { return view_->Url() == server_.Url("/a/done?status=paid"); })) << view_->Url();
  // Setting the hash keeps the document, the path and the query, so the marker is added to the
  // address pushed before.
  EXPECT_EQ(Evaluate("location.hash = 'closed'; 'moved'").text, "moved");
  ASSERT_TRUE(Frames([&] { return view_->Url() == server_.Url("/a/done?status=paid#closed"); })) << view_->Url();
  // A page that navigates on its own is followed too.
  const size_t before = events_->finished.size();
  EXPECT_EQ(Evaluate("location.href = '/landing?order=9&result=success'; 'going'").text, "going");
  ASSERT_TRUE(Frames([&] { return events_->finished.size() > before; }));
  EXPECT_EQ(view_->Url(), server_.Url("/landing?order=9&result=success"));
}

TEST_F(WebViewTest, GoesBackThroughTheHistoryButNotToTheBlankStartPage) {
  ASSERT_TRUE(Load("/a"));
  ASSERT_TRUE(Load("/b"));
  const size_t before = events_->finished.size();
  view_->GoBack();
  ASSERT_TRUE(Frames([&] { return events_->finished.size() > before; }));
  EXPECT_EQ(events_->finished.back().second, server_.Url("/a"));
  EXPECT_EQ(view_->Url(), server_.Url("/a"));
  EXPECT_EQ(Evaluate("document.body.textContent").text, "page a");

  // Nothing should load, so the log line is the only sign that the request was handled.
  view_->GoBack();  // only the browser's blank page is before /a
  ASSERT_TRUE(Frames([] { return LogHas("no earlier page to go back to"); }));
  // Time for a wrong navigation to show before the page is checked again.
  Frames(50);
  EXPECT_EQ(view_->Url(), server_.Url("/a"));
  EXPECT_EQ(Evaluate("document.body.textContent").text, "page a");
}

TEST_F(WebViewTest, RefusesEverythingButWebUrls) {
  // Besides foreign schemes the list has a web scheme without a host, a URL with a space, and one
  // that starts with '-', which a program could take for an option.
  const char* refused[] = {"javascript:alert(1)",
                           "file:///etc/passwd",
                           "data:text/html,<b>x</b>",
                           "chrome://settings",
                           "about:blank",
                           "intent://pay#Intent;end",
                           "ftp://127.0.0.1/x",
                           "http://",
                           "",
                           "https://host/with space",
                           "-http://127.0.0.1/"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(view_->LoadUrl(url));
  }
  // Some frames for anything that arrives late. The process is still null because creating a view
  // starts no browser; that waits for a load that is accepted.
  Frames(20);
  // Nothing was started for them, and nothing was reported as a page.
  EXPECT_EQ(Chromium().Process(), nullptr);
  EXPECT_TRUE(events_->started.empty());
  EXPECT_TRUE(LogHas("refused to load a javascript: link"));
}

TEST_F(WebViewTest, ReportsAPageThatCannotLoadAndKeepsItsUrl) {
  // Nothing listens on this port, so the connection is refused at once and the test needs no
  // outside network.
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/return?paid=1";
  ASSERT_TRUE(view_->LoadUrl(url));
  // A failed load reports both an error and a finished page, so the test waits for the two of
  // them.
  ASSERT_TRUE(Frames([&] { return !events_->errors.empty() && !events_->finished.empty(); }));
  Frames(20);
  ASSERT_EQ(events_->errors.size(), 1u);  // told once, though both the navigation and the network know
  EXPECT_EQ(events_->errors[0].first, WebView::kErrorLoadFailed);
  EXPECT_NE(events_->errors[0].second.find("ERR_CONNECTION_REFUSED"), std::string::npos) << events_->errors[0].second;
  // The error page stands for the URL that failed, where an end marker may be.
  EXPECT_EQ(view_->Url(), url);
}

TEST_F(WebViewTest, HidesShowsAndSizesItsWindow) {
  ASSERT_TRUE(Load("/a"));
  view_->SetFrame({0, 0, 640, 480});
  // The window is resized in the browser's own time, so the width is asked for repeatedly.
  // String() turns the number into text for the comparison.
  EXPECT_TRUE(Eventually("String(innerWidth)", "640"));
  view_->Hide();
  EXPECT_TRUE(Eventually("document.visibilityState", "hidden"));
  view_->Show();
  EXPECT_TRUE(Eventually("document.visibilityState", "visible"));
  // Asked again to show that hiding and showing did not lose the size.
  EXPECT_TRUE(Eventually("String(innerWidth)", "640"));
}

TEST_F(WebViewTest, ClearsItsCacheAndStopsALoad) {
  ASSERT_TRUE(Load("/cached"));
  // Leaving for another page makes the next load of /cached a new navigation. Loading the address
  // already shown could count as a reload, which may ask the server again.
  ASSERT_TRUE(Load("/a"));
  ASSERT_TRUE(Load("/cached"));
  EXPECT_EQ(Evaluate("document.body.textContent").text, "hit 1");  // from the cache
  // After this the page must be fetched again, so the counter reaches 2 although the hour of
  // max-age has not passed.
  view_->CleanCache();
  ASSERT_TRUE(Load("/a"));
  ASSERT_TRUE(Load("/cached"));
  EXPECT_EQ(Evaluate("document.body.textContent").text, "hit 2");

  // A stopped load is not an error, and the view loads on afterwards.
  ASSERT_TRUE(view_->LoadUrl(server_.Url("/held")));
  // Stop has something to stop only once this load has started.
  ASSERT_TRUE(Frames([&] { return !events_->started.empty() && events_->started.back() == server_.Url("/held"); }));
  view_->Stop();
  ASSERT_TRUE(Load("/b"));
  EXPECT_EQ(view_->Url(), server_.Url("/b"));
  EXPECT_TRUE(events_->errors.empty());
}

TEST_F(WebViewTest, DestroyingOrDeletingTheViewEndsEveryBrowserProcessAndItsProfile) {
  for (const bool deleteIt : {false, true}) {
    SCOPED_TRACE(deleteIt ? "deleted" : "destroyed");
    // Destroy leaves the view object in place, so the round that deletes it can reuse it, and its
    // Load starts a second browser. A new view is needed only after a round that deleted the old
    // one.
    if (!view_) {
      view_ = WebView::Create({0, 0, 800, 600}, true);
      events_ = std::make_unique<Events>(*view_);
    }
    ASSERT_TRUE(Load("/a"));
    ASSERT_NE(Chromium().Process(), nullptr);
    // The pid and the profile are noted now, because Process() is null once the view is destroyed.
    const pid_t browser = Chromium().Process()->Pid();
    const std::string profile = Chromium().Process()->ProfileDir();
    EXPECT_TRUE(std::filesystem::is_directory(profile));
    // The browser runs helpers of its own, all in its group.
    const std::vector<ProcInfo> running = ProfileProcesses(profile);
    // With the main process alone, the group check below would prove nothing about helpers.
    EXPECT_GT(running.size(), 1u);
    for (const ProcInfo& p : running) EXPECT_EQ(p.group, browser) << p.pid;
    // Lives until the end of the round, past the frames below, so a callback that came late would
    // still write to a valid variable.
    bool evaluated = false;
    view_->EvaluateJavaScript("1", [&](const std::string&, const std::string&) { evaluated = true; });
    if (deleteIt) {
      events_.reset();
      view_.reset();
    } else {
      view_->Destroy();
      EXPECT_EQ(Chromium().Process(), nullptr);
      // The program ended the view itself, so the URL is cleared. After a browser that died on its
      // own, Url() still gives the last page.
      EXPECT_EQ(view_->Url(), "");
    }
    // The profile must be gone when the call returns, without a frame in between. The processes
    // get up to 500 frames to end.
    EXPECT_FALSE(std::filesystem::exists(profile));
    EXPECT_TRUE(Frames([&] { return BrowserProcesses(browser).empty() && ProfileProcesses(profile).empty(); }, 500));
    Frames(20);
    EXPECT_FALSE(evaluated);  // dropped, not run
    if (view_) {
      // Ending the view is the program's own wish, so it is not told to close.
      EXPECT_EQ(events_->closes, 0);
    }
  }
}

// The browser keeps nothing in the player's home: no crash reports in its own profile folders,
// no cache of the desktop's settings.
TEST_F(WebViewTest, TheBrowserLeavesTheHomeFolderAlone) {
  // The fixture's view is not used here and should not be active while the environment is changed.
  view_->Destroy();
  TempFolder home;
  struct Variable {
    const char* name;
    std::optional<std::string> was;
  };
  std::vector<Variable> variables;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    // The text is copied before unsetenv, which may invalidate the pointer. No value records that
    // the variable was unset.
    variables.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    // Without the XDG variables, programs fall back to folders under HOME, so whatever the browser
    // leaves behind lands in the temporary home and is found there.
    unsetenv(name);
  }
  setenv("HOME", home.path().c_str(), 1);
  {
    // Made after the variables were changed, because the browser inherits the environment it is
    // started with. The block ends the view before they are put back.
    std::unique_ptr<WebView> view = WebView::Create({0, 0, 800, 600}, true);
    Events events(*view);
    ASSERT_TRUE(view->LoadUrl(server_.Url("/a")));
    EXPECT_TRUE(Frames([&] { return !events.finished.empty(); }));
    view->Destroy();
    // Lets the browser finish closing, so that files written on the way out are also seen.
    Frames(20);
  }
  for (const Variable& v : variables) {
    if (v.was)
      setenv(v.name, v.was->c_str(), 1);
    else
      unsetenv(v.name);
  }
  std::vector<std::string> left;
  // Folders count as well as files; the paths are gathered into one text so that a failure lists
  // them all.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
    left.push_back(std::filesystem::relative(entry.path(), home.path()).string());
  std::string names;
  for (const std::string& name : left) names += name + " ";
  EXPECT_TRUE(left.empty()) << names;
}

TEST_F(WebViewTest, ABrowserThatGoesAwayClosesThePageAndTheNextLoadStartsAnother) {
  ASSERT_TRUE(Load("/landing?order=3"));
  const pid_t browser = Chromium().Process()->Pid();
  const std::string profile = Chromium().Process()->ProfileDir();
  // Stays without a value if the callback is not called, which differs from being called with some
  // code.
  std::optional<std::string> code;
  // Killed as a crash would: the program hears close-requested and goes on.
  ASSERT_EQ(kill(browser, SIGKILL), 0);
  // Asked before any frame has run, so the view may not yet have noticed the death. The request
  // must still be answered, with kResultNoPage, whereas Destroy drops waiting callbacks.
  view_->EvaluateJavaScript("1", [&](const std::string& c, const std::string&) { code = c; });
  ASSERT_TRUE(Frames([&] { return events_->closes > 0; }));
  // Further frames, so that a second close request would be counted.
  Frames(20);
  EXPECT_EQ(events_->closes, 1);
  EXPECT_EQ(code, std::optional<std::string>(WebView::kResultNoPage));
  EXPECT_EQ(Chromium().Process(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(profile));
  EXPECT_TRUE(Frames([&] { return BrowserProcesses(browser).empty() && ProfileProcesses(profile).empty(); }, 500));
  // The last page is still known, for the commit after the close.
  EXPECT_EQ(view_->Url(), server_.Url("/landing?order=3"));

  ASSERT_TRUE(Load("/b"));
  EXPECT_EQ(view_->Url(), server_.Url("/b"));
  // A different pid shows that a new browser was started.
  EXPECT_NE(Chromium().Process()->Pid(), browser);
}

TEST_F(WebViewTest, ProfilesLeftByAProgramThatDiedAreSweptAtTheNextStart) {
  // A folder of its own for temporary files, so parallel tests' profiles are not in the way.
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("quillomar-web-view-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(temp);
  const char* oldTemp = std::getenv("TMPDIR");
  // Copied because the pointer may not survive the setenv below; after that oldTemp is only tested
  // for null.
  const std::string savedTemp = oldTemp ? oldTemp : "";
  setenv("TMPDIR", temp.c_str(), 1);
  const pid_t gone = fork();  // a process id that surely ended
  // _exit leaves at once, so the child does not run the rest of the tests or the parent's exit
  // handlers.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  int status = 0;
  // Until it is waited for, an ended child still holds its pid and would look like an existing
  // process.
  ASSERT_EQ(waitpid(gone, &status, 0), gone);
  const std::filesystem::path orphan = temp / ("quillomar-chromium-" + std::to_string(gone) + "-AbCdEf");
  // The program that started this test is still running, so a profile with its pid must be kept.
  const std::filesystem::path alive = temp / ("quillomar-chromium-" + std::to_string(getppid()) + "-AbCdEf");
  // There is no pid in this name, so its owner cannot be looked up and the folder must stay.
  const std::filesystem::path other = temp / "quillomar-chromium-notapid";
  for (const auto& dir : {orphan, alive, other}) {
    std::filesystem::create_directories(dir / "Default");
    // A file inside a subfolder means that the sweep has to remove whole trees, not just empty
    // folders.
    std::ofstream(dir / "Default" / "Cookies") << "x";
  }

  ASSERT_TRUE(Load("/a"));
  // Shows that the browser used the changed TMPDIR; otherwise the sweep would have looked at some
  // other folder.
  EXPECT_EQ(std::filesystem::path(Chromium().Process()->ProfileDir()).parent_path(), temp);
  EXPECT_FALSE(std::filesystem::exists(orphan));
  EXPECT_TRUE(std::filesystem::exists(alive));
  EXPECT_TRUE(std::filesystem::exists(other));
  // The browser's own profile lies in this folder, so the browser has to end before the folder is
  // removed.
  view_->Destroy();
  if (oldTemp)
    setenv("TMPDIR", savedTemp.c_str(), 1);
  else
    unsetenv("TMPDIR");
  std::filesystem::remove_all(temp);
}

TEST_F(WebViewTest, AViewMayBeDestroyedFromItsOwnEvent) {
  // The fixture is the owner here, while the recorder is its own, so RemoveOwner below takes away
  // this handler alone. Load still has to see the finish that destroyed the view, which it learns
  // from the recorder.
  view_->onPageFinished.Add(this, [this](int, const std::string&) { view_->Destroy(); });
  ASSERT_TRUE(Load("/a"));
  EXPECT_EQ(Chromium().Process(), nullptr);
  Frames(20);
  // And it loads again afterwards.
  view_->onPageFinished.RemoveOwner(this);
  ASSERT_TRUE(Load("/b"));
  EXPECT_EQ(view_->Url(), server_.Url("/b"));
}

// The fallback, with the environment of a machine without Chromium.
class NoChromiumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    // Both ways to a browser are closed: the search along PATH, and the setting, which names a
    // program that does not exist. PATH belongs to the whole process, so TearDown puts it back
    // even after a failed test.
    setenv("PATH", "", 1);
    settings_.Set(ChromiumProcess::kPathSetting, "/nonexistent/quillomar/chromium");
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  // Find takes no Settings, so it is this one, the last made, whose path setting it sees. As a
  // member it exists before SetUp runs.
  Settings settings_;
  std::string savedPath_;
};

TEST_F(NoChromiumTest, FallsBackToTheSystemBrowserAndSaysSo) {
  // Takes the place of the system's opener for this test and keeps the URLs, so no real browser
  // window appears.
  RecordingOpenUrl opener;
  std::unique_ptr<WebView> view = WebView::Create({0, 0, 800, 600}, true);
  ASSERT_TRUE(view->IsDeveloperMode());
  EXPECT_TRUE(LogHas("names no program that can run (/nonexistent/quillomar/chromium)"));
  EXPECT_TRUE(LogHas("no Chromium found"));
  EXPECT_TRUE(LogHas("system browser (developer mode)"));

  Events events(*view);
  EXPECT_FALSE(view->LoadUrl("javascript:alert(document.cookie)"));
  EXPECT_TRUE(view->LoadUrl("https://pay.example/checkout?token=secret"));
  EXPECT_TRUE(events.started.empty());  // never inside the call
  std::optional<std::string> code;
  view->EvaluateJavaScript("1", [&](const std::string& c, const std::string&) { code = c; });
  // The outcome is not tested here, because the comparison of the code below fails if no answer
  // came.
  Frames([&] { return code.has_value(); }, 10);
  // One entry only: the javascript link was refused before it reached the opener. The full URL is
  // passed on, query included, though the log must not show it.
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://pay.example/checkout?token=secret"});
  EXPECT_EQ(events.started, std::vector<std::string>{"https://pay.example/checkout?token=secret"});
  EXPECT_EQ(view->Url(), "https://pay.example/checkout?token=secret");
  EXPECT_EQ(code, std::optional<std::string>(WebView::kResultNoPage));
  EXPECT_FALSE(LogHas("token=secret"));

  // A system that cannot open the page is a page error.
  opener.succeed = false;
  // The call already returns false, and the error event follows with a later frame.
  EXPECT_FALSE(view->LoadUrl("https://pay.example/again"));
  Frames([&] { return !events.errors.empty(); }, 10);
  ASSERT_EQ(events.errors.size(), 1u);
  EXPECT_EQ(events.errors[0].first, WebView::kErrorLoadFailed);
}

TEST_F(NoChromiumTest, TheSettingFindsChromiumOffThePathAndTheModeSettingForcesTheBrowser) {
  std::string chromium;
  // Looks through fixed folders by full path, since PATH is no help in this fixture, and keeps the
  // first program that may be executed.
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/snap/bin"})
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"})
      if (chromium.empty() && access((std::string(dir) + "/" + name).c_str(), X_OK) == 0)
        chromium = std::string(dir) + "/" + name;
  ASSERT_FALSE(chromium.empty());
  settings_.Set(ChromiumProcess::kPathSetting, chromium);
  EXPECT_EQ(ChromiumProcess::Find(), chromium);
  // Only the choice of view is tested; the temporary view ends with this statement and loads
  // nothing.
  EXPECT_FALSE(WebView::Create({0, 0, 800, 600}, true)->IsDeveloperMode());

  // The path setting still names a working Chromium, so this shows that the mode setting wins over
  // it.
  settings_.Set(WebView::kModeSetting, "browser");
  EXPECT_TRUE(WebView::Create({0, 0, 800, 600}, true)->IsDeveloperMode());
}

TEST(WebViewFrame, TheWebAreaBecomesACanvasRectangle) {
  Scene scene;  // 1080 x 1920 layout units
  View& panel = scene.Root().AddChild("Panel");
  panel.SetSize({1000, 1600});
  panel.SetAnchoredPosition({0, -100});
  View& area = panel.AddChild("WebRect");
  area.SetAnchorMin({0, 0});
  area.SetAnchorMax({1, 1});
  // The anchors span the whole panel, so this is added to the panel's size: 1000 - 40 = 960 wide
  // and 1600 - 200 = 1400 high.
  area.SetSizeDelta({-40, -200});  // 20 units in at each side, 100 at top and bottom
  area.SetAnchoredPosition({0, 0});
  // The result is measured from the top left. The panel is centred, so its left edge is at (1080 -
  // 1000) / 2 = 40, and 20 more gives 60. Its top is at (1920 - 1600) / 2 = 160; the position of
  // -100 moves it down to 260, and the inset of 100 gives 360.
  const WebView::Rect r = WebView::FrameOf(area);
  EXPECT_FLOAT_EQ(r.x, 40 + 20);
  EXPECT_FLOAT_EQ(r.y, (1920 - 1600) / 2.0f + 100 + 100);
  EXPECT_FLOAT_EQ(r.width, 960);
  EXPECT_FLOAT_EQ(r.height, 1400);
}

TEST(WebViewDescribe, KeepsSchemeHostAndPathOnly) {
  struct Case {
    const char* url;
    const char* logged;
  };
  // The scheme is put in lower case while the host keeps its spelling. The port stays, but a user
  // name and password are dropped with the query and the fragment, since any of these may hold
  // secrets. Of a link that is not a web address only the scheme is named, because the rest could
  // be anything, such as script text.
  const Case cases[] = {
      {"https://pay.example/checkout?card=4111#x", "https://pay.example/checkout"},
      {"HTTP://user:pw@Pay.example:8443/a/b?c", "http://Pay.example:8443/a/b"},
      {"https://pay.example", "https://pay.example"},
      {"https://pay.example#frag", "https://pay.example"},
      {"javascript:alert(1)", "a javascript: link"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebView::Describe(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace qm

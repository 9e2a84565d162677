/*
 * Exercises link opening on two levels. A recording opener is given a table of links to see which
 * are accepted and what the log says about them, while the xdg opener starts real programs: a
 * script that writes down its arguments, /bin/true, /bin/false and a path that does not exist.
 * Results come from OpenExternal's return value, the recorder's list and the shared log, which is
 * cleared before a test searches it. A started program ends in its own time, so a test waits for
 * it before reading what it left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/xdg_open_url.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string AllLog() {
  std::string all;
  // The newline after each entry keeps a search text from matching across two neighbouring
  // entries.
  for (const std::string& line : Log::Recent()) all += line + "\n";
  return all;
}

// Polls until every started program has ended (bounded, so a hang fails rather than blocks).
void WaitForOpeners(XdgOpenUrl& opener) {
  // 500 rounds of 10 ms give a program about five seconds to end.
  for (int i = 0; i < 500 && opener.Running() > 0; ++i) {
    opener.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A fatal assertion in a helper leaves just the helper, so the calling test still carries on
  // after a timeout.
  ASSERT_EQ(opener.Running(), 0u);
}

TEST(OpenUrl, LinksFromOutsideOpenOnlyWhenTheyAreWebLinks) {
  RecordingOpenUrl opener;
  EXPECT_EQ(OpenUrl::Main(), &opener);
  struct Case {
    const char* url;
    bool trusted;
    bool opens;
  };
  const Case cases[] = {
      {"https://pay.example.com/checkout?order=1", false, true},
      {"HTTP://Example.com", false, true},
      {"javascript:alert(1)", false, false},
      {"file:///etc/passwd", false, false},
      {"mailto:someone@example.com", false, false},
      {"ftp://example.com/file", false, false},
      {"https://", false, false},
      {"https:example.com", false, false},
      {"https://exa mple.com", false, false},
      {"https://example.com/\n", false, false},
      {"//example.com", false, false},
      {"", false, false},
      // The program's own links open as they are.
      {"mailto:support@example.com?subject=Contact us&body=Version 1", true, true},
      {"market://details?id=com.example.app", true, true},
      {"https://example.com", true, true},
      // ... but never as an option to the opener.
      {"--help", true, false},
      {"", true, false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(opener.OpenExternal(c.url, c.trusted), c.opens) << c.url << (c.trusted ? " (trusted)" : "");
    if (c.opens) expected.emplace_back(c.url);
  }
  EXPECT_EQ(opener.opened(), expected);
}

TEST(OpenUrl, TheLogNamesSchemeAndHostButNeverPathOrQuery) {
  RecordingOpenUrl opener;
  Log::Clear();
  opener.OpenExternal("https://pay.example.com/session/tok-123?key=abc", false);
  opener.OpenExternal("javascript:steal('tok-456')", false);
  opener.OpenExternal("mailto:support@example.com?body=user-789", true);
  // From here the recorder reports failure, so an acceptable link takes the "could not open" path.
  opener.succeed = false;
  opener.OpenExternal("https://down.example.com/tok-000", false);
  const std::string log = AllLog();
  EXPECT_NE(log.find("opening https://pay.example.com"), std::string::npos);
  EXPECT_NE(log.find("refused a javascript: link"), std::string::npos);
  EXPECT_NE(log.find("opening a mailto: link"), std::string::npos);
  EXPECT_NE(log.find("could not open https://down.example.com"), std::string::npos);
  for (const char* secret : {"tok-123", "key=abc", "tok-456", "user-789", "tok-000", "support@"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  // Four links were tried: the https and mailto ones count, the refused javascript link and the
  // failed one do not.
  EXPECT_EQ(opener.opened().size(), 2u);
}

TEST(XdgOpenUrl, TheLinkReachesTheProgramAsOneArgumentUntouchedByAnyShell) {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/qm-open-url-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path script = dir / "opener";
  {
    // The block closes the stream before the script is started; Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream out(script);
    // Writes "count|first argument" to a file beside the script, found through $0 so the working
    // directory does not matter.
    out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/argument\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  XdgOpenUrl opener(script.string());
  // Everything a shell would act on: separators, substitutions, quotes, globs.
  const std::string url = "https://example.com/a;touch${IFS}pwned$(id)`id`'\"*?b=1&c=2|x";
  ASSERT_TRUE(opener.OpenExternal(url, false));
  WaitForOpeners(opener);
  std::ifstream in(dir / "argument");
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1|" + url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}

TEST(XdgOpenUrl, AFailingOrMissingOpenerIsLogged) {
  Log::Clear();
  XdgOpenUrl ok("/bin/true");
  ASSERT_TRUE(ok.OpenExternal("https://example.com", false));
  WaitForOpeners(ok);
  EXPECT_EQ(AllLog().find("[error]"), std::string::npos);

  XdgOpenUrl failing("/bin/false");
  ASSERT_TRUE(failing.OpenExternal("https://example.com/x", false));  // it started
  WaitForOpeners(failing);
  EXPECT_NE(AllLog().find("/bin/false could not open https://example.com (exit status 1)"), std::string::npos);

  XdgOpenUrl missing("/nonexistent/opener");
  // A program that cannot be started is reported by the call itself, so there is nothing to wait
  // for.
  EXPECT_FALSE(missing.OpenExternal("https://example.com", false));
  EXPECT_EQ(missing.Running(), 0u);
  EXPECT_NE(AllLog().find("cannot start /nonexistent/opener"), std::string::npos);
}

}  // namespace
}  // namespace qm

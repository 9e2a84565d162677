#pragma once

#include <string>
#include <string_view>

namespace qm {

// Opens links in the system (browser, mail program, store page). A link that came from outside
// (a server's answer, a page) opens only when it is an http or https URL with a host; the
// program's own links (trusted) open as they are. The log names the scheme and host of what was
// opened or refused, never the rest (paths and queries can carry tokens).
class OpenUrl {
 public:
  OpenUrl();
  virtual ~OpenUrl();
  OpenUrl(const OpenUrl&) = delete;
  OpenUrl& operator=(const OpenUrl&) = delete;

  // The opener made last, until it goes; nullptr when there is none.
  static OpenUrl* Main() { return main_; }

  // True when the link was handed to the system; a refusal or a failure is logged.
  bool OpenExternal(std::string_view url, bool trusted);

  // "http://" or "https://" (any case) with a host, and no spaces or control characters.
  static bool IsWebUrl(std::string_view url);
  // What the log may say of a link: its scheme and, for web links, its host.
  static std::string Describe(std::string_view url);

 protected:
  // Hands an accepted link to the system; false (logged here) when that fails.
  virtual bool Launch(const std::string& url) = 0;

 private:
  static inline OpenUrl* main_ = nullptr;
};

}  // namespace qm

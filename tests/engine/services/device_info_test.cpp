/*
 * Feeds DeviceInfo's static readers with made-up input (locale strings, small files, hand-built
 * interface lists, a changed TZ) and compares the answers, so these results do not depend on the
 * machine. The last test instead looks at the shared record filled from the real machine, and
 * checks mostly shapes and ranges there. TempFile supplies the files. The time zone test changes
 * the environment of the whole process and has to put it back.
 */
#include "engine/services/device_info.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "build_info.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class TempFile {
 public:
  // mkstemp writes the chosen name over the X's, so the pattern has to be a writable array. The
  // unnamed ofstream is flushed and closed at the end of its statement, so the text is on disk
  // before the constructor returns. Used as a temporary in a call, the object lives until the full
  // expression ends, which keeps the file there while it is read.
  explicit TempFile(const std::string& text) {
    char pattern[] = "/tmp/qm-device-info-XXXXXX";
    const int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = pattern;
    std::ofstream(path_) << text;
  }
  ~TempFile() { fs::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(DeviceInfo, LanguageComesFromTheFirstLocaleVariableSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* code;
  };
  // A null pointer stands for a variable that is not set, and an empty one counts the same: {"",
  // "tr_TR", "en_US"} passes over the first and gives "tr". "C" does count as set, so it gives
  // "en" although the last variable says fr_FR.
  const Case cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
      {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "de"},
      {"", "tr_TR", "en_US", "tr"},
      {nullptr, nullptr, "ZH_cn.utf8", "zh"},
      {nullptr, nullptr, "pt-BR", "pt"},
      {nullptr, nullptr, "sr@latin", "sr"},
      {nullptr, nullptr, "ko", "ko"},
      {"C", nullptr, "fr_FR", "en"},
      {"POSIX", nullptr, nullptr, "en"},
      {"C.UTF-8", nullptr, nullptr, "en"},
      {nullptr, nullptr, "english", "en"},
      {nullptr, nullptr, nullptr, "en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceInfo::LanguageFromLocale(c.all, c.messages, c.lang), c.code)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  EXPECT_EQ(DeviceInfo::LanguageName("en"), "English");
  EXPECT_EQ(DeviceInfo::LanguageName("tr"), "Turkish");
  EXPECT_EQ(DeviceInfo::LanguageName("zh"), "Chinese");
  EXPECT_EQ(DeviceInfo::LanguageName("xx"), "Unknown");
}

TEST(DeviceInfo, OperatingSystemIsThePrettyNameInAnyQuoting) {
  EXPECT_EQ(DeviceInfo::ReadOperatingSystem(
                TempFile("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n").path()),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(DeviceInfo::ReadOperatingSystem(TempFile("PRETTY_NAME='Single Quoted'\n").path()), "Single Quoted");
  EXPECT_EQ(DeviceInfo::ReadOperatingSystem(TempFile("PRETTY_NAME=Bare\n").path()), "Bare");
  // The file holds a backslash before each inner quote; the reader drops the backslashes and keeps
  // the quotes.
  EXPECT_EQ(DeviceInfo::ReadOperatingSystem(TempFile("PRETTY_NAME=\"Say \\\"hi\\\" OS\"\n").path()), "Say \"hi\" OS");
  // Without one, the kernel's name and release.
  const std::string kernel = DeviceInfo::ReadOperatingSystem(TempFile("NAME=x\nPRETTY_NAME=\"\"\n").path());
  // rfind with position 0 can match only at the start, so this is a "begins with" check.
  EXPECT_EQ(kernel.rfind("Linux ", 0), 0u) << kernel;
  EXPECT_EQ(DeviceInfo::ReadOperatingSystem("/nonexistent/os-release"), kernel);
}

TEST(DeviceInfo, ModelIsTheProductNameOrPc) {
  EXPECT_EQ(DeviceInfo::ReadModel(TempFile("ThinkPad X1 Carbon\n").path()), "ThinkPad X1 Carbon");
  // Filler text left in the product name counts as no name, just like an empty line or a file that
  // cannot be opened.
  EXPECT_EQ(DeviceInfo::ReadModel(TempFile("To Be Filled By O.E.M.\n").path()), "PC");
  EXPECT_EQ(DeviceInfo::ReadModel(TempFile("\n").path()), "PC");
  EXPECT_EQ(DeviceInfo::ReadModel("/nonexistent/product_name"), "PC");
}

TEST(DeviceInfo, ReachableNeedsARunningNonLoopbackInterfaceWithARoutableAddress) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  inet_pton(AF_INET, "192.168.1.20", &v4.sin_addr);
  sockaddr_in linkLocal4{};
  linkLocal4.sin_family = AF_INET;
  inet_pton(AF_INET, "169.254.3.4", &linkLocal4.sin_addr);
  sockaddr_in6 linkLocal6{};
  linkLocal6.sin6_family = AF_INET6;
  inet_pton(AF_INET6, "fe80::1", &linkLocal6.sin6_addr);
  sockaddr_in6 global6{};
  global6.sin6_family = AF_INET6;
  inet_pton(AF_INET6, "2001:db8::5", &global6.sin6_addr);
  // An interface list also has link-layer entries, which say nothing about an IP address.
  sockaddr packet{};
  packet.sa_family = AF_PACKET;

  // The entry only points at the name and the address, so the address variables above must outlive
  // the cases.
  auto entry = [](const char* name, unsigned flags, void* addr) {
    ifaddrs i{};
    i.ifa_name = const_cast<char*>(name);
    i.ifa_flags = flags;
    i.ifa_addr = static_cast<sockaddr*>(addr);
    return i;
  };
  // IFF_UP says the interface is switched on, IFF_RUNNING that it is operational; both are needed.
  constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
  struct Case {
    ifaddrs iface;
    bool reachable;
  };
  Case cases[] = {
      {entry("lo", kUp | IFF_LOOPBACK, &v4), false},
      {entry("eth0", IFF_UP, &v4), false},  // cable out
      {entry("eth0", kUp, &packet), false},
      {entry("eth0", kUp, &linkLocal4), false},
      {entry("eth0", kUp, &linkLocal6), false},
      {entry("eth0", kUp, nullptr), false},
      {entry("eth0", kUp, &v4), true},
      {entry("wlan0", kUp, &global6), true},
  };
  for (Case& c : cases) {
    c.iface.ifa_next = nullptr;
    EXPECT_EQ(DeviceInfo::AnyReachable(&c.iface), c.reachable) << c.iface.ifa_name << " " << c.iface.ifa_flags;
  }
  // A list is reachable when any one of its interfaces is.
  for (size_t i = 0; i + 1 < std::size(cases); ++i) cases[i].iface.ifa_next = &cases[i + 1].iface;
  EXPECT_TRUE(DeviceInfo::AnyReachable(&cases[0].iface));
  // Cutting the chain here leaves entries 0 to 5, none of which is reachable; the two good ones
  // are 6 and 7.
  cases[5].iface.ifa_next = nullptr;
  EXPECT_FALSE(DeviceInfo::AnyReachable(&cases[0].iface));
  EXPECT_FALSE(DeviceInfo::AnyReachable(nullptr));
}

TEST(DeviceInfo, TimeZoneFollowsTheCLibrary) {
  const char* before = std::getenv("TZ");
  // Copied because the setenv below may invalidate the string that getenv returned.
  const std::string saved = before ? before : "";
  setenv("TZ", "XYZ-3", 1);  // POSIX form: three hours east of UTC
  // The C library takes over a changed TZ here; it is called after every change, the restoring one
  // included.
  tzset();
  EXPECT_EQ(DeviceInfo::TimeZoneName(), "XYZ");
  // POSIX counts hours west of UTC as positive, so "-3" comes out as +10800 seconds.
  EXPECT_EQ(DeviceInfo::UtcOffsetSeconds(), 3 * 3600);
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(DeviceInfo::TimeZoneName(), "UTC");
  EXPECT_EQ(DeviceInfo::UtcOffsetSeconds(), 0);
  // Unset and empty are different states of TZ, so the pointer decides and not the saved text.
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(DeviceInfo, TheSharedRecordIsFilledFromThisMachine) {
  DeviceInfo& info = DeviceInfo::Shared();
  EXPECT_EQ(&info, &DeviceInfo::Shared());
  EXPECT_EQ(info.version(), build::kVersion);
  EXPECT_FALSE(info.version().empty());
  EXPECT_EQ(info.platform(), "Linux");
  EXPECT_EQ(info.applicationId(), "com.quillomar.game");
  EXPECT_EQ(info.language().size(), 2u);
  EXPECT_FALSE(info.languageName().empty());
  EXPECT_FALSE(info.model().empty());
  EXPECT_FALSE(info.operatingSystem().empty());
  EXPECT_FALSE(DeviceInfo::TimeZoneName().empty());
  // No zone in use lies more than 14 hours from UTC.
  EXPECT_LE(std::labs(DeviceInfo::UtcOffsetSeconds()), 14 * 3600);
  // Read at most every couple of seconds: two asks in a row agree.
  const bool reachable = info.NetworkReachable();
  EXPECT_EQ(info.NetworkReachable(), reachable);
}

}  // namespace
}  // namespace qm

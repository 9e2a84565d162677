#pragma once

#include <string>
#include <string_view>

struct ifaddrs;

namespace qm {

// What the program can tell about itself and the machine it runs on. The fixed facts are read
// once when made; the time zone is read at each ask (it changes with daylight saving) and the
// network's reachability at most every kReachabilityRefreshSeconds.
class DeviceInfo {
 public:
  static constexpr const char* kPlatform = "Linux";
  static constexpr const char* kModelFile = "/sys/devices/virtual/dmi/id/product_name";
  static constexpr const char* kOsReleaseFile = "/etc/os-release";
  static constexpr double kReachabilityRefreshSeconds = 2;

  DeviceInfo();

  // The one the program shares, made on first use.
  static DeviceInfo& Shared();

  [[nodiscard]] const std::string& version() const { return version_; }
  [[nodiscard]] const std::string& applicationId() const { return applicationId_; }
  [[nodiscard]] const std::string& platform() const { return platform_; }
  // Two-letter code of the system language ("en", "fr"), "en" when the locale names none.
  [[nodiscard]] const std::string& language() const { return language_; }
  // Its English name ("English", "French"), "Unknown" for a code the table lacks.
  [[nodiscard]] const std::string& languageName() const { return languageName_; }
  // The machine's product name, "PC" when it gives none.
  [[nodiscard]] const std::string& model() const { return model_; }
  // The distribution's name ("Debian GNU/Linux 12 (bookworm)"), else the kernel's.
  [[nodiscard]] const std::string& operatingSystem() const { return operatingSystem_; }
  // The local zone's abbreviation now ("CET", "UTC") and its offset east of UTC in seconds.
  static std::string TimeZoneName();
  static long UtcOffsetSeconds();
  // Whether any interface that is up and running, other than loopback, has a routable address.
  bool NetworkReachable();

  // The pieces, each from the source it is given.
  static std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
  static std::string LanguageName(std::string_view code);
  static std::string ReadModel(const std::string& path);
  static std::string ReadOperatingSystem(const std::string& osReleasePath);
  static bool AnyReachable(const ifaddrs* interfaces);

 private:
  std::string version_;
  std::string applicationId_;
  std::string platform_;
  std::string language_;
  std::string languageName_;
  std::string model_;
  std::string operatingSystem_;
  bool reachable_ = false;
  double reachableAt_ = -1;  // when it was last read, in seconds since start-up
};

}  // namespace qm

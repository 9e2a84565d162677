#pragma once

#include <string>

namespace qm {

// What the server clients tell the servers about the device and the program.
class ClientDevice {
 public:
  static std::string AppVersion();
  // The version of the engine the program is built with (the same build).
  static std::string EngineVersion();
  static std::string PlatformName() { return "Linux"; }
  // The locale's language in English ("English", "Chinese", ...); "Unknown" when not known.
  static std::string SystemLanguageName();
  // From the machine's DMI product name; "Unknown" when not readable.
  static std::string DeviceModel();
  // The os-release pretty name; "Linux" when not readable.
  static std::string OperatingSystem();
};

}  // namespace qm

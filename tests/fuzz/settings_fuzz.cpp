// A settings file: written to disk and loaded as the program loads --settings, then every kind
// of setting read from it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/services/settings.h"

namespace {

const std::string& File() {
  static const std::string file = [] {
    std::string name = "/tmp/qm-settings-fuzz-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    return name;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  qm::Settings settings;
  settings.Load(File());
  for (const char* key : {"server_root", "a", "data_dir", "storage_salt", "web_view_mode", "chromium"}) {
    (void)settings.GetString(key, "x");
    (void)settings.GetInt(key, 1);
    (void)settings.GetBool(key, true);
    (void)settings.GetDouble(key, 0.5);
  }
  (void)settings.DataDir();
  qm::Log::Clear();
  return 0;
}

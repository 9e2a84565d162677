/*
 * Converts clock times to 32-bit seconds, builds paths under the data directory and saves the
 * end-of-game screenshot. CaptureShareImage prepares the directory with the path helpers, then
 * hands the work to ScreenCapture; its early failures and the capture's result reach the caller
 * through one wrapper.
 */
#include "screens/utils.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/services/screen_capture.h"
#include "engine/services/settings.h"

namespace qm {

int32_t utils::UnixSeconds(std::chrono::system_clock::time_point t) {
  // The casts below drop the fraction toward zero, so 1.9 gives 1 and -0.5 gives 0.
  const double seconds = std::chrono::duration<double>(t.time_since_epoch()).count();
  // Through 64 bits: past 2038 the value wraps instead of being undefined.
  return static_cast<int32_t>(static_cast<int64_t>(seconds));
}

int32_t utils::CurrentSeconds() { return UnixSeconds(std::chrono::system_clock::now()); }

std::string utils::DataPath() {
  const Settings* settings = Settings::Main();
  return settings ? settings->DataDir() : Settings::DefaultDataDir();
}

std::string utils::GetWritablePath(std::string_view abPath) {
  std::string path = DataPath();
  // Joined without a separator, so a non-empty abPath must bring its own leading slash, as
  // kCacheFolder does.
  path += abPath.empty() ? kCacheFolder : abPath;
  return path;
}

std::string utils::ShareImagePath() {
  std::string path = GetWritablePath("");
  path += '/';
  path += kShareImage;
  return path;
}

void utils::CaptureShareImage(std::function<void(bool ok)> done) {
  const std::string path = ShareImagePath();
  auto finish = [done = std::move(done)](bool ok) {
    if (done) done(ok);
  };
  ScreenCapture* capture = ScreenCapture::Main();
  if (!capture) {
    Log::Error("screenshot: no screen capture to write " + path);
    finish(false);
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(GetWritablePath(""), ec);
  if (ec) {
    Log::Error("screenshot: cannot make " + GetWritablePath("") + ": " + ec.message());
    finish(false);
    return;
  }
  // Removed first so that a failed capture does not leave the earlier picture behind; a file that
  // does not exist is no error for remove.
  std::filesystem::remove(path, ec);
  capture->CaptureToFile(path, [path, finish](bool ok, const std::string& error) {
    if (ok)
      Log::Info("screenshot: written to " + path);
    else
      Log::Error("screenshot: " + path + " not written: " + error);
    finish(ok);
  });
}

}  // namespace qm

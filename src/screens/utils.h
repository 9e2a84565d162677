#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

// File and clock helpers of the screens and the ad pacing.
class utils {
 public:
  // Under the data directory when no sub-path is asked for.
  static constexpr std::string_view kCacheFolder = "/CacheData";
  // The end-of-game screenshot, in the writable directory.
  static constexpr std::string_view kShareImage = "share.png";

  // Whole seconds since 1970-01-01 00:00:00 UTC now, truncated.
  static int32_t CurrentSeconds();
  static int32_t UnixSeconds(std::chrono::system_clock::time_point t);

  // The directory for files the game writes: the application's data directory followed by
  // `abPath`, or by kCacheFolder when `abPath` is empty.
  static std::string GetWritablePath(std::string_view abPath);
  // The application's data directory: the settings' data directory (the default one without
  // settings).
  static std::string DataPath();
  // GetWritablePath("") + "/share.png".
  static std::string ShareImagePath();

  // Writes the next drawn frame to ShareImagePath(), making the directory when missing and
  // replacing an earlier picture; `done` (may be empty) gets whether it was written. The path
  // or the failure is logged: on a desktop the picture stays there for the player to find.
  static void CaptureShareImage(std::function<void(bool ok)> done);
};

}  // namespace qm

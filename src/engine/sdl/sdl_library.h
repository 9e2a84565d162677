#pragma once

#include <string>

namespace qm {

// Keeps SDL, SDL_image and SDL_ttf initialised while any holder lives. Offscreen holders take
// only the event subsystem (no video driver, so no display is needed). SIGINT, SIGTERM and
// SIGHUP become a quit event while any holder lives.
class SdlLibrary {
 public:
  explicit SdlLibrary(bool video);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  [[nodiscard]] bool ok() const { return error_.empty(); }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  unsigned subsystems_ = 0;
  bool fonts_ = false;
  bool images_ = false;
  bool hangUp_ = false;
  std::string error_;
};

}  // namespace qm

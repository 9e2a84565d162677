#pragma once

#include <functional>
#include <string>

namespace qm {

// Pictures of the screen as PNG files. The drawing backend fulfils each request at the end of
// the frame it was made in (the next frame's when made after that frame's captures), with what
// that frame shows, and then runs `done` on the frame loop: never from inside the request.
class ScreenCapture {
 public:
  // `ok` false with `error` saying why (the frame could not be read, the file not written).
  using Done = std::function<void(bool ok, const std::string& error)>;

  ScreenCapture();
  virtual ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  // The capturer made last, until it goes; nullptr when there is none.
  static ScreenCapture* Main() { return main_; }

  // Writes the frame to `path` (replacing a file there; a relative path is taken from the
  // working directory). The folder must exist.
  virtual void CaptureToFile(std::string path, Done done) = 0;

 private:
  static inline ScreenCapture* main_ = nullptr;
};

}  // namespace qm

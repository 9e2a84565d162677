/*
 * Gives the engine a callback that saves the frame it receives as a PNG and passes success or an
 * error text to `done`, which may be empty.
 */
#include "app/engine_screen_capture.h"

#include <utility>

#include "engine/sdl/engine.h"
#include "engine/sdl/frame_image.h"

namespace qm {

void EngineScreenCapture::CaptureToFile(std::string path, Done done) {
  engine_.RequestCapture([path = std::move(path), done = std::move(done)](const FrameImage& frame) {
    std::string error;
    const bool ok = !frame.empty() && frame.SavePng(path, error);
    // An empty frame skips SavePng and leaves the text blank, so it is filled in here.
    if (!ok && error.empty()) error = "no frame was drawn";
    if (done) done(ok, error);
  });
}

}  // namespace qm

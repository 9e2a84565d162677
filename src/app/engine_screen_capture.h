#pragma once

#include <string>

#include "engine/services/screen_capture.h"

namespace qm {

class Engine;

// Screen captures from the engine's drawn frames.
class EngineScreenCapture final : public ScreenCapture {
 public:
  explicit EngineScreenCapture(Engine& engine) : engine_(engine) {}

  void CaptureToFile(std::string path, Done done) override;

 private:
  Engine& engine_;
};

}  // namespace qm

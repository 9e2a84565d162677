// A replay file: read as the program reads --replay, and each action's frame count taken. A
// replay that reads (and is short enough for a fuzzer) is also played on the game screen's
// board, as the program plays it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/replay_runner.h"
#include "board_world.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"

namespace {

// Frames a replay may take to be played here.
constexpr int64_t kMostFrames = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<qm::ReplayAction> actions;
  std::string error;
  if (qm::ReplayRunner::Parse(text, "fuzz.json", actions, error)) {
    int64_t frames = 0;
    for (const qm::ReplayAction& action : actions) frames += action.FrameCount();
    if (frames <= kMostFrames) {
      qm::fuzz::BoardWorld world;
      world.replay().Add(actions);
      world.replay().RunToEnd();
      world.engine().Frame();
    }
  } else if (error.empty()) {
    __builtin_trap();  // a refused file always says why
  }
  qm::Log::Clear();
  return 0;
}

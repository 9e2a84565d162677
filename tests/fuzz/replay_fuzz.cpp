// A replay file: read as the program reads --replay, and each action's frame count taken.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/replay_runner.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<qm::ReplayAction> actions;
  std::string error;
  if (qm::ReplayRunner::Parse(text, "fuzz.json", actions, error)) {
    for (const qm::ReplayAction& action : actions) (void)action.FrameCount();
  } else if (error.empty()) {
    __builtin_trap();  // a refused file always says why
  }
  qm::Log::Clear();
  return 0;
}

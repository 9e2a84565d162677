// The stored player record: what reads is written back, and what the program writes it reads
// back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "state/game_user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qm::GameUser user;
  std::string error;
  if (user.FromJson(text, error)) {
    const std::string written = user.ToJson();
    qm::GameUser again;
    std::string againError;
    if (!again.FromJson(written, againError) || again.ToJson() != written) __builtin_trap();
  }
  qm::Log::Clear();
  return 0;
}

// The stored player record: what reads is written back, and what the program writes it reads
// back to the same text. A record that reads is also stored and a game started from it, as a run
// starts one: the board takes its cells, the screen its score, best and clock, which then runs;
// the game is kept and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "board/game.h"
#include "board_world.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "screens/game_panel.h"
#include "state/game_user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written;
  {
    qm::GameUser user;
    std::string error;
    if (user.FromJson(text, error)) {
      written = user.ToJson();
      qm::GameUser again;
      std::string againError;
      if (!again.FromJson(written, againError) || again.ToJson() != written) __builtin_trap();
      // A clock that cannot show the time it starts from is the record's fault, never the screen's.
      if (!(user.lastTime >= 0 && user.lastTime <= qm::GameUser::kMaxPlayTime)) __builtin_trap();
    }
  }
  if (!written.empty()) {
    qm::fuzz::BoardWorld world(text);
    // The start, a few seconds of play, the game kept as when the program goes to the background.
    for (int i = 0; i < 120; ++i) world.engine().Frame();
    qm::GameUser& user = world.user();
    user.SaveLastGameData();
    const qm::Game& game = world.session().game();
    if (user.guideStep >= qm::GameUser::kGuideDone && game.cellSizeX > 0 &&
        user.lastGames.size() != static_cast<size_t>(game.cellSizeX) * static_cast<size_t>(game.cellSizeY))
      __builtin_trap();
    if (!(user.lastTime >= 0)) __builtin_trap();
    qm::GameUser reread;
    std::string error;
    if (!reread.FromJson(user.ToJson(), error)) __builtin_trap();
  }
  qm::Log::Clear();
  return 0;
}

#include "support/ending_game.h"

#include <vector>

#include "state/game_user.h"
#include "state/storage.h"
#include "support/game_harness.h"

namespace qm {

void EndingGame::Store(const std::string& dataDir) {
  GameHarness::Options o;
  o.dataDir = dataDir;
  o.guideStep = GameUser::kGuideDone;
  // The program's own start-up, which signs what it stores for this data folder.
  o.scenes = true;
  GameHarness start(o);
  start.StepFrames(4);
  // Column by column, every cell its own level; the two bottom cells of column 0 are the pair.
  std::vector<int32_t> levels;
  for (int x = 0; x < kColumns; ++x)
    for (int y = 0; y < kRows; ++y) levels.push_back(x * kRows + y);
  levels[1] = levels[0];
  GameUser& user = *GameUser::instance;
  user.guideStep = GameUser::kGuideDone;
  user.lastGames = levels;
  user.lastRecord = 0;
  user.lastTime = 0;
  GameUser::Save();
  Storage::SaveConfig();
}

}  // namespace qm

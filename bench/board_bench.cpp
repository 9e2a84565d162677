// The board's per-frame step on a full 11 x 7 board with every dot on the move.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "app/layout/board_layout.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/ui/frame_step.h"
#include "engine/ui/view.h"
#include "state/game_user.h"
#include "support/allocation_count.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60;
// Dots are sent this far above their cells and re-sent after this many frames, so every
// measured step is one of a real fall: from the speed-limited start to the last approach.
constexpr float kDropHeight = 600;
constexpr int kFramesPerDrop = 20;

class BoardWorld {
 public:
  BoardWorld() {
    Clock::Reset();
    Log::SetEcho(false);
    user.guideStep = GameUser::kGuideDone;
    game = &BuildBoard(step.scene().Root().AddChild("Board"));
    // Smaller cells than the screen design: 11 columns on the 1080-unit layout.
    game->cellHeight = 100;
    game->offset = {};
    game->GameInit();
    for (int i = 0; i < 180; ++i) Frame();
  }
  ~BoardWorld() { Log::SetEcho(true); }

  void Frame() { step.Run(kFrame); }

  void DropAll() {
    for (auto& column : game->dots) {
      for (Dot* d : column) {
        const Vec2 cell = game->CellPosition(d->mPos);
        d->view().SetLocalPosition({cell.x, cell.y + kDropHeight});
        d->UpdatePos(0, nullptr, false);
      }
    }
  }

  int Moving() const {
    int n = 0;
    for (const auto& column : game->dots)
      for (const Dot* d : column) n += d->view().LocalPosition() != d->targetPos ? 1 : 0;
    return n;
  }

  GameUser user;
  FrameStep step;
  Game* game = nullptr;
};

void BM_BoardFrameStep(benchmark::State& state) {
  BoardWorld world;
  if (world.game->cellSizeX != 11 || world.game->cellSizeY != 7) {
    state.SkipWithError("the board is not 11 x 7");
    return;
  }
  uint64_t allocations = 0;
  int64_t moving = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // Outside the measured time: the next fall begins.
    if (frames % kFramesPerDrop == 0) world.DropAll();
    moving += world.Moving();
    const uint64_t before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    world.game->GameUpdate();
    const auto end = std::chrono::steady_clock::now();
    allocations += bench::Allocations() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["moving_dots"] = static_cast<double>(moving) / static_cast<double>(frames);
}
BENCHMARK(BM_BoardFrameStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();

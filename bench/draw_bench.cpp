// Drawing the program's own screens offscreen with SDL's software renderer: a whole frame of the
// menu and of an untouched game screen drawn from nothing, a frame of play (the board's dots
// change over the board's kept backdrop) and a clock tick, at the smallest and the full canvas
// size, a second of play move by move, and a frame of the loop on an idle menu. Every heap
// allocation is counted, ours and SDL's, and so are the draw calls a frame gives SDL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_screen_capture.h"
#include "app/game_scenes.h"
#include "app/program.h"
#include "app/replay/replay_action.h"
#include "app/replay/replay_runner.h"
#include "app/scene_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sdl/audio_output.h"
#include "engine/sdl/engine.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/tinted_copies.h"
#include "engine/services/house_ads.h"
#include "engine/services/preference_store.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/init_script.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"
#include "support/allocation_count.h"

namespace qm {
namespace {

constexpr uint32_t kSeed = 20251222;
// Long enough for a panel's show animation and a pop-up's grow-and-settle.
constexpr int64_t kSettle = 120;

// The program's scenes offscreen, as the screenshot tour makes them, on the menu or on a game
// screen nobody has touched yet.
class DrawWorld {
 public:
  DrawWorld(int width, int height, bool game) {
    Log::SetEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dataDir_ = pattern;
    settings_.Set(Settings::kDataDirKey, dataDir_);
    store_ = std::make_unique<PreferenceStore>(dataDir_);
    Engine::Options options;
    options.offscreen = true;
    options.fast = true;
    options.width = width;
    options.height = height;
    engine_ = Engine::Create(options, error_);
    if (!engine_) return;
    audio_ = std::make_unique<AudioOutput>(false);
    Random::InitState(kSeed);
    InitScript::Reset();
    UIManager::SetSeedSequence(kSeed);
    capture_ = std::make_unique<EngineScreenCapture>(*engine_);
    registry_ = std::make_unique<SceneRegistry>(*engine_);
    scenes_ = std::make_unique<GameScenes>(*registry_, GameSession::Options{GameUser::kGuideDone, 3});
    scenes_->Start();
    replay_ = std::make_unique<ReplayRunner>(*engine_);
    Frames(4);  // the loading panel, then the game's scene
    const std::string consent = std::string(SceneRegistry::kKeptName) + "/Ads/Consent";
    const View* ad = engine_->scene().Root().Find(consent);
    if (ad && ad->ActiveInHierarchy()) Press(std::string(SceneRegistry::kKeptName) + "/Ads/" + HouseAds::kDeclinePath);
    if (game) Press("MenuPanel/Start");
    Frames(kSettle);
  }
  ~DrawWorld() {
    replay_.reset();
    scenes_.reset();
    registry_.reset();
    capture_.reset();
    audio_.reset();
    engine_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    Log::SetEcho(true);
  }
  DrawWorld(const DrawWorld&) = delete;
  DrawWorld& operator=(const DrawWorld&) = delete;

  bool ok() const { return engine_ != nullptr && replay_ && replay_->failures() == 0; }
  const std::string& error() const { return error_; }
  Engine& engine() { return *engine_; }

  void Frames(int64_t n) {
    replay_->Add(ReplayAction::Wait(n));
    replay_->RunToEnd();
  }
  // A chain of two dots dragged; the frames after it play its merge, falls and fades.
  void Move(ReplayAction::Cell from, ReplayAction::Cell to, int64_t framesAfter) {
    replay_->Add(ReplayAction::Drag({from, to}));
    replay_->Add(ReplayAction::Wait(framesAfter));
    replay_->RunToEnd();
  }

 private:
  void Press(const std::string& path) {
    replay_->Add(ReplayAction::PressButton(path));
    replay_->RunToEnd();
    Frames(40);
  }

  std::string dataDir_;
  std::string error_;
  Settings settings_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<EngineScreenCapture> capture_;
  std::unique_ptr<SceneRegistry> registry_;
  std::unique_ptr<GameScenes> scenes_;
  std::unique_ptr<ReplayRunner> replay_;
};

void Count(benchmark::State& state, uint64_t allocations, int64_t batches, int64_t frames) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["batches"] = static_cast<double>(batches) / static_cast<double>(frames);
}

// One whole frame drawn from nothing again and again, every cache of copies warm.
void DrawSteady(benchmark::State& state, bool game) {
  DrawWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), game);
  if (!world.ok()) {
    state.SkipWithError(("the scene could not be made: " + world.error()).c_str());
    return;
  }
  Renderer& renderer = world.engine().renderer();
  const Scene& scene = world.engine().scene();
  // Warm: every cache filled.
  for (int i = 0; i < 10; ++i) renderer.DrawAll(scene);
  uint64_t allocations = 0;
  int64_t batches = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::Allocations();
    renderer.DrawAll(scene);
    allocations += bench::Allocations() - before;
    batches += renderer.BatchCount();
    ++frames;
  }
  Count(state, allocations, batches, frames);
}

void BM_DrawMenu(benchmark::State& state) { DrawSteady(state, false); }
BENCHMARK(BM_DrawMenu)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_DrawGameScreen(benchmark::State& state) { DrawSteady(state, true); }
BENCHMARK(BM_DrawGameScreen)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A frame of play: every dot on the board takes another colour, as when dots fall and merge all
// over it, and the board's frame and everything under it come from the kept backdrop.
void BM_DrawPlayFrame(benchmark::State& state) {
  DrawWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  View* dots = world.ok() ? world.engine().scene().Root().Find("Board/Dots") : nullptr;
  std::vector<Image*> images;
  std::vector<Color> colours;
  auto collect = [&](auto& self, View& v) -> void {
    if (Image* image = v.GetComponent<Image>()) {
      images.push_back(image);
      colours.push_back(image->color());
    }
    for (const auto& child : v.Children()) self(self, *child);
  };
  if (dots) collect(collect, *dots);
  if (images.empty()) {
    state.SkipWithError("no dots on the game screen");
    return;
  }
  Renderer& renderer = world.engine().renderer();
  const Scene& scene = world.engine().scene();
  int64_t frames = 0;
  auto change = [&] {
    for (size_t i = 0; i < images.size(); ++i)
      images[i]->SetColor(frames % 2 ? colours[i] : colours[i].WithAlpha(colours[i].a * 0.9f));
    renderer.DrawIfChanged(scene);
    ++frames;
  };
  // Settled: the backdrop made and every copy warm.
  for (int i = 0; i < 2 * BackdropLayer::kSettleFrames; ++i) change();
  uint64_t allocations = 0;
  int64_t batches = 0;
  const int64_t first = frames;
  for (auto _ : state) {
    const uint64_t before = bench::Allocations();
    change();
    allocations += bench::Allocations() - before;
    batches += renderer.BatchCount();
  }
  Count(state, allocations, batches, frames - first);
  state.counters["kept_buffers"] = renderer.KeptBuffers();
}
BENCHMARK(BM_DrawPlayFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A frame of a drag: a chain's link bar follows the finger across the board, turning and
// stretching every frame, drawn from its outline into a texture kept for it.
void BM_DragLinkBar(benchmark::State& state) {
  DrawWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  View* board = world.ok() ? world.engine().scene().Root().Find("Board") : nullptr;
  if (!board) {
    state.SkipWithError("no board on the game screen");
    return;
  }
  View& bar = board->AddChild("DraggedBar");
  bar.SetSizeDelta({200, 24});
  Image& image = bar.AddComponent<Image>();
  image.SetShape(Image::Shape::RoundedRect);
  image.SetCornerRadius(12);
  Renderer& renderer = world.engine().renderer();
  const Scene& scene = world.engine().scene();
  int64_t frames = 0;
  auto drag = [&] {
    bar.SetSizeDelta({120.0f + static_cast<float>(frames % 37) * 9.0f, 24});
    bar.SetLocalEuler({0, 0, 5.0f + static_cast<float>(frames % 71) * 5.0f});
    renderer.DrawIfChanged(scene);
    ++frames;
  };
  // Every length and angle of the cycle seen once: the bar's texture is made.
  for (int i = 0; i < 37 * 71; ++i) drag();
  uint64_t allocations = 0;
  int64_t batches = 0;
  const int64_t first = frames;
  for (auto _ : state) {
    const uint64_t before = bench::Allocations();
    drag();
    allocations += bench::Allocations() - before;
    batches += renderer.BatchCount();
  }
  Count(state, allocations, batches, frames - first);
}
BENCHMARK(BM_DragLinkBar)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Play as a person plays it: a chain dragged, its merge, the dots falling and the new ones
// growing in, the fades, a move a second, at the full canvas size. Every frame of the loop is
// counted, drawn or not, and so are the tinted copies made: what changes every frame is drawn
// from what is kept, not copied anew.
void BM_PlayMoves(benchmark::State& state) {
  DrawWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  if (!world.ok()) {
    state.SkipWithError(("the scene could not be made: " + world.error()).c_str());
    return;
  }
  constexpr int64_t kFramesAfter = 54;  // with the drag's frames, a second a move
  const Renderer& renderer = world.engine().renderer();
  int moves = 0;
  auto move = [&] {
    const int c = moves % 5;
    const int r = (moves / 5) % 4;
    world.Move({c, r}, {c, r + 1}, kFramesAfter);
    ++moves;
  };
  // Warm: every level's colour seen at its size.
  for (int i = 0; i < 10; ++i) move();
  const int64_t framesBefore = world.engine().FrameCount();
  const int64_t drawnBefore = renderer.DrawCount();
  const int64_t madeBefore = renderer.CopiesMade();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::Allocations();
    move();
    allocations += bench::Allocations() - before;
  }
  const auto frames = static_cast<double>(world.engine().FrameCount() - framesBefore);
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["frames_per_move"] = frames / iterations;
  state.counters["drawn_per_move"] = static_cast<double>(renderer.DrawCount() - drawnBefore) / iterations;
  state.counters["copies_per_move"] = static_cast<double>(renderer.CopiesMade() - madeBefore) / iterations;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["kept_buffers"] = renderer.KeptBuffers();
}
BENCHMARK(BM_PlayMoves)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(3);

// A frame in which only the game screen's clock changes, as it does every second of play: what
// it costs to list the screen, find the change and draw only the clock again.
void BM_DrawClockTick(benchmark::State& state) {
  DrawWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  View* value = world.ok() ? world.engine().scene().Root().Find("GamePanel/Top/Time/Value") : nullptr;
  Label* clock = value ? value->GetComponent<Label>() : nullptr;
  if (!clock) {
    state.SkipWithError("no game screen clock");
    return;
  }
  Renderer& renderer = world.engine().renderer();
  const Scene& scene = world.engine().scene();
  const std::string ticks[2] = {"12:34", "12:35"};
  // Settled: both texts made and what lies under the clock kept in the backdrop.
  for (int i = 0; i < 2 * BackdropLayer::kSettleFrames; ++i) {
    clock->SetText(ticks[i % 2]);
    renderer.DrawIfChanged(scene);
  }
  uint64_t allocations = 0;
  int64_t batches = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::Allocations();
    clock->SetText(ticks[frames % 2]);
    renderer.DrawIfChanged(scene);
    allocations += bench::Allocations() - before;
    batches += renderer.BatchCount();
    ++frames;
  }
  Count(state, allocations, batches, frames);
}
BENCHMARK(BM_DrawClockTick)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

// Making one tinted copy from a shape's largest level, as a new screen's first frame does: a
// disc shrunk to the sizes the menu and the game draw, and a rounded rectangle's edge strips.
void BM_MakeTintedCopy(benchmark::State& state) {
  constexpr int kLevel = 1024;
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr);
  SurfacePtr level(SDL_CreateRGBSurfaceWithFormat(0, kLevel, kLevel, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!renderer || !level) {
    state.SkipWithError("no software renderer");
    return;
  }
  // A disc with a soft edge, transparent outside.
  auto* texels = static_cast<uint32_t*>(level->pixels);
  for (int y = 0; y < kLevel; ++y) {
    for (int x = 0; x < kLevel; ++x) {
      const double d = std::hypot(x + 0.5 - kLevel / 2.0, y + 0.5 - kLevel / 2.0);
      const auto alpha = static_cast<uint32_t>(std::clamp((kLevel / 2.0 - d) * 64.0, 0.0, 255.0));
      texels[static_cast<size_t>(y) * static_cast<size_t>(level->pitch / 4) + static_cast<size_t>(x)] =
          (alpha << 24) | 0xFFFFFFu;
    }
  }
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  // A strip takes a sliver of the level across its length.
  const float across = width == height ? kLevel : 24.0f;
  const TintedCopies::Area area{0, 0, width >= height ? kLevel : across, width >= height ? across : kLevel};
  for (auto _ : state) {
    // A fresh source each time: its first frame copies what it is asked.
    TintedCopies copies(renderer.get(), size_t{64} << 20);
    const TintedCopies::Source source{nullptr, level.get(), TintedCopies::NewSourceId()};
    copies.BeginFrame();
    benchmark::DoNotOptimize(copies.Get(source, area, width, height, SDL_Color{90, 160, 220, 255}).texture);
  }
}
BENCHMARK(BM_MakeTintedCopy)
    ->Args({270, 270})
    ->Args({620, 620})
    ->Args({1560, 120})
    ->Args({112, 2138})
    ->Unit(benchmark::kMillisecond);

// A frame of the loop on the menu when nobody touches it: what the loop costs while nothing
// changes, and how often it still draws.
void BM_IdleFrame(benchmark::State& state) {
  DrawWorld world(540, 960, false);
  if (!world.ok()) {
    state.SkipWithError(("the scene could not be made: " + world.error()).c_str());
    return;
  }
  Engine& engine = world.engine();
  const int64_t drawnBefore = engine.renderer().DrawCount();
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::Allocations();
    engine.Frame();
    allocations += bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["drawn_share"] =
      static_cast<double>(engine.renderer().DrawCount() - drawnBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
  // The game's data folder: its texts, themes and fonts.
  qm::AppIdentity::Set(qm::Program::Identity());
  // Before SDL allocates anything, so its own allocations are counted too.
  qm::bench::CountSdlAllocations();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

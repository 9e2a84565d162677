/*
 * Builds the game offscreen for a test and drives it frame by frame. The constructor makes the
 * engine first, then the preference store and sound, then seeds the generator, and last adds the
 * bare game session, the program's own scenes or nothing. Input helpers become replay actions that
 * Play queues and runs to the end, so frames advance as a side effect, while StepFrames steps the
 * engine directly. The destructor takes the parts down in an order of its own, because some of
 * them refer to others.
 */
#include "support/game_harness.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "engine/core/random.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "net/util/random_center.h"
#include "screens/init_script.h"
#include "screens/ui_manager.h"
#include "support/offscreen_gl.h"

namespace qm {

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options) {
  Engine::Options e;
  e.offscreen = true;
  e.fast = true;
  e.width = options.width;
  e.height = options.height;
  // The driver choice has to be in place before Engine::Create opens the window. Choose also turns
  // off the offscreen flag set above and asks for the fixed step instead.
  if (options.gl) {
    gl_ = std::make_unique<OffscreenGl>();
    OffscreenGl::Choose(e);
  }
  // Ctrl-C and the test runner's signals keep their usual meaning: no quit event for a test.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string error;
  engine_ = Engine::Create(e, error);
  if (!engine_) {
    // Nothing of a test can run without it.
    std::fprintf(stderr, "GameHarness: %s\n", error.c_str());
    std::abort();
  }
  // The game keeps its record and tips in the preference store and starts the sound: a store in
  // a folder of the harness's own, and silent sound, unless the test brought its own.
  if (!options.dataDir.empty()) {
    store_ = std::make_unique<PreferenceStore>(options.dataDir);
  } else if (options.buildGame && !PreferenceStore::Main()) {
    // When the test has already opened a store, neither branch runs: store_ stays null and the
    // test's own store remains the one in use.
    ownDataDir_ = std::make_unique<TempFolder>();
    store_ = std::make_unique<PreferenceStore>(ownDataDir_->path().string());
  }
  if (options.buildGame && !AudioService::Main()) audio_ = std::make_unique<AudioOutput>(false);
  // As the program does: the random service's own clock seed comes before the run's seed.
  if (options.scenes) RandomCenter::Instance();
  // Seeded after the parts above and before any scene exists, so what they do to the generator
  // does not carry over into the run.
  Random::InitState(options.seed);
  if (options.buildGame && options.scenes) {
    // The pictures the game takes go to the data folder, never to the user's own.
    if (options.dataDir.empty() && !ownDataDir_) ownDataDir_ = std::make_unique<TempFolder>();
    settings_ = std::make_unique<Settings>();
    settings_->Set(Settings::kDataDirKey, options.dataDir.empty() ? ownDataDir_->path().string() : options.dataDir);
    // Runs after the data folder is set, so it can replace that value too, and before any scene is
    // built.
    if (options.configure) options.configure(*settings_);
    // These two are reached through static calls, so their state outlives a harness. It is set
    // here and put back in the destructor, so that harnesses in one process start alike.
    InitScript::Reset();
    UIManager::SetSeedSequence(options.seed);
    capture_ = std::make_unique<EngineScreenCapture>(*engine_);
    registry_ = std::make_unique<SceneRegistry>(*engine_);
    scenes_ = std::make_unique<GameScenes>(*registry_, GameSession::Options{options.guideStep, options.tips});
    scenes_->Start();
  } else if (options.buildGame) {
    // A borrowed pointer: the harness never deletes the session.
    session_ = &GameSession::Install(engine_->scene(), {options.guideStep, std::nullopt});
  }
  replay_ = std::make_unique<ReplayRunner>(*engine_);
}

GameHarness::~GameHarness() {
  // Users go before what they use: the scenes were built on the registry, and the replay runner,
  // registry and capture on the engine.
  replay_.reset();
  scenes_.reset();
  registry_.reset();
  capture_.reset();
  if (gl_) OffscreenGl::KeepLibrariesLoaded();
  engine_.reset();
  // Settings exist only when the constructor took the scenes path, so the static state is put back
  // in just that case. They go after the engine, where plain member order would free them first.
  if (settings_) {
    settings_.reset();
    UIManager::SetSeedSequence(std::nullopt);
    InitScript::Reset();
  }
  audio_.reset();
  store_.reset();
}

GameSession& GameHarness::session() {
  // Asked anew on each call, since the Game scene can come up later than the harness. It wins over
  // a session named by UseSession.
  GameSession* scene = scenes_ ? scenes_->session() : nullptr;
  return scene ? *scene : *session_;
}

void GameHarness::StepFrames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) engine_->Frame();
}

void GameHarness::StepSeconds(double seconds) { Play(ReplayAction::WaitSeconds(seconds)); }

void GameHarness::Play(const ReplayAction& action) {
  replay_->Add(action);
  replay_->RunToEnd();
}

void GameHarness::PointerDown(Vec2 px) { Play(ReplayAction::PointerAt(ReplayAction::Phase::Down, px)); }
void GameHarness::PointerMove(Vec2 px) { Play(ReplayAction::PointerAt(ReplayAction::Phase::Move, px)); }
void GameHarness::PointerUp(Vec2 px) { Play(ReplayAction::PointerAt(ReplayAction::Phase::Up, px)); }

void GameHarness::DragCells(const std::vector<ReplayAction::Cell>& cells) { Play(ReplayAction::Drag(cells)); }

void GameHarness::TapCell(int32_t column, int32_t row) { Play(ReplayAction::Tap({column, row})); }

bool GameHarness::Press(const std::string& path) {
  // The count runs over the harness's whole life, so only a change matters: 2 before and 2 after
  // is a success, 2 then 3 a failed press.
  const int64_t failed = replay_->failures();
  Play(ReplayAction::PressButton(path));
  return replay_->failures() == failed;
}

GameHarness::Options GameHarness::Bare() {
  // Without the game and with no dataDir, the constructor opens neither store nor sound.
  Options options;
  options.buildGame = false;
  return options;
}

std::string GameHarness::LabelText(const std::string& path) {
  const View* v = scene().Root().Find(path);
  const Label* label = v ? v->GetComponent<Label>() : nullptr;
  return label ? label->text() : "(no label at " + path + ")";
}

void GameHarness::TypeText(const std::string& text) { Play(ReplayAction::Type(text)); }

void GameHarness::BackKey() { Play(ReplayAction::BackKey()); }

void GameHarness::SetFocus(bool hasFocus) { Play(ReplayAction::SetFocus(hasFocus)); }

void GameHarness::SetWindowShown(bool shown) { Play(ReplayAction::SetWindowShown(shown)); }

bool GameHarness::PlayReplay(const std::string& json, std::string& error) {
  std::vector<ReplayAction> actions;
  // Nothing is queued until the whole text parses. True means parsed and played: an action that
  // failed on the way shows only in replay().failures().
  if (!ReplayRunner::Parse(json, "replay", actions, error)) return false;
  replay_->Add(actions);
  replay_->RunToEnd();
  return true;
}

Vec2 GameHarness::CellCenter(int32_t column, int32_t row) {
  return ReplayRunner::CellToScreen(game(), scene(), {column, row});
}

}  // namespace qm

/*
 * Sets up a complete game in-process for fuzzing: an offscreen engine, deviceless audio, a user
 * and a session installed in the engine's scene. Saved state and random seed are reset before the
 * user is built, so worlds start alike.
 */
#include "board_world.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "app/replay/replay_runner.h"
#include "engine/core/random.h"
#include "engine/sdl/audio_output.h"
#include "engine/sdl/engine.h"
#include "engine/services/preference_store.h"
#include "screens/init_script.h"
#include "state/game_user.h"
#include "state/storage.h"

namespace qm::fuzz {
namespace {

// Created on first use and never freed, so it outlives every world; mkdtemp fills in the X's in
// place, hence the mutable string.
PreferenceStore& Store() {
  static PreferenceStore* store = [] {
    std::string name = (std::filesystem::temp_directory_path() / "qm_fuzz_board_XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    return new PreferenceStore(name);
  }();
  return *store;
}

}  // namespace

BoardWorld::BoardWorld(std::string_view storedRecord) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Engine::Options options;
  options.offscreen = true;
  options.fast = true;
  std::string error;
  engine_ = Engine::Create(options, error);
  if (!engine_) {
    std::fprintf(stderr, "BoardWorld: %s\n", error.c_str());
    std::abort();
  }
  audio_ = std::make_unique<AudioOutput>(AudioOutput::Device::None);
  PreferenceStore& store = Store();
  // Successive worlds share this store, so it is emptied before anything new is written.
  store.DeleteAll();
  Storage::Init("");
  if (!storedRecord.empty()) Storage::WriteConfig(Storage::TypeUseInfo, storedRecord);
  Random::InitState(7);
  InitScript::Reset();
  user_ = std::make_unique<GameUser>();
  session_ = &GameSession::Install(engine_->scene(), {});
  replay_ = std::make_unique<ReplayRunner>(*engine_);
}

// The runner was built on the engine, so it goes first; user and audio outlast the engine.
BoardWorld::~BoardWorld() {
  replay_.reset();
  engine_.reset();
  user_.reset();
  audio_.reset();
}

GameUser& BoardWorld::user() { return *GameUser::instance; }

}  // namespace qm::fuzz

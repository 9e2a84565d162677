// quillomar-screenshots DIR: pictures of every panel of the game, drawn offscreen, into DIR.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/engine_screen_capture.h"
#include "app/game_scenes.h"
#include "app/program.h"
#include "app/replay/replay_runner.h"
#include "app/sandbox_launcher.h"
#include "app/scene_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sdl/audio_output.h"
#include "engine/sdl/engine.h"
#include "engine/services/preference_store.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/settings.h"
#include "net/util/random_center.h"
#include "screens/init_script.h"
#include "screens/ui_manager.h"
#include "screenshot_tour.h"
#include "state/game_user.h"

namespace {

constexpr uint32_t kSeed = 20251222;

int Tour(const std::string& folder, const std::string& dataDir) {
  using namespace qm;
  // The built-in settings only: the pictures must not depend on the machine's own.
  Settings settings;
  settings.Set(Settings::kDataDirKey, dataDir);
  const PreferenceStore store(dataDir);
  std::string error;
  // The shop's prices and the card form need a server: the local sandbox, as --sandbox starts it.
  SandboxLauncher sandbox;
  if (!sandbox.Start(SandboxLauncher::BinaryPath(settings), error)) {
    std::cerr << "quillomar-screenshots: " << error << '\n';
    return 1;
  }
  sandbox.Configure(settings);
  Engine::Options options;
  options.offscreen = true;
  options.fast = true;
  std::unique_ptr<Engine> engine = Engine::Create(options, error);
  if (!engine) {
    std::cerr << "quillomar-screenshots: " << error << '\n';
    return 1;
  }
  const AudioOutput audio(false);
  RecordingOpenUrl opener;  // the tour opens nothing in the system
  // Made later, the random service would reseed the shared generator from the clock (as the
  // program does, it comes first and the seed has the last word): the same pictures every run.
  RandomCenter::Instance();
  Random::InitState(kSeed);
  InitScript::Reset();
  UIManager::SetSeedSequence(kSeed);
  EngineScreenCapture capture(*engine);
  SceneRegistry registry(*engine);
  // Past the tutorial, with tips to show on the game screen.
  GameScenes scenes(registry, {GameUser::kGuideDone, 3});
  scenes.Start();
  ReplayRunner replay(*engine);
  ScreenshotTour tour(*engine, replay, folder);
  return tour.Run() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The game's own data folder, texts and icon.
  qm::AppIdentity::Set(qm::Program::Identity());
  if (argc != 2) {
    std::cerr << "Usage: quillomar-screenshots DIR\n";
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::cerr << "quillomar-screenshots: cannot make " << folder << ": " << ec.message() << '\n';
    return 1;
  }
  qm::Log::SetEcho(false);
  // A data folder of the tour's own: a first start, whatever the machine has stored.
  std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-shots-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "quillomar-screenshots: cannot make a data folder\n";
    return 1;
  }
  const int status = Tour(folder, pattern);
  std::filesystem::remove_all(pattern, ec);
  return status;
}

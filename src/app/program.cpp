#include "app/program.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/engine_screen_capture.h"
#include "app/game_data.h"
#include "app/game_scenes.h"
#include "app/game_session.h"
#include "app/launch_options.h"
#include "app/replay/replay_runner.h"
#include "app/replay/state_dump.h"
#include "app/sandbox_launcher.h"
#include "app/scene_registry.h"
#include "app/service_polls.h"
#include "build_info.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "engine/core/random.h"
#include "engine/sdl/audio_output.h"
#include "engine/sdl/engine.h"
#include "engine/services/instance_lock.h"
#include "engine/services/preference_store.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/settings.h"
#include "engine/services/unavailable_app_store.h"
#include "engine/services/xdg_open_url.h"
#include "net/util/random_center.h"
#include "payment/payment_notice.h"
#include "screens/game_panel.h"
#include "screens/init_script.h"
#include "screens/ui_manager.h"
#include "state/storage.h"

namespace qm {
namespace {

uint32_t SeedFromClock() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                   std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(now) ^ static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32) ^ std::random_device{}();
}

// Links (the support mail, the store page) open in the system; an offscreen run (a bot, a
// test) starts no programs and only records them.
std::unique_ptr<OpenUrl> MakeLinkOpener(Engine& engine, bool offscreen) {
  if (offscreen) return std::make_unique<RecordingOpenUrl>();
  auto xdg = std::make_unique<XdgOpenUrl>();
  XdgOpenUrl* polled = xdg.get();
  engine.onPoll.Add(polled, [polled] {
    polled->Poll();
    // A link's program is collected once it has ended.
    if (polled->Running() > 0) Behaviour::WakeWithin(0.25f, true);
  });
  return xdg;
}

int Fail(const std::string& error, std::ostream& err) {
  err << "quillomar: " << error << '\n';
  return 1;
}

void OpenLog(bool verbose) {
  if (verbose) Log::SetTerminalLevel(LogLevel::Info);
  // Every line of the run from here on is also in the log file a bug report attaches.
  Log::OpenFile(Settings::DefaultLogFile(), LogFile::kDefaultCap);
  Log::Info(std::string("quillomar ") + build::kVersion);
}

// The settings may move the data directory and the data files, so they come first. Returns the
// one data directory for the preferences and the files the game writes, made if it can be.
std::string LoadSettings(const LaunchOptions& options, Settings& settings) {
  settings.Load(options.settings);
  if (settings.GetBool(Program::kVerboseKey)) Log::SetTerminalLevel(LogLevel::Info);
  if (!options.dataDir.empty()) settings.Set(Settings::kDataDirKey, options.dataDir);
  std::string dataDir = options.dataDir.empty() ? settings.DataDir() : options.dataDir;
  // The store says why a folder that cannot be made cannot be used.
  std::string folderError;
  PreferenceStore::MakeDataDirectory(dataDir, folderError);
  return dataDir;
}

bool StartSandbox(SandboxLauncher& sandbox, Settings& settings, std::string& error) {
  if (!sandbox.Start(SandboxLauncher::BinaryPath(settings), error)) return false;
  sandbox.Configure(settings);
  return true;
}

std::unique_ptr<Engine> MakeEngine(const LaunchOptions& options, const Settings& settings, std::string& error) {
  Engine::Options engineOptions;
  engineOptions.offscreen = options.offscreen;
  engineOptions.fast = options.fast;
  engineOptions.width = options.width;
  engineOptions.height = options.height;
  const std::string backend = settings.GetString(RenderTarget::kSetting, "auto");
  if (!RenderTarget::ParseBackend(backend, engineOptions.backend))
    Log::Warning(std::string("unknown ") + RenderTarget::kSetting + " setting \"" + backend +
                 "\" (auto, software or gl): the renderer is chosen for the machine");
  engineOptions.placeWindow = !options.sizeGiven;
  return Engine::Create(engineOptions, error);
}

// In a window the sound device is looked for once the first frame shows: without a sound card
// that alone can take 100 ms.
void OpenSoundOnceDrawn(Engine& engine, AudioOutput& audio) {
  engine.onPoll.Add(&audio, [&audio, &engine] {
    // The frame after the first one drawn, and at once: nothing may be moving on screen.
    if (engine.renderer().DrawCount() == 0) {
      Behaviour::WakeWithin(0, true);
      return;
    }
    audio.OpenDevice();
    // Once to let the device rest after the last sound, and no more.
    if (const double rest = audio.Rest(); std::isfinite(rest)) Behaviour::WakeWithin(static_cast<float>(rest), true);
  });
}

void SeedRandom(std::optional<uint32_t> given) {
  const uint32_t seed = given ? *given : SeedFromClock();
  // The random service seeds the shared generator from the clock when first made (the first
  // start draws the user id from it): made before the seed, the seed has the last word.
  RandomCenter::Instance();
  Random::InitState(seed);
  Log::Info("random seed " + std::to_string(seed));
  // A run of its own: the start-up runs again, and --seed also drives the periodic reseed.
  InitScript::Reset();
  UIManager::SetSeedSequence(given);
}

// A sandbox that dies is reaped at once, and the player learns that the shop is gone.
void WatchSandbox(Engine& engine, SandboxLauncher& sandbox) {
  engine.onPoll.Add(&sandbox, [&sandbox] {
    sandbox.Relay();
    if (sandbox.ReapIfEnded()) PaymentNotice::Tell(PaymentNotice::Kind::Unreachable);
  });
}

// Registered after the runner: the frame that plays the last action is not one of them.
void QuitAfterReplay(Engine& engine, const ReplayRunner& replay, int64_t& afterReplay) {
  engine.onInput.Add(&afterReplay, [&engine, &replay, &afterReplay] {
    if (!replay.Done()) return;
    if (afterReplay++ >= Program::kFramesAfterReplay) engine.Quit();
    Behaviour::WakeWithin(0, true);
  });
}

// Closing keeps a game still on for the next start; an ended one is over.
void KeepForNextStart(const GameScenes& scenes) {
  if (GameSession* session = scenes.session()) session->screen().SaveOnClose();
  Storage::SaveConfig();
}

void RunUntilQuit(Engine& engine, InstanceLock& lock, SandboxLauncher& sandbox, const GameScenes& scenes,
                  int64_t frames) {
  // A later start on this folder brings this window to the front.
  lock.Listen([&engine] { engine.RequestComeForward(); });
  // The session ended under the window: the game is kept as on any other way out.
  engine.onDisplayLost.Add(&lock, [&scenes, &sandbox] {
    KeepForNextStart(scenes);
    sandbox.Stop();
  });
  engine.Run(frames);
  lock.StopListening();
  engine.onDisplayLost.RemoveOwner(&lock);
}

int WriteOutputs(const LaunchOptions& options, Engine& engine, const GameSession* session, std::ostream& err) {
  std::string error;
  int status = 0;
  if (!options.screenshot.empty() && !engine.LastFrame().SavePng(options.screenshot, error)) {
    err << "quillomar: cannot write the screenshot " << options.screenshot << ": " << error << '\n';
    status = 1;
  }
  if (!options.dumpState.empty() && !StateDump::Write(options.dumpState, StateDump::Build(engine, session), error))
    status = Fail(error, err);
  return status;
}

// The game on a made engine, until it quits; then what it keeps and writes.
int RunGame(const LaunchOptions& options, const std::vector<ReplayAction>& actions, Engine& engine, InstanceLock& lock,
            SandboxLauncher& sandbox, std::ostream& err) {
  // Silent offscreen: runs there must not depend on a sound device.
  AudioOutput audio(options.offscreen ? AudioOutput::Device::None : AudioOutput::Device::Later);
  OpenSoundOnceDrawn(engine, audio);
  const std::unique_ptr<OpenUrl> links = MakeLinkOpener(engine, options.offscreen);
  SeedRandom(options.seed);
  EngineScreenCapture capture(engine);
  const UnavailableAppStore appStore;
  const ServicePolls polls(engine);
  SceneRegistry registry(engine);
  GameScenes scenes(registry, {options.guideStep, options.tips});
  // The loading panel, then the game scene's menu.
  scenes.Start();
  WatchSandbox(engine, sandbox);
  ReplayRunner replay(engine);
  replay.Add(actions);
  int64_t afterReplay = 0;
  if (!options.replay.empty() && options.frames == 0) QuitAfterReplay(engine, replay, afterReplay);
  RunUntilQuit(engine, lock, sandbox, scenes, options.frames);
  engine.onPoll.RemoveOwner(links.get());
  engine.onPoll.RemoveOwner(&audio);
  engine.onPoll.RemoveOwner(&sandbox);
  KeepForNextStart(scenes);
  return WriteOutputs(options, engine, scenes.session(), err);
}

}  // namespace

int Program::SecondCopy(const InstanceLock& lock, const std::string& dataDir, bool offscreen, std::ostream& err) {
  std::string running = "Quillomar already runs on the data folder " + dataDir;
  if (lock.holder() > 0) running += " (process " + std::to_string(lock.holder()) + ")";
  // A run without a window (a bot, a test) cannot do what it was started for.
  if (offscreen) {
    err << "quillomar: " << running << "; a second copy would overwrite its game\n";
    return 1;
  }
  const bool answered = lock.AskToComeForward(kAskToComeForward);
  Log::Info("single copy: " + running +
            (answered ? "; its window was brought to the front" : "; it did not answer, its window stays as it is") +
            "; this start ends");
  return 0;
}

int Program::Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args, std::cout, std::cerr);
}

AppIdentity Program::Identity() {
  return {"Quillomar", "quillomar", "QUILLOMAR_", "com.quillomar.game", build::kAppId};
}

int Program::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AppIdentity::Set(Identity());
  LaunchOptions options;
  std::string error;
  if (!LaunchOptions::Parse(args, options, error)) {
    err << "quillomar: " << error << "\nTry 'quillomar --help'.\n";
    return 2;
  }
  if (options.help) {
    out << LaunchOptions::HelpText();
    return 0;
  }
  if (options.version) {
    out << "quillomar " << build::kVersion << '\n';
    return 0;
  }
  return Play(options, err);
}

int Program::Play(const LaunchOptions& options, std::ostream& err) {
  std::string error;
  std::vector<ReplayAction> actions;
  if (!options.replay.empty() && !ReplayRunner::Load(options.replay, actions, error)) {
    err << "quillomar: bad replay file: " << error << '\n';
    return 2;
  }
  OpenLog(options.verbose);
  struct CloseLog {
    ~CloseLog() { Log::CloseFile(); }
  } closeLog;
  Settings settings;
  const std::string dataDir = LoadSettings(options, settings);
  // One copy per data folder: two would each overwrite the other's game.
  InstanceLock lock(dataDir);
  if (lock.state() == InstanceLock::State::OtherCopy) return SecondCopy(lock, dataDir, options.offscreen, err);
  if (lock.state() == InstanceLock::State::Unlockable)
    Log::Warning("single copy: " + lock.error() + "; a second copy on this data folder is not kept out");
  if (!GameData::Load(error)) return Fail(error, err);
  const PreferenceStore store(dataDir);
  // Before the scene: the charge hub reads the server settings when it is made.
  SandboxLauncher sandbox;
  if (options.sandbox && !StartSandbox(sandbox, settings, error)) return Fail(error, err);
  const std::unique_ptr<Engine> engine = MakeEngine(options, settings, error);
  if (!engine) return Fail(error, err);
  return RunGame(options, actions, *engine, lock, sandbox, err);
}

}  // namespace qm

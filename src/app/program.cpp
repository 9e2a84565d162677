#include "app/program.h"

#include <chrono>
#include <iostream>
#include <random>

#include "app/game_session.h"
#include "app/launch_options.h"
#include "app/replay_runner.h"
#include "app/state_dump.h"
#include "build_info.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sdl/engine.h"

namespace qm {
namespace {

uint32_t SeedFromClock() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                   std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(now) ^ static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32) ^ std::random_device{}();
}

}  // namespace

int Program::Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args, std::cout, std::cerr);
}

int Program::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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

  Engine::Options engineOptions;
  engineOptions.offscreen = options.offscreen;
  engineOptions.fast = options.fast;
  engineOptions.width = options.width;
  engineOptions.height = options.height;
  std::unique_ptr<Engine> engine = Engine::Create(engineOptions, error);
  if (!engine) {
    err << "quillomar: " << error << '\n';
    return 1;
  }

  const uint32_t seed = options.seed ? *options.seed : SeedFromClock();
  Random::InitState(seed);
  Log::Info("random seed " + std::to_string(seed));
  GameSession& session = GameSession::Install(engine->scene(), options.guideStep);

  ReplayRunner replay(*engine);
  replay.Add(actions);
  int64_t afterReplay = 0;
  if (!options.replay.empty() && options.frames == 0) {
    // Registered after the runner: the frame that plays the last action is not one of them.
    engine->onInput.Add(&afterReplay, [&] {
      if (replay.Done() && afterReplay++ >= kFramesAfterReplay) engine->Quit();
    });
  }
  engine->Run(options.frames);

  int status = 0;
  if (!options.screenshot.empty() && !engine->LastFrame().SavePng(options.screenshot, error)) {
    err << "quillomar: cannot write the screenshot " << options.screenshot << ": " << error << '\n';
    status = 1;
  }
  if (!options.dumpState.empty() &&
      !StateDump::Write(options.dumpState, StateDump::Build(*engine, &session), error)) {
    err << "quillomar: " << error << '\n';
    status = 1;
  }
  return status;
}

}  // namespace qm

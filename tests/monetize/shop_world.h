#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/sandbox_launcher.h"
#include "app/scene_registry.h"
#include "app/service_polls.h"
#include "engine/services/house_ads.h"
#include "engine/services/settings.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "support/game_harness.h"
#include "support/sandbox_process.h"
#include "support/temp_folder.h"

namespace qm::test {

// The program's scenes offscreen on the menu, past the ads consent question, with the services
// the frame loop polls. Two worlds on one data folder, one after the other, are two starts.
class ShopWorld {
 public:
  static constexpr const char* kMenuShop = "MenuPanel/Shop";
  static constexpr const char* kDeposit = "DontDestroyOnLoad/DepositInfoUI";

  // An address nothing answers on: a build with a shop server, for tests that talk to none.
  static constexpr const char* kNoAnswerRoot = "http://127.0.0.1:9";
  using Configure = std::function<void(Settings&)>;
  static Configure WithServer() {
    return [](Settings& settings) { settings.Set(FunctionDefine::kServerRootKey, kNoAnswerRoot); };
  }
  // The settings --sandbox makes for the sandbox (the launcher's own); payCenter false: the
  // player's settings chose the game-server road.
  static Configure AtSandbox(const SandboxProcess& sandbox, bool payCenter) {
    return [&sandbox, payCenter](Settings& settings) {
      if (!payCenter) settings.Set(FunctionDefine::kIsPayCenterKey, false);
      const SandboxProcess::Keys& k = sandbox.GetKeys();
      SandboxLauncher::Configure(settings, sandbox.Root(), {k.appKey, k.appSecret, k.authKey, k.encryptKey});
    };
  }

  // configure empty: a build without a shop server.
  explicit ShopWorld(const std::string& dataDir = {}, const Configure& configure = WithServer()) {
    if (dataDir.empty()) ownData_ = std::make_unique<TempFolder>();
    GameHarness::Options options;
    options.scenes = true;
    options.dataDir = dataDir.empty() ? ownData_->path().string() : dataDir;
    options.configure = configure;
    harness_ = std::make_unique<GameHarness>(options);
    polls_ = std::make_unique<ServicePolls>(harness_->engine());
    harness_->StepFrames(4);
    const std::string decline = std::string(SceneRegistry::kKeptName) + "/Ads/" + HouseAds::kDeclinePath;
    if (Shown(decline)) harness_->Press(decline);
    harness_->StepFrames(30);
  }
  ~ShopWorld() {
    // The polls leave the engine's loop before the engine goes.
    polls_.reset();
    harness_.reset();
  }

  GameHarness& h() { return *harness_; }
  View& root() { return harness_->scene().Root(); }
  bool Shown(const std::string& path) {
    const View* v = root().Find(path);
    return v && v->ActiveInHierarchy();
  }
  // Opens the menu's shop and presses the pack `index`.
  void BuyFromMenu(int index) {
    harness_->Press("MenuPanel/Card/Shop");
    harness_->Press(std::string(kMenuShop) + "/Card/Content/Pack" + std::to_string(index));
  }
  // Frames (with a little real time each, for the servers and the browser) until `done`;
  // false when it did not happen within `seconds` of real time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness_->StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void StepFrames(int64_t n) { harness_->StepFrames(n); }
  // Real time passing frame by frame.
  void StepRealSeconds(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    StepUntil([&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
  }

 private:
  std::unique_ptr<TempFolder> ownData_;
  std::unique_ptr<ServicePolls> polls_;
  std::unique_ptr<GameHarness> harness_;
};

}  // namespace qm::test

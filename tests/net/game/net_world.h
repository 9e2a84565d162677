#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/http_client.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "net/game/api_http_manager.h"
#include "net/paycenter/pay_center_http_manager.h"
#include "net/util/server_time_tool.h"
#include "payment/waitting_ui.h"
#include "support/game_harness.h"

namespace qm::test {

// The engine offscreen (the harness, without the game) with both dispatchers and the waiting
// overlay in its scene and the HTTP client polled in the frame's service phase. Requests go
// to real servers over loopback, so each frame also gives the network a moment of wall time.
class NetWorld {
 public:
  static constexpr int kMaxFrames = 60 * 120;

  NetWorld() : harness_(GameHarness::Bare()) {
    Log::Clear();
    // As the charge hub does at start-up: request timestamps come from this clock.
    ServerTimeTool::Set(static_cast<double>(std::time(nullptr)));
    harness_.engine().onPoll.Add(this, [] { HttpClient::Shared().Poll(); });
    View& services = scene().Root().AddChild("Services");
    waitting = &services.AddComponent<WaittingUI>();
    api = &services.AddComponent<ApiHttpManager>();
    payCenter = &services.AddComponent<PayCenterHttpManager>();
    screen = &scene().Root().AddChild("DepositInfoUI");
  }
  NetWorld(const NetWorld&) = delete;
  NetWorld& operator=(const NetWorld&) = delete;

  Scene& scene() { return harness_.scene(); }
  void Frame() { harness_.StepFrames(1); }
  void StepFrames(int n) { harness_.StepFrames(n); }

  // Frames until `done` holds, at most `maxFrames`; whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }

  WaittingUI* waitting = nullptr;
  ApiHttpManager* api = nullptr;
  PayCenterHttpManager* payCenter = nullptr;
  View* screen = nullptr;  // a screen to hang waits under

  // Log lines (of the last 200) that contain `text`.
  static int LogLinesWith(std::string_view text) {
    int n = 0;
    for (const std::string& line : Log::Recent()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  GameHarness harness_;
};

}  // namespace qm::test

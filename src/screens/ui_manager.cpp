#include "screens/ui_manager.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/ad_service.h"
#include "engine/services/device_info.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "monetize/tessaly_ads_instance.h"
#include "monetize/tessaly_native_instance.h"
#include "payment/credit_card_ui.h"
#include "payment/deposit_info_ui.h"
#include "payment/pay_web_view_canvas.h"
#include "screens/init_script.h"
#include "screens/key_board_listener.h"

namespace qm {
namespace {

// Ticks (100 ns) from 0001-01-01 to 1970-01-01.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;

// The seeds a --seed run reseeds with: the seed itself, then the draws of a generator seeded by it.
struct SeedSequence {
  uint32_t first = 0;
  bool firstTaken = false;
  std::mt19937 rest;

  uint32_t Next() {
    if (firstTaken) return rest();
    firstTaken = true;
    return first;
  }
};

// Built on first use and shared by SetSeedSequence and FreshSeed; it holds nothing until a seed is
// set.
std::optional<SeedSequence>& Sequence() {
  static std::optional<SeedSequence> sequence;
  return sequence;
}

// The first live T in tree order; a duplicate that already removed itself does not count.
template <typename T>
T* FindLive(const View& v) {
  // A view's own components are checked before its children, and each child's whole subtree before
  // the next child.
  for (const auto& c : v.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
  for (const auto& child : v.Children())
    if (T* t = FindLive<T>(*child)) return t;
  return nullptr;
}

int32_t ClockSeed() {
  std::random_device device;
  std::array<uint32_t, 4> uuid{};
  for (uint32_t& word : uuid) word = device();
  const auto hash = static_cast<int32_t>(uuid[0] ^ uuid[1] ^ uuid[2] ^ uuid[3]);
  const int64_t micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Only the clock's place within the current 100 ms reaches the seed, as 0 to 9999: at 0.123456 s
  // past a second, the remainder 234560 gives 2345. The epoch and the offset are whole seconds and
  // drop out.
  const int64_t ticks = (micros + int64_t{DeviceInfo::UtcOffsetSeconds()} * 1000000) * 10 + kTicksAtUnixEpoch;
  // |INT32_MIN| does not fit 32 bits: the sum is taken wide and wraps like the 32-bit sum.
  const int64_t sum = std::llabs(int64_t{hash}) + (ticks % 1000000) / 100;
  return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

}  // namespace

void UIManager::SetSeedSequence(std::optional<uint32_t> seed) {
  if (seed)
    Sequence().emplace(SeedSequence{*seed, false, std::mt19937(*seed)});
  else
    Sequence().reset();
}

int32_t UIManager::FreshSeed() {
  if (auto& sequence = Sequence()) return static_cast<int32_t>(sequence->Next());
  return ClockSeed();
}

void UIManager::UpdateRandomState(int32_t seed) {
  // FreshSeed may itself return -1, which is then used like any other seed.
  if (seed == -1) seed = FreshSeed();
  Random::InitState(static_cast<uint32_t>(seed));
}

void UIManager::Awake() {
  InitScript::InitAll();
  FindSceneObjects();
  selfInstance = this;
}

void UIManager::FindSceneObjects() {
  Scene* scene = Scene::Main();
  if (!scene) return;
  const View& root = scene->Root();
  nativeInstance = FindLive<TessalyNativeInstance>(root);
  adsInstance = FindLive<TessalyAdsInstance>(root);
  kbl = FindLive<KeyBoardListener>(root);
  canvas = scene;
}

void UIManager::Update() {
  resetRandomTim += Clock::DeltaTime();
  if (resetRandomTim >= kReseedSeconds) {
    resetRandomTim = 0;
    UpdateRandomState(-1);
  }
  // No wake for it: nothing draws while the loop sleeps, so the reseed waits for the next frame.
}

void UIManager::OnApplicationPause(bool paused) {
  if (paused) {
    Log::Info("to the background: the game and the preferences are kept");
    return;
  }
  if (Paying()) {
    Log::Info("back to the foreground on a payment screen: no app-open ad");
    return;
  }
  if (AdService* ads = AdService::Main()) ads->ShowAppOpen();
}

bool UIManager::Paying() {
  // A screen that exists but is hidden does not count as paying.
  const auto shown = [](const Component* screen) { return screen && screen->view().ActiveInHierarchy(); };
  return shown(DepositInfoUI::Instance) || shown(CreditCardUI::Instance) || shown(PayWebViewCanvas::Instance);
}

void UIManager::OnDestroy() {
  // A later manager's Awake may already have taken selfInstance, and its pointer must survive this
  // one's end.
  if (selfInstance == this) selfInstance = nullptr;
}

}  // namespace qm

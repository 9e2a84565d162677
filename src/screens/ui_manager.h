#pragma once

#include <cstdint>
#include <optional>

#include "engine/ui/component.h"

namespace qm {

class BasePanel;
class BkgPanel;
class GamePanel;
class KeyBoardListener;
class MenuPanel;
class PassPanel;
class PausePanel;
class RatePanel;
class RevivePanel;
class RewardPopup;
class Scene;
class SettingPanel;
class TessalyAdsInstance;
class TessalyNativeInstance;
class TopPanel;

// The screen manager of the running scene: the panels of the layout, the scene services found
// at start-up, one level of back navigation and the periodic reseed of the shared random
// generator. Made first in every scene; its creation runs the process's one-time start-up.
class UIManager : public Component {
 public:
  // Seconds between two reseeds of the shared random generator.
  static constexpr float kReseedSeconds = 5.0f;

  static inline UIManager* selfInstance = nullptr;

  Scene* canvas = nullptr;
  // Set by the layout; each stays null while the layout has no such panel.
  MenuPanel* menuPanel = nullptr;
  GamePanel* gamePanel = nullptr;
  PausePanel* pausePanel = nullptr;
  RevivePanel* revivePanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  PassPanel* passPanel = nullptr;
  RatePanel* ratePanel = nullptr;
  RewardPopup* rewardPopup = nullptr;
  BkgPanel* bkgPanel = nullptr;
  TopPanel* topPanel = nullptr;
  KeyBoardListener* kbl = nullptr;
  TessalyNativeInstance* nativeInstance = nullptr;
  // The ad settings record the board reads.
  TessalyAdsInstance* adsInstance = nullptr;
  BasePanel* prePanel = nullptr;
  float resetRandomTim = 0;

  // Reseeds the shared random generator; -1 asks for a fresh seed (see FreshSeed).
  static void UpdateRandomState(int32_t seed);
  // A fresh seed: from the clock and a random unique identifier; or, once the program has set a
  // sequence seed (--seed N), the next of the sequence N starts: N itself (so the start-up's
  // reseed keeps the game --seed N deals), then the draws of a generator seeded by N.
  // nullopt: the clock again.
  static void SetSeedSequence(std::optional<uint32_t> seed);
  static int32_t FreshSeed();

  void Awake() override;
  void Update() override;
  // Back to the foreground (the window restored after a minimise or a hide): an app-open ad,
  // unless the player is paying. Only a desktop's focus changes (another window in front, the
  // payment window, the system browser) show none.
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void FindSceneObjects();
  // A payment screen (deposit, card form, payment page) is up: no ad may cover it.
  static bool Paying();
};

}  // namespace qm

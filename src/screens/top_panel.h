#pragma once

#include <functional>
#include <vector>

#include "engine/core/life_token.h"
#include "screens/base_panel.h"

namespace qm {

class Animator;
class Button;
class View;

// The bar over every panel: the theme button, which steps through the background themes and
// spins its icon now and then until the player has used it once, and the random reward of a
// rewarded video. `themeParentAnim` slides the theme button in ("AnimState" 0) and out (1).
class TopPanel : public BasePanel {
 public:
  // A local calendar day.
  struct Date {
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
  };

  static constexpr float kFirstSpinWait = 5;
  static constexpr float kSpinSeconds = 1;
  static constexpr float kMinSpinWait = 30;
  static constexpr float kMaxSpinWait = 60;

  Animator* themeParentAnim = nullptr;
  View* themeIcon = nullptr;
  // The bar's buttons, and what makes them inert while it is up (the revive offer, the pop-ups):
  // the player answers that first.
  std::vector<Button*> buttons;
  std::vector<const View*> covers;
  float waiRotTim = -1;
  float rotTim = -1;
  // Today's local date; the system calendar unless a test puts in its own.
  std::function<Date()> today = &TopPanel::LocalToday;

  // From 22 December to 3 January, both included.
  static bool IsChristmasDays(Date date);
  static Date LocalToday();

  void SwitchThemeBtn(bool isShow);
  void OnTheme();
  void OnRandomReward();
  void completeMethod(bool s);

  void OnEnable() override;
  void Update() override;

 private:
  [[nodiscard]] bool Covered() const;
  void UpdateInteractable();

 private:
  // Lets a rewarded video that ends after this bar is gone find out.
  LifeToken life_;
};

}  // namespace qm

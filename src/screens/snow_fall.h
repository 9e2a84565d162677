#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/component.h"

namespace qm {

class View;

// Soft snow over its view: a few small white discs drifting down and sideways, stepped at a low
// rate so a snowy background costs little. Its own random sequence: the flakes never change the
// game's shared random draws.
class SnowFall : public Component {
 public:
  static constexpr int kFlakes = 46;
  static constexpr float kStepSeconds = 1.0f / 30;

  void Awake() override;
  void OnEnable() override;

 private:
  struct Flake {
    View* view = nullptr;
    // Shares of the area's width and height from its lower-left corner.
    float x = 0;
    float y = 0;
    float speed = 0;  // units per second, downward
    float sway = 0;   // units of sideways swing
    float phase = 0;
  };

  Routine Fall();
  void Step(float dt);
  void Place(Flake& flake) const;

  std::vector<Flake> flakes_;
  std::minstd_rand random_{20251224};
  float time_ = 0;
};

}  // namespace qm

#pragma once

#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class Button;
class Image;
class Label;

// Shows whether the Button of its view can be pressed by colour alone: opaque and greyed while it
// cannot, in its own colours while it can. A faded button would let what lies behind it run
// through its words.
class DisabledLook : public Component {
 public:
  Image* face = nullptr;
  Label* text = nullptr;
  Color faceOn;
  Color textOn;
  Color faceOff;
  Color textOff;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  Button* button_ = nullptr;
  int shown_ = -1;
};

}  // namespace qm

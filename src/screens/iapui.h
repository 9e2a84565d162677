#pragma once

#include <cstdint>

#include "engine/ui/component.h"

namespace qm {

class Label;

// A shop view (the menu's or the game screen's): its labels, which get their texts from the text
// table whenever the view is shown (a label the layout leaves out is skipped), and the controls of
// its packs and of its rewarded video, which go to the scene's shop controller (Purchaser).
class IAPUI : public Component {
 public:
  Label* titlePanel = nullptr;
  Label* removeads = nullptr;
  Label* desRemove = nullptr;
  Label* desUndo = nullptr;
  Label* desHint = nullptr;
  Label* video = nullptr;

  // A pack button: buys the catalogue pack `index`.
  void OnBuy(int32_t index);
  // The rewarded-video button.
  void OnRewardAd();

  void OnEnable() override;
};

}  // namespace qm

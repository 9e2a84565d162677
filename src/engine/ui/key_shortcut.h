#pragma once

#include <utility>
#include <vector>

#include "engine/ui/component.h"
#include "engine/ui/key.h"
#include "engine/ui/pad_button.h"

namespace qm {

// Keys and pad buttons that click the button on the same view whenever a pointer could click
// it (shown, interactable, not covered by a pop-up).
class KeyShortcut : public Component {
 public:
  KeyShortcut(std::vector<Key> withKeys, std::vector<PadButton> withPads)
      : keys(std::move(withKeys)), pads(std::move(withPads)) {}

  std::vector<Key> keys;
  std::vector<PadButton> pads;
};

}  // namespace qm

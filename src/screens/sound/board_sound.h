#pragma once

#include <string_view>

#include "board/sound_link.h"
#include "engine/ui/component.h"

namespace qm {

// The board's sound effects, played through AudioSystem (the board cannot see the screens).
// Sits on the board's own view, so it lives exactly as long as the board that calls it.
class BoardSound final : public Component, public SoundLink {
 public:
  BoardSound();

  void playEffect(std::string_view name) override;
  void PlayOneShotEffect(std::string_view name) override;
};

}  // namespace qm

#pragma once

#include <string_view>

#include "board/sound_link.h"

namespace qm {

// The board's sound effects, played through AudioSystem (the board cannot see the screens).
class BoardSound final : public SoundLink {
 public:
  void playEffect(std::string_view name) override;
  void PlayOneShotEffect(std::string_view name) override;
};

}  // namespace qm

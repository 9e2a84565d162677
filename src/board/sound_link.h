#pragma once

#include <string_view>

#include "engine/core/link_slot.h"

namespace qm {

// The sound effects the board plays, by effect name.
class SoundLink : public LinkSlot<SoundLink> {
 public:
  virtual ~SoundLink() = default;

  virtual void playEffect(std::string_view name) = 0;
  virtual void PlayOneShotEffect(std::string_view name) = 0;
};

}  // namespace qm

#pragma once

#include <cstdint>

#include "engine/core/link_slot.h"

namespace qm {

// The tunable values of the current ad settings record that the board reads, and the refresh
// of the tip-count labels.
class AdSettingsLink : public LinkSlot<AdSettingsLink> {
 public:
  // The record's defaults, used while no settings are linked.
  static constexpr int32_t kDefaultGameExtraLevel = 0;
  static constexpr int32_t kDefaultGameAdLevel = 99999;

  virtual ~AdSettingsLink() = default;

  // Widens the range of spawned levels.
  [[nodiscard]] virtual int32_t GameExtraLevel() const = 0;
  // Reaching this dot level asks the game screen for its deferred advertisement.
  [[nodiscard]] virtual int32_t GameAdLevel() const = 0;
  virtual void UpdateCount() = 0;
};

}  // namespace qm

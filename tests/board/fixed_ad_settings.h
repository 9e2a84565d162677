#pragma once

#include <cstdint>

#include "board/ad_settings_link.h"

namespace qm::test {

// An ad settings record with chosen values, counting the tip-label refreshes. Linked while it
// lives.
class FixedAdSettings : public AdSettingsLink {
 public:
  explicit FixedAdSettings(int32_t extra = kDefaultGameExtraLevel, int32_t adLevel = kDefaultGameAdLevel)
      : extra_(extra), adLevel_(adLevel) {
    Link(this);
  }
  FixedAdSettings(const FixedAdSettings&) = delete;
  FixedAdSettings& operator=(const FixedAdSettings&) = delete;
  int32_t GameExtraLevel() const override { return extra_; }
  int32_t GameAdLevel() const override { return adLevel_; }
  void UpdateCount() override { ++countUpdates; }

  int countUpdates = 0;

 private:
  int32_t extra_;
  int32_t adLevel_;
};

}  // namespace qm::test

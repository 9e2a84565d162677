#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/component.h"
#include "screens/glyph_sprite.h"

namespace qm {

class Image;
class Label;

// Announces a tip won through a rewarded video or the top bar's gift: which kind (the ad
// controller's last drawn reward) and how many.
class RewardPopup : public Component {
 public:
  Label* bodyText = nullptr;
  Label* title = nullptr;
  Image* tipImg = nullptr;
  GlyphSprite removeSpr;
  GlyphSprite lightSpr;
  GlyphSprite undoSpr;

  // `format` with every "{0}" replaced by `count` in plain decimal.
  static std::string FormatCount(std::string_view format, int32_t count);

  // The close control.
  void OnClose();

  void OnEnable() override;
};

}  // namespace qm

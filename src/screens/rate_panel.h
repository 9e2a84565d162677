#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "screens/glyph_sprite.h"
#include "screens/popup_controller.h"

namespace qm {

class Label;
class View;

// The rating pop-up: one to five stars, stored once under the preference "rated" (the star's
// index); five stars open the game's store page. Once rated it opens in its thank-you state
// and ignores the stars.
class RatePanel : public PopupController {
 public:
  static constexpr const char* kRated = "rated";
  static constexpr const char* kStorePage = "market://details?id=";
  static constexpr float kCloseDelay = 1;

  // The five stars, first star first.
  std::vector<View*> starBtn;
  GlyphSprite ratedSpr;
  View* laterBtn = nullptr;
  View* thanksContainer = nullptr;
  Label* title = nullptr;
  Label* des1 = nullptr;
  Label* des2 = nullptr;
  Label* later = nullptr;

  // The store page of this game.
  static std::string StorePage();

  // The star at `index` (0 for the first) was pressed.
  void Rate(int32_t index);
  // The later and close controls.
  void OnLater();

  void OnEnable() override;

 private:
  void MarkStars(int32_t count);
  Routine CloseRoutine();
};

}  // namespace qm

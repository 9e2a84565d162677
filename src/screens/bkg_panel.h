#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "screens/base_panel.h"
#include "screens/theme.h"

namespace qm {

class Image;
class View;

// The background behind every panel: paints the background images with the current theme's
// gradient, the accent images with its accent colour, and shows the snow on a snowy theme.
class BkgPanel : public BasePanel {
 public:
  // Seconds between two hidings of the notification badge.
  static constexpr float kCheckVideoSeconds = 10;

  // Every background image that follows the theme (drawn as the theme's gradient).
  std::vector<Image*> bkgImgs;
  int32_t themeCount = 0;
  // One theme per number; must hold themeCount themes.
  std::vector<Theme> themeSprite;
  // A notification badge; kept hidden.
  View* notiGo = nullptr;
  // Buttons and marks drawn in the theme's accent colour.
  std::vector<Image*> accentImgs;
  // Shown on the themes with snow.
  View* snow = nullptr;

  // Shows theme `index` everywhere; an index without a theme is logged and shows theme 0.
  void SelectTheme(int32_t index);

  void Start() override;

 private:
  Routine CheckVideoRoutine();
};

}  // namespace qm

#include "screens/bkg_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/view.h"

namespace qm {

void BkgPanel::Start() { StartRoutine(CheckVideoRoutine()); }

Routine BkgPanel::CheckVideoRoutine() {
  for (;;) {
    if (notiGo) notiGo->SetActive(false);
    // It keeps the badge hidden, as nothing shows it: no reason to wake an idle window.
    co_await WaitSecondsUnwoken(kCheckVideoSeconds);
  }
}

void BkgPanel::SelectTheme(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= themeSprite.size()) {
    // A record saved with a longer theme list than today's.
    Log::Error("background: no theme " + std::to_string(index) + " of " + std::to_string(themeSprite.size()) +
               "; showing theme 0");
    // Without themes the images keep their present colours.
    if (themeSprite.empty()) return;
    index = 0;
  }
  const Theme& theme = themeSprite[static_cast<size_t>(index)];
  for (Image* image : bkgImgs) {
    image->SetShape(Image::Shape::Gradient);
    image->SetColor(theme.top);
    image->SetBottomColor(theme.bottom);
  }
  for (Image* image : accentImgs) image->SetColor(theme.accent);
  if (snow) snow->SetActive(theme.snow);
}

}  // namespace qm

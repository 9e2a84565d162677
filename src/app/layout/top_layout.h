#pragma once

namespace qm {

class BkgPanel;
class TopPanel;
class View;

// Builds the top bar on `v` (a full-screen view that takes no presses itself, left hidden): the
// theme button "ThemeParent/Theme" in the top-left corner, which slides, with its spinning icon,
// and the random reward "Video/Reward" in the top-right corner. The theme button wears the
// accent colour of `bkg`'s themes.
TopPanel& BuildTopPanel(View& v, BkgPanel& bkg);

}  // namespace qm

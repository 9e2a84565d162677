#pragma once

namespace qm {

class BkgPanel;
class View;

// Builds the background on `v` (a full-screen view, left hidden): the gradient "Background",
// the "Snow" of snowy themes and the hidden badge "Noti"; the themes come from ThemeTable's
// file. Theme 0 shows until the menu restores the saved one.
BkgPanel& BuildBkgPanel(View& v);

}  // namespace qm

#pragma once

namespace qm {

class BkgPanel;
class PassPanel;
class View;

// Builds the result screen on `v` (a full-screen view, left hidden): the card "Card" with the
// praise "Card/Title", the score "Card/Score" and the best line "Card/Best"; the continue button
// "Continue" in `bkg`'s accent colour, and "Menu", "Setting" and the rating pop-up's "Rate".
PassPanel& BuildPassPanel(View& v, BkgPanel& bkg);

}  // namespace qm

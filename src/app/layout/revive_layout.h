#pragma once

namespace qm {

class BkgPanel;
class RevivePanel;
class View;

// Builds the revive offer on `v` (a full-screen view over the game screen, left hidden): the
// shade and the card "Card" with the countdown "Card/Count", the video button "Card/Video" and
// the close button "Card/Close".
RevivePanel& BuildRevivePanel(View& v, BkgPanel& bkg);

}  // namespace qm

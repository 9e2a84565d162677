#pragma once

namespace qm {

class BkgPanel;
class PausePanel;
class View;

// Builds the pause overlay on `v` (a full-screen view, left hidden): the shade and the card
// "Card" with the title "Card/Title", "Card/Resume", "Card/Restart", "Card/Menu",
// "Card/Setting" and the sound switch "Card/SoundOn" / "Card/SoundOff". The resume button
// wears `bkg`'s accent colour.
PausePanel& BuildPausePanel(View& v, BkgPanel& bkg);

}  // namespace qm

#pragma once

namespace qm {

class BkgPanel;
class SettingPanel;
class View;

// Builds the settings on `v` (a full-screen view, left hidden): the shade and the card "Card"
// with the close button "Card/Close", the sound switch "Card/SoundOn" / "Card/SoundOff", the
// language drop-down "Card/Lang" (with its LangController) and its apply button
// "Card/LangApply", and the rating "Card/Rate". The switch and the buttons wear `bkg`'s accent
// colour.
SettingPanel& BuildSettingPanel(View& v, BkgPanel& bkg);

}  // namespace qm

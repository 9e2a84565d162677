#pragma once

namespace qm {

class BkgPanel;
class MenuPanel;
class View;

// Builds the main menu on `v` (a full-screen view, left hidden): the logo, the start button
// "Start", the card with "Card/Setting", "Card/Shop" and the sound switch "Card/SoundOn" /
// "Card/SoundOff", the support mail "Mail", and the hidden shop view "Shop" ("Shop/Card/Close"
// hides it). The start button wears `bkg`'s accent colour.
MenuPanel& BuildMenuPanel(View& v, BkgPanel& bkg);

}  // namespace qm

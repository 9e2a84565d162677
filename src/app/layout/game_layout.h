#pragma once

namespace qm {

class Base;
class BkgPanel;
class GamePanel;
class View;

// Builds the game screen, left hidden, on two full-screen views: `board` (the board, drawn
// first; shown and hidden with the screen) and `v`, the screen over it: the score "Top/Score"
// (the tutorial text "Top/Guide" in its place while the tutorial runs), the best-score and
// play-time chips "Top/Best" and "Top/Time", the pause button "Top/Pause", the tip bar "Bottom"
// right under the board with the tips "Bottom/Light", "Bottom/Remove", "Bottom/Undo" (each pressed
// at "<tip>/Button", its count at "<tip>/Button/Count", which `base` keeps up to date) and the
// remove tip's "Bottom/Cancel", and the hidden
// shop view "Shop" ("Shop/Card/Close" closes it). The count badges wear `bkg`'s accent colour
// (without one, a fixed accent).
GamePanel& BuildGamePanel(View& board, View& v, BkgPanel* bkg, Base* base);

}  // namespace qm

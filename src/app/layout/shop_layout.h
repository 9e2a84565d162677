#pragma once

namespace qm {

class Button;
class View;

// Builds a shop view as the hidden child "Shop" of `parent` (a full-screen panel): the shade and
// the card "Shop/Card" with the title, the three tips each with its description, the packs for
// sale as a grid of buttons "Shop/Card/Content/Pack1" .. "Pack9" (one column per tip kind, icon,
// count and price), the rewarded-video button "Shop/Card/Video", and the close button
// "Shop/Card/Close", which the caller binds. The labels take their texts from the table each time
// the view is shown (IAPUI); the pack and video buttons go to the scene's shop controller.
View& BuildShopView(View& parent, Button*& close);

}  // namespace qm

#pragma once

namespace qm {

class RatePanel;
class View;

// Builds the rating pop-up on `v` (a full-screen view, left hidden): the shade and the card
// "Popup/Card" with the title, the description, the stars "Popup/Card/Stars/Star0" to "Star4",
// the later button "Popup/Card/Later", the thank-you "Popup/Card/Thanks" and the close button
// "Popup/Card/Close".
RatePanel& BuildRatePanel(View& v);

}  // namespace qm

#pragma once

namespace qm {

class RemoveAdsPopup;
class View;

// Builds the remove-advertisements pop-up on `v` (a full-screen view, left hidden): the shade and
// the card "Popup/Card" with its text "Popup/Card/Body" and the close button "Popup/Card/Close".
RemoveAdsPopup& BuildRemoveAdsPopup(View& v);

}  // namespace qm

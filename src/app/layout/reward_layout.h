#pragma once

namespace qm {

class RewardPopup;
class View;

// Builds the reward pop-up on `v` (a full-screen view, left hidden): the shade and the card
// "Card" with the title, the tip's picture "Card/Tip", the text "Card/Body" and the button
// "Card/Ok" that closes it.
RewardPopup& BuildRewardPopup(View& v);

}  // namespace qm

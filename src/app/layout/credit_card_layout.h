#pragma once

namespace qm {

class CreditCardUI;
class View;

// The card form: a card with the six labelled fields in a scroll view, a notice line under each,
// the CVC help picture, the Pay button and the close button. Also lets the deposit screen open it.
CreditCardUI& BuildCreditCardUI(View& v);

}  // namespace qm

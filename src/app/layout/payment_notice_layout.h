#pragma once

namespace qm {

class PaymentNotice;
class View;

// Lays out the payment notice on `v` (a full-screen view kept for the run): the shade and the
// card "Card" with "Card/Title", "Card/Message", the button "Card/OK" and the support mail
// button "Card/Contact" (each with its "Text"). Its texts come from the text table in the
// player's language. It starts hidden.
PaymentNotice& BuildPaymentNotice(View& v);

}  // namespace qm

#pragma once

namespace qm {

class DepositInfoUI;
class View;

// Lays out the deposit screen on `v` (a full-screen view kept for the run) and puts the screen on
// it: the shade, the card "No_Main" with the price "No_Main/Info/Amount/Value", the channel
// buttons "No_Main/Info/Channels/OnPaypal" and ".../OnCredit" (renamed "paypal" and
// "credit_card" once the screen wakes), the close button "No_Main/OnClose" and the support mail
// button "No_Main/Contact/Button". The screen starts hidden.
DepositInfoUI& BuildDepositInfoUI(View& v);

}  // namespace qm

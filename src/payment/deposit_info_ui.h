#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/life_token.h"
#include "engine/core/single_instance_base.h"
#include "engine/ui/component.h"
#include "net/game/commodity.h"
#include "net/game/deposit_charge_data.h"
#include "net/game/messages/charge_create_response.h"

namespace qm {

class Button;
class Label;
class QueryOrderResponse;
class Response;

// The deposit screen: shows the price of the pack being bought and offers PayPal and credit
// card. PayPal is charged from here, through the payment center or the game server as the charge
// hub's switch says; the card hands the pack to the card form.
class DepositInfoUI : public SingleInstanceBase<DepositInfoUI, Component> {
 public:
  static constexpr const char* channel_key_paypal = "paypal";
  static constexpr const char* channel_key_credit_card = "credit_card";
  static constexpr const char* kWaitName = "DepositInfoUI";
  static constexpr const char* kFailedNotice = "<color=#00FFDFFF>Failed</color>";
  static constexpr const char* kStepWebview = "webview";
  static constexpr const char* kStepComplete = "complete";

  // The screens this one opens that live above it: the card form for a pack, and the support mail
  // (a mailto link with this installation's details, opened by the system). The app links them
  // when it builds the scene.
  static inline std::function<void(const Commodity&)> openCardForm;
  static inline std::function<bool()> sendSupportMail;

  ~DepositInfoUI() override;

  Label* text_amount = nullptr;
  Button* OnPaypal = nullptr;
  Button* OnCredit = nullptr;
  Button* closeBtn = nullptr;
  Button* contactUsBtn = nullptr;
  Commodity commodity;
  // The last successful game-server charge create.
  static inline std::optional<ChargeCreateResponse> chargeCreateResponse;

  // The charge of one PayPal attempt for this pack.
  static DepositChargeData PaypalChargeData(const Commodity& commodity);
  // "$" and the amount as the cash formatter writes it.
  static std::string AmountText(double amount);

  void Show(const Commodity& commodity);
  void UpdateUI();
  void OnRefreshUI() { UpdateUI(); }
  void OnCharge(std::string_view channelKey);
  void ClosePanel();
  void CloseUI() { ClosePanel(); }
  void OnCloseBtn() { ClosePanel(); }
  void OnContactUsBtn() { SendServiceEmail(); }
  // The support mail, with this installation's details.
  void SendServiceEmail();

  void LaunchPaypalCharge_PayC(const DepositChargeData& data);
  void ConfirmCommitPaypalCharge_PayC(const std::string& order_no);
  void ConfirmResultPaypalCharge_PayC(const QueryOrderResponse& response);
  void OnPaypalCharge_BS(const DepositChargeData& data);

  void OnEnable() override;

 protected:
  void _Awake() override;

 private:
  static void FailedNotice();
  void OnLaunchPaypal_PayC(const DepositChargeData& data, const Commodity& paying, const std::string& text);
  void OnChargeCreate_BS(const Commodity& paying, const Response& response);
  // The order query and its result for the pack `paying` (the pack of the attempt, which a later
  // Show does not change).
  void ConfirmCommit_PayC(const std::string& order_no, const Commodity& paying);
  void ConfirmResult_PayC(const std::string& order_no, const QueryOrderResponse& response, const Commodity& paying);

  // Answers that arrive after this screen went are dropped.
  LifeToken life_;
};

}  // namespace qm

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/life_token.h"
#include "engine/core/single_instance_base.h"
#include "engine/core/tween.h"
#include "engine/ui/component.h"
#include "net/game/commodity.h"
#include "net/game/deposit_charge_data.h"
#include "net/paycenter/launch_credit_card_response.h"
#include "payment/notice_input_field.h"
#include "payment/order_journal.h"

namespace qm {

class Button;
class Label;
class QueryOrderResponse;
class ScrollView;

// The card form: card number, expiry, CVC, the holder's names and e-mail, checked every frame;
// confirming launches a card charge at the payment center, which may end at once, lead to the
// payment web page or to the system browser (the order is queried when the app comes back).
// The card data lives only in the fields and the request: the fields are emptied whenever the
// form opens or hides.
class CreditCardUI : public SingleInstanceBase<CreditCardUI, Component> {
 public:
  static constexpr const char* kWaitName = "CreditCardUI";
  static constexpr const char* kDepositInfoUI = "DepositInfoUI";
  // Where the payment center sends its notices about card orders.
  static constexpr const char* kCallbackUrl = "https://quillomar.invalid/payment/card/callback";
  static constexpr int kFieldCount = 6;
  static constexpr int kCardNumberLimit = 24;
  static constexpr int kDateLimit = 7;
  static constexpr int kCVCLimit = 4;
  static constexpr int kNameLimit = 40;
  static constexpr int kEmailLimit = 64;
  static constexpr float kFloatCVCIn = 0.3f;
  static constexpr float kFloatCVCHold = 2.0f;
  static constexpr float kFloatCVCOut = 0.2f;

  ~CreditCardUI() override;

  std::unique_ptr<NoticeInputField> if_cardnumber;
  std::unique_ptr<NoticeInputField> if_carddate;
  std::unique_ptr<NoticeInputField> if_cardcvc;
  std::unique_ptr<NoticeInputField> if_firstname;
  std::unique_ptr<NoticeInputField> if_lastname;
  std::unique_ptr<NoticeInputField> if_email;
  ScrollView* scrollRect = nullptr;
  Label* text_amount = nullptr;  // "No_Main/Amount": the amount and the pack being paid for
  Button* btn_confirm = nullptr;
  Button* closeBtn = nullptr;
  View* gob_ClickCVC = nullptr;
  View* tf_floatCVC = nullptr;
  static inline bool IsBrowserMode = false;
  int32_t checkCount = 0;
  std::string backShowUI;
  static inline Commodity commodity;
  std::optional<LaunchCreditCardResponse> launchCreditCardPayResponse;

  void Show(const Commodity& commodity);
  void ClosePanel();
  void OnCloseBtn() { ClosePanel(); }
  // Closes without going back to the deposit screen.
  void CloseUI();
  void OnConfirm();
  void ShowFloatCVC();
  void HideFloatCVC();

  // "Pay $5 for 20 Remove Tips" in the player's language.
  static std::string AmountText(const Commodity& commodity);
  // One whole sentence per pack, so each language puts the price and the count where it reads well.
  static constexpr const char* kTotalKeyPrefix = "PayForm_total_";

  // The launch parameters "year" and "month" of an expiry text.
  static std::string ExpiryMonth(const std::string& expiry);
  static std::string ExpiryYear(const std::string& expiry);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool hasFocus) override;

 protected:
  void _Awake() override;

 private:
  void OnRefreshUI();
  void WipeFields();
  // The six fields in form order (a null one when _Awake has not run).
  [[nodiscard]] std::array<NoticeInputField*, 6> Fields() const;
  void OnConfirm_PayC();
  void LaunchCharge_PayC(const DepositChargeData& data);
  void OnLaunchResult(const DepositChargeData& data, const std::string& text);
  void OnSelectChargeStep_PayC(const DepositChargeData& data);
  void ConfirmCommit_PayC(const std::string& order_no);
  void ConfirmResult_PayC(const std::string& order_no, const QueryOrderResponse& response);
  // The journal's answer about an order; the one the browser is paying ends the browser wait.
  void OnOrderSettled(const std::string& order, OrderJournal::Outcome outcome);
  void HideFloatCVCNow();
  void ScaleFloatCVC(float from, float to, float seconds, Ease ease, std::function<void()> done);

  LifeToken life_;
};

}  // namespace qm

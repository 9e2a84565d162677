/*
 * Carries one pack from the opened form to a settled card order. Show stores the pack and
 * activates the view, Update decides each frame whether Pay can be pressed, and a press builds the
 * order data, journals it and posts the launch. The launch reply is kept as a member, and its step
 * picks the route: a web page, the system browser or a direct query. A query ends in
 * ConfirmResult_PayC, while a browser order ends in OnOrderSettled when the journal reports on it.
 * The pack and the browser flag are static, so every part of the flow reads the latest values.
 */
#include "payment/credit_card_ui.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/core/tween_runner.h"
#include "engine/services/open_url.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tab_order.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "net/paycenter/launch_credit_card_request.h"
#include "net/paycenter/pay_center_http_manager.h"
#include "net/paycenter/query_order_request.h"
#include "net/paycenter/query_order_response.h"
#include "net/paycenter/query_order_state.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "payment/deposit_info_ui.h"
#include "payment/order_answer.h"
#include "payment/order_journal.h"
#include "payment/pay_web_view_canvas.h"
#include "payment/payment_notice.h"

namespace qm {
namespace {

constexpr std::string_view kFailedNotice = "<color=#00FFDFFF>Failed</color>";

void Notify() { HelperFuncs::ShowNotification(kFailedNotice); }

// The failure is reported for the static pack, which is the one shown last, with status 0 and an
// empty message. Without a charge hub nothing is reported.
void ChargeFailed() {
  if (FunctionDefine::Instance) FunctionDefine::Instance->OnChargeFailed(CreditCardUI::commodity, 0, {}, false);
}

// A null parent, a missing path and a view without a Button all end in the same error line and a
// null result, so callers test the pointer before use.
Button* ButtonAt(View* under, std::string_view path) {
  View* v = under ? under->Find(path) : nullptr;
  Button* b = v ? v->GetComponent<Button>() : nullptr;
  if (!b) DebugLog::LogError("CreditCardUI: no button at " + std::string(path));
  return b;
}

// The floating CVC picture unfolds along y.
void SetScaleY(View& v, float y) {
  // Only y changes; x and z keep whatever scale the layout gave them.
  const Vec3 s = v.LocalScale();
  v.SetLocalScale({s.x, y, s.z});
}

}  // namespace

// The subscription made in _Awake captures this, and the journal's list is static, so it has to go
// before the form does.
CreditCardUI::~CreditCardUI() { OrderJournal::onSettled.RemoveOwner(this); }

// The order matters here: the field loop runs first because the help button, the floating picture
// and the tab order are all reached through the fields' objects.
void CreditCardUI::_Awake() {
  OrderJournal::onSettled.Add(
      this, [this](const std::string& order, OrderJournal::Outcome outcome) { OnOrderSettled(order, outcome); });
  View* scroll = view().Find("No_Main/ScrollView");
  scrollRect = scroll ? scroll->GetComponent<ScrollView>() : nullptr;
  // Fields are looked up under the scroll view's content, or under the scroll object itself when
  // there is no content. With neither, each field is created as a child of the root by the loop
  // below.
  View* content = scrollRect && scrollRect->content ? scrollRect->content : scroll;
  struct Spec {
    std::unique_ptr<NoticeInputField>* field;
    const char* name;
    const char* title;
    NIFType mode;
    int limit;
  };
  const Spec specs[] = {
      {&if_cardnumber, "InputField_Number", "Card Number", NIFType::CardNumber, kCardNumberLimit},
      {&if_carddate, "InputField_Date", "Valid Thru", NIFType::CreditDate, kDateLimit},
      {&if_cardcvc, "InputField_CVC", "CVC", NIFType::CVC, kCVCLimit},
      {&if_firstname, "InputField_First", "First Name", NIFType::EnName, kNameLimit},
      {&if_lastname, "InputField_Last", "Last Name", NIFType::EnName, kNameLimit},
      {&if_email, "InputField_Email", "Email", NIFType::Email, kEmailLimit},
  };
  for (const Spec& spec : specs) {
    View* object = content ? content->Find(spec.name) : nullptr;
    if (!object) {
      DebugLog::LogError(std::string("CreditCardUI: no field ") + spec.name);
      // An empty child stands in for a missing field, so all six pointers are set after this loop
      // and the later code can use them without a test.
      object = &view().AddChild(spec.name);
    }
    *spec.field = std::make_unique<NoticeInputField>(*object, spec.title, spec.mode);
    (*spec.field)->InputClearNotice = false;
    // A limit that is already set wins; the table's number is used only where the field reports 0.
    if ((*spec.field)->LimitLength() == 0) (*spec.field)->SetLimitLength(spec.limit);
  }
  if (View* amount = view().Find("No_Main/Amount")) text_amount = amount->GetComponent<Label>();
  btn_confirm = ButtonAt(&view(), "No_Main/OnConfirm");
  if (btn_confirm) btn_confirm->onClick.Add(this, &CreditCardUI::OnConfirm);
  Button* help = ButtonAt(if_cardcvc->gameObject, "Title/HelpBtn");
  if (help) help->onClick.Add(this, &CreditCardUI::ShowFloatCVC);
  gob_ClickCVC = view().Find("ClickCVC");
  if (Button* catcher = gob_ClickCVC ? gob_ClickCVC->GetComponent<Button>() : nullptr)
    catcher->onClick.Add(this, &CreditCardUI::HideFloatCVC);
  tf_floatCVC = if_cardcvc->gameObject->Find("FloatCVC");
  if (gob_ClickCVC) gob_ClickCVC->SetActive(false);
  if (tf_floatCVC) tf_floatCVC->SetActive(false);
  closeBtn = ButtonAt(&view(), "No_Main/_OnClose_");
  if (closeBtn) closeBtn->onClick.Add(this, &CreditCardUI::OnCloseBtn);
  // Tab follows the form as it is filled in: the card, the CVC's help after the CVC, the holder,
  // Pay, and the close button last.
  View* order[] = {if_cardnumber->gameObject,
                   if_carddate->gameObject,
                   if_cardcvc->gameObject,
                   help ? &help->view() : nullptr,
                   if_firstname->gameObject,
                   if_lastname->gameObject,
                   if_email->gameObject,
                   btn_confirm ? &btn_confirm->view() : nullptr,
                   closeBtn ? &closeBtn->view() : nullptr};
  // The number advances only when a control receives a TabOrder, so missing controls leave no gap.
  // With all present the first name gets 4; without the help button it gets 3. A control that
  // already has a TabOrder keeps it.
  int place = 0;
  for (View* control : order)
    if (control && !control->GetComponent<TabOrder>()) control->AddComponent<TabOrder>(place++);
  view().SetActive(false);
}

// The pack is stored before the view is activated, because activation runs OnEnable, which writes
// the amount from it. Clearing the browser flag makes OnOrderSettled ignore an order left from an
// earlier browser trip, so its answer cannot close the newly opened form.
void CreditCardUI::Show(const Commodity& _commodity) {
  if (!FunctionDefine::HasShopServer()) {
    PaymentNotice::Tell(PaymentNotice::Kind::NoServer);
    return;
  }
  IsBrowserMode = false;
  commodity = _commodity;
  backShowUI = kDepositInfoUI;
  view().SetActive(true);
}

void CreditCardUI::OnEnable() { OnRefreshUI(); }

void CreditCardUI::OnDisable() {
  // When the whole view goes, its children (the fields among them) are gone already.
  if (view().ChildCount() == 0) return;
  // Hiding by any route passes here, so card data does not stay in the fields and a running
  // picture animation is stopped.
  WipeFields();
  HideFloatCVCNow();
}

// Runs at each enable and wipes again, so the form starts empty whatever the fields held before.
void CreditCardUI::OnRefreshUI() {
  WipeFields();
  for (NoticeInputField* field : Fields())
    if (field) field->ShowTitle();
  if (btn_confirm) btn_confirm->view().SetActive(true);
  if (text_amount) text_amount->SetText(AmountText(commodity));
  // It opens at the top, ready for the card number.
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  if (if_cardnumber && if_cardnumber->inputField) if_cardnumber->inputField->ActivateInputField();
}

// Builds the sentence by putting the price in {0} and the item count in {1}. "Pay {0} for {1}
// Remove Tips" with $5 and a stored count of 20.0 gives "Pay $5 for 20 Remove Tips".
std::string CreditCardUI::AmountText(const Commodity& c) {
  const auto fill = [](std::string text, std::string_view mark, const std::string& value) {
    // Only the first occurrence of a mark is replaced, and a text without the mark comes back
    // unchanged, so a translation may leave one out.
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
  };
  // The count is kept under the key "2" and cut to a whole number. When the pack has no such
  // entry, {1} is replaced by nothing.
  const auto count = c.extra_items.find("2");
  const std::string tips =
      count == c.extra_items.end() ? std::string() : std::to_string(static_cast<int64_t>(count->second));
  const std::string key = kTotalKeyPrefix + c.productId;
  const std::string total = PaymentNotice::Localized(key);
  // A pack without its sentence shows its price, never the key.
  if (c.productId.empty() || total == key) return DepositInfoUI::AmountText(c.amount);
  return fill(fill(total, "{0}", DepositInfoUI::AmountText(c.amount)), "{1}", tips);
}

std::array<NoticeInputField*, 6> CreditCardUI::Fields() const {
  return {if_cardnumber.get(), if_carddate.get(), if_cardcvc.get(),
          if_firstname.get(),  if_lastname.get(), if_email.get()};
}

void CreditCardUI::WipeFields() {
  for (NoticeInputField* field : Fields())
    if (field) field->Wipe();
}

// backShowUI is only tested for being empty; the name in it is not looked up. When it is set, the
// deposit screen reopens with the same pack after this form has been hidden and wiped.
void CreditCardUI::ClosePanel() {
  view().SetActive(false);
  if (!backShowUI.empty() && DepositInfoUI::Instance) DepositInfoUI::Instance->Show(commodity);
}

// The clearing has to come first, since ClosePanel reads backShowUI to decide whether to go back.
void CreditCardUI::CloseUI() {
  backShowUI.clear();
  ClosePanel();
}

// Counts the valid fields from zero on every frame. An empty field shows no notice but is not
// counted either, so an untouched form looks free of errors while five valid fields and one empty
// one give 5, not 6, and Pay stays disabled.
void CreditCardUI::Update() {
  checkCount = 0;
  struct Check {
    NoticeInputField* field;
    bool (NoticeInputField::*check)(bool);
  };
  const Check checks[] = {
      {if_cardnumber.get(), &NoticeInputField::CheckCardNumber},
      {if_carddate.get(), &NoticeInputField::CheckDateLen7},
      {if_cardcvc.get(), &NoticeInputField::CheckCVC},
      {if_firstname.get(), &NoticeInputField::CheckFirstName},
      {if_lastname.get(), &NoticeInputField::CheckLastName},
      {if_email.get(), &NoticeInputField::CheckEmail},
  };
  for (const Check& c : checks) {
    if (!c.field) continue;
    if (c.field->Value().empty())
      c.field->ClearNotice();
    else if ((c.field->*c.check)(true))
      ++checkCount;
  }
  // The layout gives the button its greyed look while it cannot be pressed.
  if (btn_confirm && btn_confirm->interactable != (checkCount == kFieldCount)) {
    // Reached only when the state flips, so the view is not invalidated on every frame.
    btn_confirm->interactable = checkCount == kFieldCount;
    View::Invalidate();
  }
}

void CreditCardUI::OnConfirm() { OnConfirm_PayC(); }

// Each press generates a new order id, built from the user id or from 0 when there is no hub. The
// data is then passed by value into the reply callback, so it still describes this press when the
// answer arrives.
void CreditCardUI::OnConfirm_PayC() {
  DepositChargeData data;
  data.name = "credit_card";
  data.app_order_id = HelperFuncs::GenerateOrderId(FunctionDefine::Instance ? FunctionDefine::Instance->userId : 0);
  data.amount = commodity.amount;
  data.call_back_url = kCallbackUrl;
  data.currency = "USD";
  data.charge_id = commodity.id;
  LaunchCharge_PayC(data);
}

// "07/2027" gives "07". Without a slash, find returns npos and substr returns the whole text.
std::string CreditCardUI::ExpiryMonth(const std::string& expiry) { return expiry.substr(0, expiry.find('/')); }

// The length test is made on the whole expiry, not on the year. "07/27" has five characters, so
// "27" becomes "2027"; "07/2027" has seven and its year is passed on as it stands.
std::string CreditCardUI::ExpiryYear(const std::string& expiry) {
  const size_t slash = expiry.find('/');
  const std::string year = slash == std::string::npos ? std::string() : expiry.substr(slash + 1);
  return expiry.size() == 5 ? "20" + year : year;
}

void CreditCardUI::LaunchCharge_PayC(const DepositChargeData& data) {
  // The reply can arrive after the form is destroyed, so the callback holds a watcher and checks
  // it before touching this.
  auto request = std::make_unique<LaunchCreditCardRequest>([this, life = life_.Watch(), data](const std::string& text) {
    if (life.Alive()) OnLaunchResult(data, text);
  });
  request->AddParam("app_order_id", data.app_order_id);
  request->AddParam("amount", data.amount);
  request->AddParam("callback_url", data.call_back_url);
  request->AddParam("currency", data.currency);
  request->AddParam("country", "US");
  request->AddParam("card_number", if_cardnumber->ToCardNumber());
  request->AddParam("cvc", if_cardcvc->Value());
  const std::string& expiry = if_carddate->Value();
  request->AddParam("year", ExpiryYear(expiry));
  request->AddParam("month", ExpiryMonth(expiry));
  request->AddParam("first_name", if_firstname->Value());
  request->AddParam("last_name", if_lastname->Value());
  request->AddParam("email", if_email->Value());
  request->AddParam("white_list", "");
  request->SetWaitName(kWaitName);
  request->waitParent = &view();
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitLaunchKey);
  request->OnUnreachable = [] { PaymentNotice::Tell(PaymentNotice::Kind::Unreachable); };
  // This test must stay ahead of OpenLaunch. Otherwise a second press during a running launch
  // would leave a journal entry for an order that was not sent.
  if (!PayCenterHttpManager::WouldSend(*request)) {
    DebugLog::Log("OnConfirm_PayC: a launch is already under way; this press is dropped");
    return;
  }
  // The launch itself may charge the card: journaled before it goes, so that a payment it
  // makes is never lost, whatever happens to the answer.
  OrderJournal::OpenLaunch(data.app_order_id, "credit_card", commodity);
  PayCenterRequest::Post(std::move(request));
}

void CreditCardUI::OnLaunchResult(const DepositChargeData& data, const std::string& text) {
  // Kept as a member because the reply is needed long after this call: the focus handler and
  // OnOrderSettled compare or query its order number once the player returns from the browser.
  launchCreditCardPayResponse = PayCenterResponse::ToObject<LaunchCreditCardResponse>(text);
  const LaunchCreditCardResponse& response = *launchCreditCardPayResponse;
  // Ties the payment center's order number to our own order id. It comes before the failure test,
  // so a failed reply is recorded too.
  OrderJournal::Launched(data.app_order_id, response.data.order_no);
  if (response.IsFailed()) {
    DebugLog::Log(std::string(DebugLog::DepositError) + "OnConfirm_PayC: status=" + std::to_string(response.Status()) +
                  " " + response.ErrorString() + std::string(DebugLog::End));
    // A failed launch may still have created an order, so the query decides the result. If the
    // reply carried no order number, ConfirmCommit_PayC ends with the failure notice.
    ConfirmCommit_PayC(response.data.order_no);
    return;
  }
  OnSelectChargeStep_PayC(data);
}

// Needs launchCreditCardPayResponse to be set, which OnLaunchResult does just before calling. Each
// step name selects one route, and an unknown one is logged and shown as a failure.
void CreditCardUI::OnSelectChargeStep_PayC(const DepositChargeData& data) {
  const LaunchCreditCardResponse::Data& d = launchCreditCardPayResponse->data;
  if (d.step == "wait_form") {
    // This is the one step that removes the order from the journal, so it is not asked about
    // later.
    OrderJournal::Forget(d.order_no);
    Notify();
    PaymentNotice::Tell(PaymentNotice::Kind::WaitForm);
    ChargeFailed();
  } else if (d.step == "webview") {
    // No value means the scripts could not be obtained, and the charge is reported as failed. The
    // journal entry is not removed on this path.
    std::optional<std::vector<JavaScript>> scripts = d.HelperToJavaScript();
    if (!scripts) {
      // The page scripts of this order cannot be trusted: no page.
      Notify();
      PaymentNotice::Tell(PaymentNotice::Kind::Failed);
      ChargeFailed();
      return;
    }
    PayWebViewParams params;
    params.order_no = d.order_no;
    params.order_id = data.app_order_id;
    params.url = d.url;
    params.charge_id = data.charge_id;
    params.sub_string = d.monitor.sub_string;
    // Still Base64, as the payment center sends them: the page decodes them.
    params.javascripts = std::move(*scripts);
    params.deposite_type = "credit_card";
    params.currency = data.currency;
    if (PayWebViewCanvas::Instance) PayWebViewCanvas::Instance->Show(commodity, std::move(params));
  } else if (d.step == "complete") {
    // "complete" is not taken as proof of payment; the pack counts as granted only after the order
    // query has been settled.
    ConfirmCommit_PayC(d.order_no);
  } else if (d.step == "browser") {
    // Set before the browser opens, because both the focus handler and OnOrderSettled do nothing
    // without it. The form stays open behind the browser.
    IsBrowserMode = true;
    if (OpenUrl* opener = OpenUrl::Main())
      opener->OpenExternal(d.url, false);
    else
      DebugLog::LogError("CreditCardUI: no way to open the browser");
  } else {
    DebugLog::LogError("OnSelectChargeStep_PayC: unknown step \"" + d.step + "\"");
    PaymentNotice::Tell(PaymentNotice::Kind::Failed);
  }
}

void CreditCardUI::OnApplicationFocus(bool hasFocus) {
  // The journal asks about the browser's order on every return until it is final; the form
  // hears its answer (OnOrderSettled).
  if (!hasFocus || !IsBrowserMode || !launchCreditCardPayResponse) return;
  // Without a journal nothing else would ask about the order, so the form queries it itself.
  if (!OrderJournal::Instance) ConfirmCommit_PayC(launchCreditCardPayResponse->data.order_no);
}

void CreditCardUI::OnOrderSettled(const std::string& order, OrderJournal::Outcome outcome) {
  // The journal reports on other orders as well, so only the number from the stored launch reply
  // is let through.
  if (!IsBrowserMode || !launchCreditCardPayResponse || launchCreditCardPayResponse->data.order_no != order) return;
  switch (outcome) {
    case OrderJournal::Outcome::Granted:
    case OrderJournal::Outcome::AlreadyGranted:
      IsBrowserMode = false;
      // Emptied so that closing after a successful payment does not bring the deposit screen back.
      backShowUI.clear();
      ClosePanel();
      return;
    case OrderJournal::Outcome::Pending:
    case OrderJournal::Outcome::Unreachable:
      // Still open: asked again at the next return.
      PaymentNotice::Tell(PaymentNotice::ForOutcome(outcome));
      return;
    default:
      // A final refusal ends the browser wait, so a repeated answer for this order is ignored. The
      // form stays open for another try.
      IsBrowserMode = false;
      Notify();
      PaymentNotice::Tell(PaymentNotice::ForOutcome(outcome));
      ChargeFailed();
  }
}

void CreditCardUI::ConfirmCommit_PayC(const std::string& order_no) {
  // An order without a number cannot be queried, as after a failed launch whose reply had none.
  if (order_no.empty()) {
    DebugLog::Log("ConfirmCommit_PayC order_no = null");
    Notify();
    PaymentNotice::Tell(PaymentNotice::Kind::Failed);
    return;
  }
  auto request =
      std::make_unique<QueryOrderRequest>(order_no, [this, life = life_.Watch(), order_no](const std::string& text) {
        if (!life.Alive()) return;
        const auto response = PayCenterResponse::ToObject<QueryOrderResponse>(text);
        // A query that itself failed says nothing about the order, so it returns before
        // OrderAnswer::Settle is reached.
        if (response.IsFailed()) {
          Notify();
          PaymentNotice::Tell(PaymentNotice::Kind::Failed);
          ChargeFailed();
          return;
        }
        ConfirmResult_PayC(order_no, response);
      });
  request->SetWaitName(kWaitName);
  request->waitParent = &view();
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitQueryKey);
  request->waitForTurn = true;
  // The order stays in the journal: it is asked about again at the next start or return.
  request->OnUnreachable = [] { PaymentNotice::Tell(PaymentNotice::Kind::Unreachable); };
  PayCenterRequest::Get(std::move(request));
}

void CreditCardUI::ConfirmResult_PayC(const std::string& order_no, const QueryOrderResponse& response) {
  const OrderAnswer answer = OrderAnswer::Settle(order_no, response);
  if (answer.Granted()) {
    backShowUI.clear();
    ClosePanel();
    return;
  }
  Notify();
  // The declined notice needs both an unpaid outcome and the PayFailed status. An unpaid order
  // with another status gets the general notice for its outcome.
  const bool declined = answer.outcome == OrderJournal::Outcome::Unpaid &&
                        answer.status == static_cast<int32_t>(QueryOrderState::PayFailed);
  PaymentNotice::Tell(declined ? PaymentNotice::Kind::Declined : PaymentNotice::ForOutcome(answer.outcome));
  ChargeFailed();
}

// Without a runner or a picture the end callback runs at once, so the caller's follow-up, such as
// hiding, still happens. The tween is bound to the picture's life, which is what lets StopAll find
// it.
void CreditCardUI::ScaleFloatCVC(float from, float to, float seconds, Ease ease, std::function<void()> done) {
  TweenRunner* tweens = TweenRunner::Main();
  View* picture = tf_floatCVC;
  if (!tweens || !picture) {
    if (done) done();
    return;
  }
  tweens->Value(picture->Life(), from, to, seconds, [picture](float y) { SetScaleY(*picture, y); })
      .SetEase(ease)
      .OnComplete(std::move(done));
}

void CreditCardUI::ShowFloatCVC() {
  if (!tf_floatCVC) return;
  if (gob_ClickCVC) gob_ClickCVC->SetActive(true);
  tf_floatCVC->SetActive(true);
  // A second tap may come while the picture is still moving. Stopping the old tweens keeps two of
  // them from writing the same scale, and the unfolding restarts from 0.
  TweenRunner::Main()->StopAll(tf_floatCVC->Life());
  SetScaleY(*tf_floatCVC, 0);
  // Unfolding takes 0.3 s, the hold 2.0 s and the folding 0.2 s, so an untouched picture is gone
  // after about 2.5 s. The second tween is created only when the first completes.
  ScaleFloatCVC(0, 1, kFloatCVCIn, Ease::OutBack, [this] {
    // The hold is a delayed tween of its own, so a tap stops it with the rest.
    TweenRunner::Main()
        ->Value(tf_floatCVC->Life(), 1, 0, kFloatCVCOut, [picture = tf_floatCVC](float y) { SetScaleY(*picture, y); })
        .SetDelay(kFloatCVCHold)
        .SetEase(Ease::InBack)
        .OnComplete([this] { HideFloatCVCNow(); });
  });
}

void CreditCardUI::HideFloatCVC() {
  if (!tf_floatCVC) return;
  TweenRunner::Main()->StopAll(tf_floatCVC->Life());
  ScaleFloatCVC(tf_floatCVC->LocalScale().y, 0, kFloatCVCOut, Ease::InBack, [this] { HideFloatCVCNow(); });
}

// The common end of both folds and of OnDisable, where there is no time for an animation. Calling
// it when the picture is already hidden changes nothing visible.
void CreditCardUI::HideFloatCVCNow() {
  if (TweenRunner* tweens = TweenRunner::Main(); tweens && tf_floatCVC) tweens->StopAll(tf_floatCVC->Life());
  if (tf_floatCVC) {
    SetScaleY(*tf_floatCVC, 1);
    tf_floatCVC->SetActive(false);
  }
  if (gob_ClickCVC) gob_ClickCVC->SetActive(false);
}

}  // namespace qm

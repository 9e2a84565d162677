/*
 * Lets the player choose how to pay for the pack that Show stored. OnCharge hands the card channel
 * to a hook and sends PayPal down one of two roads, picked by isPayCenter: a launch at the payment
 * center, or a charge-create request to the game server. Either road journals the order before a
 * payment page opens. The reply callbacks carry their own copy of the pack, because another Show
 * may replace the member while a request is under way. Payment center orders that need no page are
 * queried and settled in ConfirmResult_PayC.
 */
#include "payment/deposit_info_ui.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "net/game/messages/charge_create_request.h"
#include "net/paycenter/launch_paypal_request.h"
#include "net/paycenter/launch_paypal_response.h"
#include "net/paycenter/pay_center_http_manager.h"
#include "net/paycenter/query_order_request.h"
#include "net/paycenter/query_order_response.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "payment/order_answer.h"
#include "payment/order_journal.h"
#include "payment/pay_web_view_canvas.h"
#include "payment/payment_notice.h"

namespace qm {
namespace {

// Tells a missing view from a view of the wrong kind in the log, but returns null for both. A null
// root counts as a missing view.
template <typename T>
T* FindIn(const View* root, std::string_view path) {
  View* v = root ? root->Find(path) : nullptr;
  if (!v) {
    DebugLog::LogError("DepositInfoUI: the layout has no " + std::string(path));
    return nullptr;
  }
  T* component = v->GetComponent<T>();
  if (!component) DebugLog::LogError("DepositInfoUI: " + std::string(path) + " is not of the kind looked for");
  return component;
}

// The parameters are taken by value and moved on to the page. When there is no page, only an error
// line is left and the journal entry made earlier stays.
void OpenPage(const Commodity& commodity, PayWebViewParams params) {
  if (!PayWebViewCanvas::Instance) {
    DebugLog::LogError("DepositInfoUI: there is no payment web page to open");
    return;
  }
  PayWebViewCanvas::Instance->Show(commodity, std::move(params));
}

}  // namespace

DepositInfoUI::~DepositInfoUI() = default;

void DepositInfoUI::_Awake() {
  const View* info = view().Find("No_Main/Info");
  if (!info) DebugLog::LogError("DepositInfoUI: the layout has no No_Main/Info");
  text_amount = FindIn<Label>(info, "Amount/Value");
  OnPaypal = FindIn<Button>(info, "Channels/OnPaypal");
  if (OnPaypal) {
    // The lambda supplies the channel key that OnCharge branches on; the view is then given the
    // same key as its name.
    OnPaypal->onClick.Add(this, [this] { OnCharge(channel_key_paypal); });
    OnPaypal->view().SetName(channel_key_paypal);
  }
  OnCredit = FindIn<Button>(info, "Channels/OnCredit");
  if (OnCredit) {
    OnCredit->onClick.Add(this, [this] { OnCharge(channel_key_credit_card); });
    OnCredit->view().SetName(channel_key_credit_card);
  }
  closeBtn = FindIn<Button>(&view(), "No_Main/OnClose");
  if (closeBtn) {
    // Handlers already on the button are dropped first, so one press runs OnCloseBtn and nothing
    // else.
    closeBtn->onClick.Clear();
    closeBtn->onClick.Add(this, &DepositInfoUI::OnCloseBtn);
  }
  contactUsBtn = FindIn<Button>(&view(), "No_Main/Contact/Button");
  if (contactUsBtn) {
    contactUsBtn->onClick.Clear();
    contactUsBtn->onClick.Add(this, &DepositInfoUI::OnContactUsBtn);
  }
  view().SetActive(false);
}

// Every call generates a new order id, so it is called once per press and the result is passed
// along. The user id falls back to 0 when there is no hub.
DepositChargeData DepositInfoUI::PaypalChargeData(const Commodity& commodity) {
  DepositChargeData data;
  data.name = channel_key_paypal;
  data.app_order_id = HelperFuncs::GenerateOrderId(FunctionDefine::Instance ? FunctionDefine::Instance->userId : 0);
  data.amount = commodity.amount;
  data.call_back_url = "http://";
  data.currency = "USD";
  data.charge_id = commodity.id;
  return data;
}

std::string DepositInfoUI::AmountText(double amount) { return "$" + HelperFuncs::AutoDoubleCash(amount); }

void DepositInfoUI::Show(const Commodity& c) {
  // No server to pay at, whatever pressed the way here (a replay, a stale button): no screen.
  if (!FunctionDefine::HasShopServer()) {
    PaymentNotice::Tell(PaymentNotice::Kind::NoServer);
    return;
  }
  // Stored before the view is activated, since the enable that follows already draws the amount
  // from it.
  commodity = c;
  view().SetActive(true);
  // Also when it was open already (showing makes no enable then) and on the first show, whose
  // enable came with the creation.
  UpdateUI();
}

void DepositInfoUI::OnEnable() { UpdateUI(); }

void DepositInfoUI::UpdateUI() {
  if (text_amount) text_amount->SetText(AmountText(commodity.amount));
}

void DepositInfoUI::ClosePanel() { view().SetActive(false); }

void DepositInfoUI::OnCharge(std::string_view channelKey) {
  // Checked again at the press, because the server may have become unavailable since the screen
  // was opened.
  if (!FunctionDefine::HasShopServer()) {
    PaymentNotice::Tell(PaymentNotice::Kind::NoServer);
    return;
  }
  if (channelKey == channel_key_paypal) {
    const DepositChargeData data = PaypalChargeData(commodity);
    // Without a hub the game-server road is taken, the same as when isPayCenter is false.
    if (FunctionDefine::Instance && FunctionDefine::Instance->isPayCenter) {
      LaunchPaypalCharge_PayC(data);
    } else {
      OnPaypalCharge_BS(data);
    }
  } else if (channelKey == channel_key_credit_card) {
    if (openCardForm) {
      openCardForm(commodity);
    } else {
      DebugLog::LogError("DepositInfoUI: there is no card form to open");
    }
    // The screen closes after the card hook has run. CreditCardUI::ClosePanel can show it again
    // with the same pack.
    ClosePanel();
  }
}

void DepositInfoUI::FailedNotice() { HelperFuncs::ShowNotification(kFailedNotice); }

void DepositInfoUI::LaunchPaypalCharge_PayC(const DepositChargeData& data) {
  const LifeToken::Watcher life = life_.Watch();
  // The pack is copied into the callback as `paying`, so a reply is matched with what was being
  // bought at the press, even if the screen now shows another pack. The watcher guards against a
  // destroyed screen.
  auto request = std::make_unique<LaunchPaypalRequest>([this, life, data, paying = commodity](const std::string& text) {
    if (life.Alive()) OnLaunchPaypal_PayC(data, paying, text);
  });
  request->SetWaitName(kWaitName);
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitLaunchKey);
  request->OnUnreachable = [] { PaymentNotice::Tell(PaymentNotice::Kind::Unreachable); };
  request->AddParam("app_order_id", data.app_order_id);
  request->AddParam("amount", data.amount);
  request->AddParam("callback_url", data.call_back_url);
  request->AddParam("currency", data.currency);
  // Must come before the journal entry: a dropped press sends nothing and so must not leave an
  // order behind.
  if (!PayCenterHttpManager::WouldSend(*request)) {
    DebugLog::Log("LaunchPaypalCharge_PayC: a launch is already under way; this press is dropped");
    return;
  }
  // Journaled before it goes: whatever happens to the answer, the order is asked about later.
  OrderJournal::OpenLaunch(data.app_order_id, channel_key_paypal, commodity);
  PayCenterRequest::Post(std::move(request));
}

void DepositInfoUI::OnLaunchPaypal_PayC(const DepositChargeData& data, const Commodity& paying,
                                        const std::string& text) {
  const auto response = PayCenterResponse::ToObject<LaunchPaypalResponse>(text);
  // Recorded before the failure test, so an order number in a failed reply is linked to our order
  // id as well.
  OrderJournal::Launched(data.app_order_id, response.data.order_no);
  // Unlike the card form, a failed launch is not queried from here. The entry is not removed from
  // the journal either.
  if (response.IsFailed()) {
    FailedNotice();
    DebugLog::Log(std::string(DebugLog::DepositError) + "LaunchPaypalCharge_PayC: status=" +
                  std::to_string(response.Status()) + " " + response.ErrorString() + std::string(DebugLog::End));
    PaymentNotice::Tell(PaymentNotice::Kind::Failed);
    return;
  }
  if (response.data.step == kStepWebview) {
    PayWebViewParams params;
    params.deposite_type = channel_key_paypal;
    params.charge_id = data.charge_id;
    // Two numbers travel to the page: order_id is the one generated here, order_no the one given
    // by the payment center.
    params.order_id = data.app_order_id;
    params.order_no = response.data.order_no;
    params.url = response.data.url;
    params.sub_string = response.data.monitor.sub_string;
    params.currency = data.currency;
    OpenPage(paying, std::move(params));
  } else if (response.data.step == kStepComplete) {
    // A launch that completes at once is still confirmed by a query before the screen closes.
    ConfirmCommit_PayC(response.data.order_no, paying);
  } else {
    DebugLog::LogError("LaunchPaypalCharge_PayC: unknown step \"" + response.data.step + "\"");
    PaymentNotice::Tell(PaymentNotice::Kind::Failed);
  }
}

// Uses the pack on the screen at the time of the call, whereas the launch reply passes the pack it
// was made for.
void DepositInfoUI::ConfirmCommitPaypalCharge_PayC(const std::string& order_no) {
  ConfirmCommit_PayC(order_no, commodity);
}

void DepositInfoUI::ConfirmCommit_PayC(const std::string& order_no, const Commodity& paying) {
  const LifeToken::Watcher life = life_.Watch();
  auto request = std::make_unique<QueryOrderRequest>(order_no, [this, life, paying, order_no](const std::string& text) {
    if (!life.Alive()) return;
    const auto response = PayCenterResponse::ToObject<QueryOrderResponse>(text);
    // The query itself failed, so nothing is settled; the hub gets status 0 and the reply's error
    // text.
    if (response.IsFailed()) {
      FailedNotice();
      PaymentNotice::Tell(PaymentNotice::Kind::Failed);
      if (FunctionDefine::Instance) FunctionDefine::Instance->OnChargeFailed(paying, 0, response.ErrorString(), false);
      return;
    }
    ConfirmResult_PayC(order_no, response, paying);
  });
  request->SetWaitName(kWaitName);
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitQueryKey);
  request->waitForTurn = true;
  // The order stays in the journal: it is asked about again at the next start or return.
  request->OnUnreachable = [] { PaymentNotice::Tell(PaymentNotice::Kind::Unreachable); };
  PayCenterRequest::Get(std::move(request));
}

// Takes the order number from the reply and the pack from the screen, for callers that hold only
// the reply.
void DepositInfoUI::ConfirmResultPaypalCharge_PayC(const QueryOrderResponse& response) {
  ConfirmResult_PayC(response.data.order_no, response, commodity);
}

void DepositInfoUI::ConfirmResult_PayC(const std::string& order_no, const QueryOrderResponse& response,
                                       const Commodity& paying) {
  // Settle turns the reply into an outcome. Granted just closes the screen; any other outcome
  // leaves it open and hands the order's own status and message to the hub.
  const OrderAnswer answer = OrderAnswer::Settle(order_no, response);
  if (answer.Granted()) {
    ClosePanel();
    return;
  }
  FailedNotice();
  PaymentNotice::Tell(PaymentNotice::ForOutcome(answer.outcome));
  if (FunctionDefine* hub = FunctionDefine::Instance) hub->OnChargeFailed(paying, answer.status, answer.message, false);
}

void DepositInfoUI::OnPaypalCharge_BS(const DepositChargeData& data) {
  const LifeToken::Watcher life = life_.Watch();
  // The order id generated in PaypalChargeData is not sent on this road; the one used from here on
  // comes from the server's reply.
  auto request = std::make_unique<ChargeCreateRequest>(data.method, data.name, commodity.id,
                                                       [this, life, paying = commodity](const Response& response) {
                                                         if (life.Alive()) OnChargeCreate_BS(paying, response);
                                                       });
  request->waitName = kWaitName;
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitLaunchKey);
  HttpRequest::Post(std::move(request));
}

void DepositInfoUI::OnChargeCreate_BS(const Commodity& paying, const Response& response) {
  // Zero is success. A negative code such as -1 gives the unreachable notice, a positive one such
  // as 5 the general failure.
  if (response.code != 0) {
    FailedNotice();
    // Made by the client when no answer came at all.
    PaymentNotice::Tell(response.code < 0 ? PaymentNotice::Kind::Unreachable : PaymentNotice::Kind::Failed);
    return;
  }
  // The callback receives the base type, so the cast is tested: a reply of another kind gives null
  // and ends as a failure.
  const auto* created = response.As<ChargeCreateResponse>();
  if (!created) {
    DebugLog::LogError("OnPaypalCharge_BS: the reply is not a charge-create reply");
    FailedNotice();
    PaymentNotice::Tell(PaymentNotice::Kind::Failed);
    return;
  }
  chargeCreateResponse = *created;
  // A risk hold stops here, before the journal entry and the page, so no order is left waiting.
  // Reading the end time relies on IsInRisk being true only when that time is present.
  if (created->data.IsInRisk()) {
    FailedNotice();
    PaymentNotice::TellRiskHold(*created->data.risk_charge_end_time);
    return;
  }
  // Written before the page opens: a payment made on it is never lost.
  OrderJournal::Open({created->data.order_id, {}, OrderJournal::kRoadGameServer, channel_key_paypal, paying, 0});
  // The launch reply of the other road has an order_no, this one does not, so that parameter and
  // the currency keep their defaults.
  PayWebViewParams params;
  params.deposite_type = channel_key_paypal;
  params.charge_id = created->data.charge_id;
  params.order_id = created->data.order_id;
  params.url = created->data.url;
  params.sub_string = created->data.monitor.sub_string;
  OpenPage(paying, std::move(params));
}

void DepositInfoUI::SendServiceEmail() {
  // Sending is left to a hook set from outside; while it is unset, a call only leaves an error
  // line.
  if (!sendSupportMail) {
    DebugLog::LogError("DepositInfoUI: there is no support mail to send");
    return;
  }
  sendSupportMail();
}

}  // namespace qm

/*
 * Shows a payment page in an embedded web view, or in the system browser beside a developer panel,
 * and has its order settled. Show reserves the order with Hold; Update looks for an end marker in
 * the page address. A marker or a close leads to Commit, which asks the order's own server, and
 * the answer goes through OrderJournal::Settle to a notice or a grant. buyStatus is 0 while the
 * page is open, 1 once the query is sent, 2 when an answer arrives and 3 when it can be read;
 * above 0, Commit and EndCheck do nothing.
 */
#include "payment/pay_web_view_canvas.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/services/clipboard.h"
#include "engine/services/web_view.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "net/game/messages/charge_webview_commit_request.h"
#include "net/game/messages/charge_webview_commit_response.h"
#include "net/paycenter/query_order_request.h"
#include "net/paycenter/query_order_response.h"
#include "net/paycenter/query_order_state.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "payment/credit_card_ui.h"
#include "payment/deposit_info_ui.h"
#include "payment/order_journal.h"
#include "payment/payment_notice.h"

namespace qm {
namespace {

constexpr std::string_view kFailedNotice = "<color=#00FFDFFF>Failed</color>";
constexpr Color kJsLineColor = Color::Rgb(220, 40, 40);

InputField* FindInput(View& under, std::string_view path) {
  View* v = under.Find(path);
  return v ? v->GetComponent<InputField>() : nullptr;
}

// A missing view or button is logged and skipped, so the rest of the panel still gets its
// handlers.
void Bind(View& under, std::string_view path, PayWebViewCanvas* owner, std::function<void()> fn) {
  View* v = under.Find(path);
  if (Button* b = v ? v->GetComponent<Button>() : nullptr)
    b->onClick.Add(owner, std::move(fn));
  else
    DebugLog::LogError("PayWebViewCanvas: no button at " + std::string(path));
}

}  // namespace

// Either part of the panel may be absent; the other methods test the pointers found here before
// using them.
void PayWebViewCanvas::Start() {
  if (View* mobile = view().Find("MobilePlatform")) {
    gob_MobilePlatform = mobile;
    webViewTemp = mobile->Find("WebViewTemp");
    inputField = FindInput(*mobile, "Toolbar/InputField");
    if (View* content = mobile->Find("Toolbar/DescScrollView/Viewport/Content")) desc = content->GetComponent<Label>();
    Bind(*mobile, "Toolbar/Go", this, [this] { OnGo(); });
    Bind(*mobile, "Toolbar/Back", this, [this] { OnBack(); });
    Bind(*mobile, "Toolbar/Close", this, [this] { OnClose(true); });
  }
  if (View* editor = view().Find("Editor")) {
    gob_Editor = editor;
    if_order_id = FindInput(*editor, "order_id");
    if_end_url = FindInput(*editor, "end_url");
    if_url_params = FindInput(*editor, "url_params");
    if_js = FindInput(*editor, "js");
    Bind(*editor, "Commit", this, [this] { OnCommit(); });
    Bind(*editor, "Close", this, [this] { OnClose(true); });
    Bind(*editor, "Copy", this, [this] { OnCopy(); });
  }
  view().SetActive(false);
  intervalTime = IntervalTime(kCheckSeconds);
  // The player's build: the URL tools of the toolbar are for developers.
  SetDevp();
}

void PayWebViewCanvas::Show(const Commodity& _commodity, PayWebViewParams params) {
  buyStatus = 0;
  toldUnreachable_ = false;
  currPageStartedUrl.clear();
  currPageFinishedUrl.clear();
  commodity = _commodity;
  // The key is worked out from the old parameters, so the release must come before they are
  // replaced. If the same order is shown again, the Hold below reserves it anew.
  if (!OrderOf(uniWebViewParams).empty()) OrderJournal::Release(OrderOf(uniWebViewParams));
  uniWebViewParams = std::move(params);
  // Settled from here while the page is open; the journal asks about it again if the page goes
  // without an answer.
  OrderJournal::Hold(OrderOf(uniWebViewParams));
  for (JavaScript& js : uniWebViewParams.javascripts) {
    // Scripts are decoded in place once, here. One that cannot be decoded becomes empty, and
    // OnPageFinished then injects nothing for it.
    std::optional<std::string> script = HelperFuncs::Base64StringToString(js.script);
    if (!script) DebugLog::LogError("PayWebViewCanvas: a page script for " + js.sub_string + " is not Base64; dropped");
    js.script = script.value_or(std::string());
  }
  view().SetActive(true);
  if (if_url_params) if_url_params->SetText({});
  CreateWebView();
  if (webView->IsDeveloperMode()) {
    // No embedded browser: the system browser shows the page, the developer panel ends it.
    webView->LoadUrl(uniWebViewParams.url);
    if (gob_Editor) gob_Editor->SetActive(true);
    if (gob_MobilePlatform) gob_MobilePlatform->SetActive(false);
    if (if_order_id) if_order_id->SetText(uniWebViewParams.order_id);
    if (if_end_url) if_end_url->SetText({});
    ListScripts();
    return;
  }
  if (gob_Editor) gob_Editor->SetActive(false);
  if (gob_MobilePlatform) gob_MobilePlatform->SetActive(true);
  webView->Show();
  webView->LoadUrl(uniWebViewParams.url);
}

void PayWebViewCanvas::CreateWebView() {
  if (!webView) {
    // The frame is measured from the template view; without one, a default rectangle is used.
    const WebView::Rect frame = webViewTemp ? WebView::FrameOf(*webViewTemp) : WebView::Rect{};
    webView = WebView::Create(frame, headlessWebView);
  }
  // A view kept from a close by the page itself is subscribed again.
  webView->onPageStarted.RemoveOwner(this);
  webView->onPageFinished.RemoveOwner(this);
  webView->onShouldClose.RemoveOwner(this);
  // As the old handlers were removed first, each event calls this canvas once. Adding alone to a
  // kept view would run OnPageFinished twice and inject the page script twice.
  webView->onPageStarted.Add(this, [this](const std::string& url) { OnPageStarted(url); });
  webView->onPageFinished.Add(this, [this](int status, const std::string& url) { OnPageFinished(status, url); });
  webView->onShouldClose.Add(this, [this] { OnShouldClose(); });
}

void PayWebViewCanvas::ListScripts() {
  if (!if_js) return;
  std::string lines;
  for (const JavaScript& js : uniWebViewParams.javascripts) {
    if (!lines.empty()) lines += '\n';
    lines += "sub_string=" + js.sub_string + " script=" + js.script;
  }
  if_js->textComponent().SetColor(kJsLineColor);
  if_js->textComponent().SetFontSize(kJsLineFontSize);
  if_js->SetText(std::move(lines));
}

// Polls the page address while a web view exists. The last line asks to be woken when the next
// check is due: with nextTime at 12.5 and the clock at 12.1, within 0.4 seconds.
void PayWebViewCanvas::Update() {
  const bool due = intervalTime.IsNextTime();
  if (!webView) return;
  if (due) EndCheck(webView->Url());
  WakeWithin(intervalTime.nextTime - Clock::Time());
}

void PayWebViewCanvas::EndCheck(const std::string& url) {
  if (buyStatus > 0 || url.empty()) return;
  for (const std::string& marker : uniWebViewParams.sub_string) {
    // An empty marker is skipped because find would match it in every address and end the payment
    // at once. The first match commits with pay_status 1, and buyStatus then stops later checks.
    if (!marker.empty() && url.find(marker) != std::string::npos) {
      Commit(1, url, {});
      return;
    }
  }
}

void PayWebViewCanvas::ShowDesc(const std::string& line) {
  DebugLog::Log(line);
  if (desc) desc->SetText(line);
}

void PayWebViewCanvas::OnPageStarted(const std::string& url) {
  currPageStartedUrl = url;
  ShowDesc("OnPageStarted: " + WebView::Describe(url));
}

// Only the first entry whose sub_string occurs in the address counts. The return stands outside
// the script test, so a matching entry with an empty script still ends the search and later
// entries are not tried.
void PayWebViewCanvas::OnPageFinished(int status, const std::string& url) {
  currPageFinishedUrl = url;
  ShowDesc("OnPageFinished: " + std::to_string(status) + " " + WebView::Describe(url));
  for (const JavaScript& js : uniWebViewParams.javascripts) {
    if (js.sub_string.empty() || url.find(js.sub_string) == std::string::npos) continue;
    if (!js.script.empty()) InjectScript(js.script);
    return;
  }
}

// Works in up to three steps, each started from the callback of the one before: add the script,
// evaluate kDeferredAll, and evaluate kAllNow only if that did not succeed. The page can close
// between steps, so life and webView are tested again each time.
void PayWebViewCanvas::InjectScript(const std::string& script) {
  webView->AddJavaScript(script, [this, life = life_.Watch()](const std::string& code, const std::string&) {
    DebugLog::Log("PayWebViewCanvas: AddJavaScript result=" + code);
    if (!life.Alive() || code != WebView::kResultOk || !webView) return;
    webView->EvaluateJavaScript(kDeferredAll, [this, life](const std::string& evalCode, const std::string&) {
      DebugLog::Log(std::string("PayWebViewCanvas: ") + kDeferredAll + " result=" + evalCode);
      if (!life.Alive() || evalCode == WebView::kResultOk || !webView) return;
      webView->EvaluateJavaScript(kAllNow, [](const std::string& nowCode, const std::string&) {
        DebugLog::Log(std::string("PayWebViewCanvas: ") + kAllNow + " result=" + nowCode);
      });
    });
  });
}

void PayWebViewCanvas::OnShouldClose() { OnClose(false); }

// Also called by the result handlers after an answer; buyStatus is above 0 by then, so Commit
// returns at once and only the clean-up is done. On a page still open, it sends the query with
// pay_status 0.
void PayWebViewCanvas::OnClose(bool _dis) {
  // Comes first because the address is read from the web view, which may be destroyed below.
  Commit(0, webView ? webView->Url() : std::string(), {});
  if (webView) {
    webView->Stop();
    webView->CleanCache();
    // False comes from the web view's own onShouldClose. Resetting the pointer there would destroy
    // the object that is still calling its handlers, so it is kept and CreateWebView uses it
    // again.
    if (_dis) {
      webView->Hide();
      webView->Destroy();
      webView.reset();
    }
  }
  view().SetActive(false);
}

void PayWebViewCanvas::GiveWay(PaymentNotice::Kind kind) {
  // While a query is out, HideForCommit has already hidden the panel, so there is nothing left to
  // close.
  if (!view().ActiveSelf() || !webView) return;
  DebugLog::Log("PayWebViewCanvas: the page closes for a notice");
  // Set before OnClose, whose query may fail for the same reason; the failure handlers read it so
  // that the player is not told twice.
  toldUnreachable_ = kind == PaymentNotice::Kind::Unreachable;
  OnClose(true);
}

void PayWebViewCanvas::OnGo() {
  if (inputField && webView) webView->LoadUrl(inputField->text());
}

void PayWebViewCanvas::OnBack() {
  if (webView) webView->GoBack();
}

// The developer panel reports the end of the page by hand. OnClose then calls Commit again with 0,
// which is ignored because the query is already out.
void PayWebViewCanvas::OnCommit() {
  Commit(1, if_end_url ? if_end_url->text() : std::string(), if_url_params ? if_url_params->text() : std::string());
  OnClose(true);
}

void PayWebViewCanvas::OnCopy() {
  // Calling front on an empty list would be undefined. Only the first script is copied, in its
  // decoded form.
  if (uniWebViewParams.javascripts.empty()) return;
  if (Clipboard* clipboard = Clipboard::Main()) clipboard->SetText(uniWebViewParams.javascripts.front().script);
}

// A toggle that takes its state from the input field: a visible field hides all the parts found,
// and a hidden one shows them. Start calls it last, as it needs the pointers found there.
void PayWebViewCanvas::SetDevp() {
  View* parts[] = {inputField ? &inputField->view() : nullptr,
                   gob_MobilePlatform ? gob_MobilePlatform->Find("Toolbar/Go") : nullptr,
                   gob_MobilePlatform ? gob_MobilePlatform->Find("Toolbar/Back") : nullptr,
                   gob_MobilePlatform ? gob_MobilePlatform->Find("Toolbar/DescScrollView") : nullptr};
  const bool show = !(parts[0] && parts[0]->ActiveSelf());
  for (View* part : parts)
    if (part) part->SetActive(show);
}

void PayWebViewCanvas::Commit(int32_t pay_status, const std::string& end_url, const std::string& url_params) {
  // The test comes before closedBeforeEnd_ is written. After an end marker has committed with 1, a
  // following OnClose passes 0, which must not turn a finished page into one closed early.
  if (buyStatus > 0) return;
  closedBeforeEnd_ = pay_status == 0;
  // The order's own server settles it: a card order always comes from the payment center,
  // whichever road PayPal takes.
  if (!uniWebViewParams.order_no.empty())
    Commit_PayC(pay_status);
  else
    Commit_BS(end_url, url_params);
}

// Only hides the web view; the object lives on until a result handler calls OnClose(true).
void PayWebViewCanvas::HideForCommit() {
  if (webView) webView->Hide();
  view().SetActive(false);
}

void PayWebViewCanvas::Commit_PayC(int32_t pay_status) {
  buyStatus = 1;
  auto request = std::make_unique<QueryOrderRequest>(uniWebViewParams.order_no,
                                                     [this, life = life_.Watch()](const std::string& text) {
                                                       if (life.Alive()) OnCommitResult_PayC(text);
                                                     });
  request->AddParam("pay_status", pay_status);
  request->SetWaitName(kWaitName);
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitQueryKey);
  request->waitForTurn = true;
  request->OnUnreachable = [this, life = life_.Watch()] {
    if (!life.Alive()) return;
    // Ends the hold so that the journal's next check can ask about the order, whose entry is still
    // there.
    OrderJournal::Release(OrderOf(uniWebViewParams));
    if (!toldUnreachable_) PaymentNotice::Tell(PaymentNotice::Kind::Unreachable);
  };
  PayCenterRequest::Get(std::move(request));
  HideForCommit();
}

void PayWebViewCanvas::OnCommitResult_PayC(const std::string& text) {
  buyStatus = 2;
  // The hold ends with any answer, even a failed one; otherwise the journal would go on skipping
  // an order that this page no longer settles.
  OrderJournal::Release(OrderOf(uniWebViewParams));
  const auto response = PayCenterResponse::ToObject<QueryOrderResponse>(text);
  if (response.IsFailed()) {
    HelperFuncs::ShowNotification(kFailedNotice);
    PaymentNotice::Tell(PaymentNotice::Kind::Failed);
    // buyStatus is 2 here, so this close does not send a second query. The order stays in the
    // journal, as Settle was not called.
    OnClose(true);
    Failed();
    return;
  }
  uniWebViewParams.channel.clear();
  buyStatus = 3;
  const OrderJournal::Outcome outcome =
      OrderJournal::Settle(uniWebViewParams.order_no, response.data.order_no, response.data.status);
  // On a grant, the panel that led to this page is closed as well; any other deposite_type closes
  // none.
  if (IsGranted(outcome)) {
    if (uniWebViewParams.deposite_type == "paypal") {
      if (DepositInfoUI::Instance) DepositInfoUI::Instance->ClosePanel();
    } else if (uniWebViewParams.deposite_type == "credit_card") {
      if (CreditCardUI::Instance) CreditCardUI::Instance->CloseUI();
    }
  } else {
    HelperFuncs::ShowNotification(kFailedNotice);
    Unsettled(outcome, response.data.status);
  }
  OnClose(true);
}

// Has no separate handler for a lost connection: that case reaches OnCommitResult_BS as a negative
// code.
void PayWebViewCanvas::Commit_BS(const std::string& end_url, const std::string& url_params) {
  buyStatus = 1;
  auto request = std::make_unique<ChargeWebviewCommitRequest>(uniWebViewParams.order_id, end_url, url_params,
                                                              [this, life = life_.Watch()](const Response& response) {
                                                                if (life.Alive()) OnCommitResult_BS(response);
                                                              });
  request->waitName = kWaitName;
  request->waitDesc = PaymentNotice::Localized(PaymentNotice::kWaitQueryKey);
  request->waitForTurn = true;
  HttpRequest::Post(std::move(request));
  HideForCommit();
}

void PayWebViewCanvas::OnCommitResult_BS(const Response& response) {
  buyStatus = 2;
  OrderJournal::Release(OrderOf(uniWebViewParams));
  const auto* commit = response.As<ChargeWebviewCommitResponse>();
  if (response.code != 0 || !commit) {
    HelperFuncs::ShowNotification(kFailedNotice);
    // Made by the client when no answer came at all.
    const bool gone = response.code < 0;
    // The notice is left out only when no answer came and GiveWay closed the page for that same
    // reason. A reply with a positive code is still told as Failed.
    if (!gone || !toldUnreachable_)
      PaymentNotice::Tell(gone ? PaymentNotice::Kind::Unreachable : PaymentNotice::Kind::Failed);
    OnClose(true);
    Failed();
    return;
  }
  buyStatus = 3;
  const OrderJournal::Outcome outcome =
      OrderJournal::Settle(uniWebViewParams.order_id, commit->data.order_id, commit->data.status);
  if (!IsGranted(outcome)) {
    HelperFuncs::ShowNotification(kFailedNotice);
    Unsettled(outcome, commit->data.status);
  }
  OnClose(true);
}

// Gives the number of a payment center order, else the game server's id. Hold, Release and the
// journal's checks compare this text, so it has to equal the entry's key.
std::string PayWebViewCanvas::OrderOf(const PayWebViewParams& params) {
  return params.order_no.empty() ? params.order_id : params.order_no;
}

bool PayWebViewCanvas::IsGranted(OrderJournal::Outcome outcome) {
  // AlreadyGranted counts as success, so a repeated paid answer shows no failure.
  return outcome == OrderJournal::Outcome::Granted || outcome == OrderJournal::Outcome::AlreadyGranted;
}

// Picks the notice for an order that was not granted. Closing by hand while the status is pending
// gives ClosedEarly; reaching an end marker with the same status gives the notice for Pending;
// PayCancel gives ClosedEarly either way.
void PayWebViewCanvas::Unsettled(OrderJournal::Outcome outcome, int32_t status) {
  // Closed before any end marker, or cancelled on the page: the player left before paying.
  const bool left = closedBeforeEnd_ || status == static_cast<int32_t>(QueryOrderState::PayCancel);
  // OtherOrder is kept apart because its answer said paid, which a notice about leaving early
  // would hide.
  const bool closedEarly = left && outcome != OrderJournal::Outcome::OtherOrder;
  PaymentNotice::Tell(closedEarly ? PaymentNotice::Kind::ClosedEarly : PaymentNotice::ForOutcome(outcome));
  Failed();
}

// Reports the pack that Show stored, and does nothing without a FunctionDefine instance.
void PayWebViewCanvas::Failed() {
  if (FunctionDefine::Instance) FunctionDefine::Instance->OnChargeFailed(commodity, 0, {}, false);
}

}  // namespace qm

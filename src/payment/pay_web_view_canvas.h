#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/life_token.h"
#include "engine/core/single_instance_base.h"
#include "engine/services/web_view.h"
#include "engine/ui/component.h"
#include "net/game/commodity.h"
#include "net/util/interval_time.h"
#include "payment/order_journal.h"
#include "payment/pay_web_view_params.h"
#include "payment/payment_notice.h"

namespace qm {

class InputField;
class Label;
class Response;
class QueryOrderResponse;

// The payment provider's page in an embedded web view. It watches the page's URL for the end
// markers of the order (once a second), injects the order's scripts into matching pages, and
// when the page ended or was closed asks the server how the order stands and raises the charge
// events. In developer mode (no embedded browser) the page opens in the system browser and the
// tester commits through the developer panel.
class PayWebViewCanvas : public SingleInstanceBase<PayWebViewCanvas, Component> {
 public:
  static constexpr const char* kWaitName = "PayWebViewCanvas";
  static constexpr const char* kDeferredAll = "setTimeout(all,1000);";
  static constexpr const char* kAllNow = "all();";
  static constexpr float kCheckSeconds = 1.0f;
  static constexpr float kJsLineFontSize = 36;
  // Without a display (offscreen runs) the embedded browser runs headless.
  static inline bool headlessWebView = false;

  View* gob_MobilePlatform = nullptr;
  View* webViewTemp = nullptr;  // the area the live web view covers
  std::unique_ptr<WebView> webView;
  InputField* inputField = nullptr;
  Label* desc = nullptr;
  View* gob_Editor = nullptr;
  InputField* if_order_id = nullptr;
  InputField* if_end_url = nullptr;
  InputField* if_url_params = nullptr;
  InputField* if_js = nullptr;
  IntervalTime intervalTime{kCheckSeconds};
  std::string currPageStartedUrl;
  std::string currPageFinishedUrl;
  // 0 on the page, 1 commit sent, 2 answer arrived, 3 result evaluated.
  int32_t buyStatus = 0;
  Commodity commodity;
  PayWebViewParams uniWebViewParams;

  void Show(const Commodity& commodity, PayWebViewParams params);
  void OnClose(bool _dis);
  void OnGo();
  void OnBack();
  void OnCommit();
  void OnCopy();
  void SetDevp();
  // Closes an open page (committing as a close does) so that the notice `kind`, which the player
  // must answer, is seen; nothing when no page is open.
  void GiveWay(PaymentNotice::Kind kind);
  // Commits once the URL contains an end marker.
  void EndCheck(const std::string& url);

  void Start() override;
  void Update() override;

 private:
  void CreateWebView();
  void OnPageStarted(const std::string& url);
  void OnPageFinished(int status, const std::string& url);
  void OnShouldClose();
  void InjectScript(const std::string& script);
  void ShowDesc(const std::string& line);
  void ListScripts();
  void Commit(int32_t pay_status, const std::string& end_url, const std::string& url_params);
  void Commit_PayC(int32_t pay_status);
  void Commit_BS(const std::string& end_url, const std::string& url_params);
  void OnCommitResult_PayC(const std::string& text);
  void OnCommitResult_BS(const Response& response);
  void HideForCommit();
  // The journal's order of a page: the payment-center order number, else the game server's id.
  static std::string OrderOf(const PayWebViewParams& params);
  static bool IsGranted(OrderJournal::Outcome outcome);
  // The notice and the failure event of an order that was not granted.
  void Unsettled(OrderJournal::Outcome outcome, int32_t status);
  void Failed();

  bool closedBeforeEnd_ = false;
  // The page gave way to the notice that the server is gone: its commit does not tell it again.
  bool toldUnreachable_ = false;
  LifeToken life_;
};

}  // namespace qm

#pragma once

#include <cctype>

#include <httplib.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/recording_open_url.h"
#include "engine/ui/button.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "monetize/purchaser.h"
#include "monetize/shop_world.h"
#include "net/game/commodity.h"
#include "payment/credit_card_ui.h"
#include "state/reward_scriptable_object.h"
#include "support/sandbox_process.h"

namespace qm::test {

// The program's scenes at the sandbox with the shop's pack 0 on its way: the charge events
// and the tips they grant are counted, links the system would open are recorded.
class PaymentWorld {
 public:
  static constexpr const char* kCard = "DontDestroyOnLoad/CreditCardUI";
  static constexpr const char* kFields = "DontDestroyOnLoad/CreditCardUI/No_Main/ScrollView/Viewport/Content/";
  static constexpr const char* kConfirm = "DontDestroyOnLoad/CreditCardUI/No_Main/OnConfirm";
  static constexpr const char* kPage = "DontDestroyOnLoad/PayWebViewCanvas";
  static constexpr const char* kOnCredit = "DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/credit_card";
  static constexpr const char* kOnPaypal = "DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/paypal";
  static constexpr int kPack = 1;

  explicit PaymentWorld(bool payCenter = true) : shop({}, ShopWorld::AtSandbox(sandbox, payCenter)) {
    FunctionDefine& hub = *FunctionDefine::Instance;
    hub.chargeSuccessCallBackParams1.Add(this, [this](const Commodity& c) { paid.push_back(c); });
    hub.chargeFailCallBackParams1.Add(this, [this](const Commodity& c) { failed.push_back(c); });
    tipsBefore = Tips();
  }
  ~PaymentWorld() {
    if (FunctionDefine* hub = FunctionDefine::Instance) {
      hub->chargeSuccessCallBackParams1.RemoveOwner(this);
      hub->chargeFailCallBackParams1.RemoveOwner(this);
    }
  }

  static int Tips() {
    const RewardScriptableObject& t = *RewardScriptableObject::instance;
    return t.tipLightCount() + t.tipRemoveCount() + t.tipUndoCount();
  }
  static int PackTips() { return Purchaser::GetProductDataByIndex(kPack).count; }
  bool Shown(const std::string& path) { return shop.Shown(path); }

  // The pack bought through the shop, then the card channel of the deposit screen.
  void OpenCardForm() {
    ASSERT_NE(Purchaser::instance, nullptr);
    Purchaser::instance->MakeBuyProduct(kPack);
    shop.h().StepFrames(2);
    ASSERT_TRUE(shop.Shown(ShopWorld::kDeposit));
    ASSERT_TRUE(shop.h().Press(kOnCredit)) << DumpLog();
    ASSERT_TRUE(shop.Shown(kCard));
  }
  void TypeInto(const std::string& field, const std::string& text) {
    ASSERT_TRUE(shop.h().Press(kFields + field)) << field;
    shop.h().TypeText(text);
  }
  void FillCard(const std::string& number) {
    TypeInto("InputField_Number", number);
    TypeInto("InputField_Date", "1230");
    TypeInto("InputField_CVC", "737");
    TypeInto("InputField_First", "Ann");
    TypeInto("InputField_Last", "Lee");
    TypeInto("InputField_Email", "ann.lee@mail.com");
    shop.h().StepFrames(2);
  }
  bool ConfirmEnabled() {
    const View* v = shop.root().Find(kConfirm);
    return v && v->GetComponent<Button>()->interactable;
  }
  void PayWith(const std::string& number) {
    OpenCardForm();
    FillCard(number);
    ASSERT_TRUE(ConfirmEnabled());
    ASSERT_TRUE(shop.h().Press(kConfirm));
  }
  bool Settled(double seconds = 60) {
    return shop.StepUntil([this] { return !paid.empty() || !failed.empty(); }, seconds);
  }
  // The order the sandbox made last, from the launch answer the form holds.
  std::string OrderNo() const {
    const CreditCardUI* form = CreditCardUI::Instance;
    return form && form->launchCreditCardPayResponse ? form->launchCreditCardPayResponse->data.order_no : "";
  }
  static std::string DumpLog() {
    std::string all;
    for (const std::string& line : Log::Recent()) all += line + "\n";
    return all;
  }
  int LogLinesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : Log::Recent()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // Lines holding `digits` as a number of its own, not inside a longer word (an order id, a
  // time stamp or a hex signature may contain any three digits).
  int LogLinesWithNumber(const std::string& digits) const {
    int n = 0;
    for (const std::string& line : Log::Recent()) {
      for (size_t at = line.find(digits); at != std::string::npos; at = line.find(digits, at + 1)) {
        const bool wordBefore = at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1]));
        const size_t end = at + digits.size();
        const bool wordAfter = end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]));
        if (!wordBefore && !wordAfter) {
          ++n;
          break;
        }
      }
    }
    return n;
  }

  // First: the log of this world only.
  struct LogCleared {
    LogCleared() { Log::Clear(); }
  } cleared;
  RecordingOpenUrl links;
  SandboxProcess sandbox;
  ShopWorld shop;
  std::vector<Commodity> paid;
  std::vector<Commodity> failed;
  int tipsBefore = 0;
};

}  // namespace qm::test

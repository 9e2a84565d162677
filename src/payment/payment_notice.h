#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/single_instance_base.h"
#include "engine/ui/component.h"
#include "payment/order_journal.h"

namespace qm {

class Button;
class Label;

// The card that tells the player how a payment went wrong and what to do next: try again,
// another card, or write to us. It lies over every payment screen; OK closes it, "Contact us"
// opens the support mail.
class PaymentNotice : public SingleInstanceBase<PaymentNotice, Component> {
 public:
  enum class Kind {
    Declined,       // the card was refused
    WaitForm,       // the bank wants details the form does not take
    Unreachable,    // no answer from the shop's server
    ClosedEarly,    // the payment page was closed before paying
    NotPaidInTime,  // the order was not paid (yet) when it was checked
    NoServer,       // this build has no shop server
    OtherOrder,     // the server confirmed a different order
    Failed,         // any other refusal
    RiskHold,       // payments are held for a while: the message says until when
  };

  // The text of a table key in the player's language, and the support mail; the app links them.
  static inline std::function<std::string(std::string_view key)> localize;
  static inline std::function<bool()> contactUs;

  // The table keys of a kind's title and message.
  static std::string TitleKey(Kind kind);
  static std::string MessageKey(Kind kind);
  static constexpr const char* kOkKey = "PayNotice_ok";
  static constexpr const char* kContactKey = "PayNotice_contact";
  // What the waiting overlay says while a request of the payment screens runs.
  static constexpr const char* kWaitLaunchKey = "PayWait_launch";
  static constexpr const char* kWaitQueryKey = "PayWait_query";

  // The text of table key `key` in the player's language (the key itself when unlinked).
  static std::string Localized(std::string_view key);
  // The notice for an order that was not granted.
  static Kind ForOutcome(OrderJournal::Outcome outcome);

  // Shows `kind` on the single notice (logged too); only the log without one. `fill` takes the
  // place of "{0}" in the message.
  static void Tell(Kind kind, std::string_view fill = {});
  // The risk hold that ends at Unix second `until`, told with that time on the player's clock.
  static void TellRiskHold(int64_t until);
  // A Unix second as the player's clock shows it: the time of day, with the date when it is not
  // today.
  static std::string LocalTime(int64_t unixSeconds);

  Label* title = nullptr;
  Label* message = nullptr;
  Label* okText = nullptr;
  Label* contactText = nullptr;
  Kind shown = Kind::Failed;

  void Show(Kind kind, std::string_view fill = {});
  void Hide();

 protected:
  void _Awake() override;
};

}  // namespace qm

/*
 * Keeps unsettled orders as one JSON text in the preference store and asks their servers about
 * them until they are granted or closed. Open, Launched and Remove read the whole list through
 * Entries, edit it and store it again through Write. Check sends one request for an order, and the
 * reply ends in Settle, Refused or Unanswered, which tell onSettled. An order known only by the
 * app's id is first moved to its real number by Launched. held_ and asking_ hold the keys that a
 * check must skip, so a path that ends a request has to erase its key.
 */
#include "payment/order_journal.h"

#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/json_depth.h"
#include "engine/services/preference_store.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "net/common/json_helper.h"
#include "net/game/messages/charge_webview_commit_request.h"
#include "net/game/messages/charge_webview_commit_response.h"
#include "net/paycenter/query_order_request.h"
#include "net/paycenter/query_order_response.h"
#include "net/paycenter/query_order_state.h"
#include "net/util/debug_log.h"
#include "payment/purchase_history.h"

namespace qm {

// Names the fields that are stored; a field of Entry left out here would not come back from the
// store.
QM_JSON_RECORD(OrderJournal::Entry, order, app_order_id, road, channel, commodity, time)

namespace {

constexpr const char* kSetAside = "OpenOrders.unreadable";

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Only these four statuses close an order without payment. Any other number, unknown ones
// included, is not final, so the order stays open until it is paid or too old.
bool IsFinalUnpaid(int32_t status) {
  switch (static_cast<QueryOrderState>(status)) {
    case QueryOrderState::PayFailed:
    case QueryOrderState::PayBacking:
    case QueryOrderState::PayBacked:
    case QueryOrderState::PayCancel: return true;
    default: return false;
  }
}

const char* Name(OrderJournal::Outcome outcome) {
  switch (outcome) {
    case OrderJournal::Outcome::Granted: return "granted";
    case OrderJournal::Outcome::AlreadyGranted: return "already granted";
    case OrderJournal::Outcome::Unpaid: return "not paid";
    case OrderJournal::Outcome::Pending: return "not final yet";
    case OrderJournal::Outcome::Expired: return "a day old, given up";
    case OrderJournal::Outcome::OtherOrder: return "answer names another order";
    case OrderJournal::Outcome::Unreachable: return "server unreachable";
    case OrderJournal::Outcome::NoSuchOrder: return "the server has no such order, closed";
  }
  return "?";
}

}  // namespace

// Gives an empty list for no store, no text and unreadable text alike, so callers cannot tell
// these from a journal without orders.
std::vector<OrderJournal::Entry> OrderJournal::Entries() {
  const PreferenceStore* store = PreferenceStore::Main();
  if (!store) return {};
  const std::string text = store->GetString(kPreference);
  if (text.empty()) return {};
  try {
    // The depth check comes before the parser, and its problem is thrown so that it is handled
    // like a parse error.
    if (std::string problem = JsonDepth::Problem(text); !problem.empty()) throw std::runtime_error(problem);
    const Json json = Json::parse(text);
    std::vector<Entry> entries;
    for (const Json& item : json) {
      Entry entry;
      from_json(item, entry);
      // An entry with neither id has no key, so nothing could find or remove it.
      if (!entry.order.empty() || !entry.app_order_id.empty()) entries.push_back(std::move(entry));
    }
    return entries;
  } catch (const std::exception& e) {
    // Kept aside for support rather than lost; the journal starts again.
    DebugLog::LogError(std::string("order journal: unreadable (") + e.what() + "); kept as " + kSetAside);
    if (PreferenceStore* writable = PreferenceStore::Main()) {
      // The empty journal text makes the next read return early instead of failing on the same
      // text again.
      writable->SetStrings({{kSetAside, text}, {kPreference, ""}});
    }
    return {};
  }
}

bool OrderJournal::Write(const std::vector<Entry>& entries) {
  PreferenceStore* store = PreferenceStore::Main();
  if (!store) return false;
  Json list = Json::array();
  for (const Entry& entry : entries) {
    Json item;
    to_json(item, entry);
    list.push_back(std::move(item));
  }
  return store->SetString(kPreference, JsonHelper::Dump(list));
}

bool OrderJournal::Open(const Entry& entry) {
  std::vector<Entry> entries = Entries();
  // Two tests, because the key of an order changes. An entry launched as "a7" has the key "a7";
  // opening it again with the number "555" gives the key "555", so only the match on app_order_id
  // replaces the old entry.
  std::erase_if(entries, [&](const Entry& e) {
    return KeyOf(e) == KeyOf(entry) || (!entry.app_order_id.empty() && e.app_order_id == entry.app_order_id);
  });
  entries.push_back(entry);
  // A time of 0 stands for now; a time given by the caller is kept, and the day limit counts from
  // it.
  if (entries.back().time == 0) entries.back().time = Now();
  const bool stored = Write(entries);
  if (stored) {
    DebugLog::Log("order journal: opened " + KeyOf(entry) + " (" + entry.road + ")");
    PurchaseHistory::Opened(KeyOf(entry), entry.commodity, entries.back().time);
  } else
    DebugLog::LogError("order journal: could not store the order " + KeyOf(entry));
  return stored;
}

bool OrderJournal::OpenLaunch(const std::string& app_order_id, std::string channel, const Commodity& commodity) {
  // The empty order makes app_order_id the key, and the final 0 lets Open fill in the time.
  return Open({{}, app_order_id, kRoadPayCenter, std::move(channel), commodity, 0});
}

// Changes the first entry with this app id and does nothing when there is none. Once a number is
// stored it is the entry's key, so the history is renamed with it and later calls must use the
// number.
void OrderJournal::Launched(const std::string& app_order_id, const std::string& order_no) {
  std::vector<Entry> entries = Entries();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->app_order_id != app_order_id) continue;
    if (order_no.empty()) {
      DebugLog::Log("order journal: the launch of " + app_order_id + " made no order");
      // The iterator is invalid after this, so the method has to return before the loop advances.
      entries.erase(it);
      PurchaseHistory::Closed(app_order_id, PurchaseHistory::State::Failed);
    } else {
      it->order = order_no;
      PurchaseHistory::Renamed(app_order_id, order_no);
    }
    Write(entries);
    return;
  }
}

void OrderJournal::Forget(std::string_view order) {
  if (Find(order)) {
    DebugLog::Log("order journal: " + std::string(order) + " cannot be paid here; closed");
    Remove(order);
    PurchaseHistory::Closed(order, PurchaseHistory::State::Failed);
  }
}

// Matches the current key only: after Launched has stored a number, the app's id no longer finds
// the entry. The result is the caller's own copy.
std::optional<OrderJournal::Entry> OrderJournal::Find(std::string_view order) {
  for (Entry& entry : Entries()) {
    if (KeyOf(entry) == order) return std::move(entry);
  }
  return std::nullopt;
}

// True means that the list was stored, not that the order was in it.
bool OrderJournal::Remove(std::string_view order) {
  std::vector<Entry> entries = Entries();
  std::erase_if(entries, [&](const Entry& e) { return KeyOf(e) == order; });
  return Write(entries);
}

OrderJournal::Outcome OrderJournal::Grant(const Entry& entry) {
  FunctionDefine* hub = FunctionDefine::Instance;
  PreferenceStore* store = PreferenceStore::Main();
  // Without the shop listening the grant would go nowhere: the order waits for it.
  if (!hub || !store || hub->chargeSuccessCallBackParams1.Empty()) {
    DebugLog::LogWarning("order journal: nobody to grant " + KeyOf(entry) + " to yet; kept");
    return Outcome::Pending;
  }
  // The tips and the journal in one transaction: a crash leaves both old or both new.
  const bool done = store->InTransaction([&] {
    // The removal comes first: if it cannot be stored, the transaction gives up before a pack is
    // handed out.
    if (!Remove(KeyOf(entry))) return false;
    // Names the order only while OnChargeSucc runs; clearing it keeps a later charge from carrying
    // this key.
    hub->grantingOrder = KeyOf(entry);
    hub->OnChargeSucc(entry.commodity);
    hub->grantingOrder.clear();
    PurchaseHistory::Closed(KeyOf(entry), PurchaseHistory::State::Paid);
    return true;
  });
  if (!done) {
    DebugLog::LogError("order journal: the grant of " + KeyOf(entry) + " could not be stored; kept");
    return Outcome::Pending;
  }
  return Outcome::Granted;
}

// The branches are tried in order, with age last, so a paid order is granted even after more than
// a day. The limit is 86400 seconds: a pending order opened at 1000 is kept at 87400 and expires
// at 87401.
OrderJournal::Outcome OrderJournal::Settle(std::string_view asked, std::string_view answered, int32_t status) {
  const std::optional<Entry> entry = Find(asked);
  Outcome outcome = Outcome::Pending;
  if (status == static_cast<int32_t>(QueryOrderState::PaySuccess) && answered != asked) {
    DebugLog::LogError("order journal: the answer for " + std::string(asked) + " says paid but names the order " +
                       std::string(answered) + "; nothing granted");
    outcome = Outcome::OtherOrder;
  } else if (status == static_cast<int32_t>(QueryOrderState::PaySuccess)) {
    // Grant removes the entry, so a second paid answer finds none and hands out nothing.
    outcome = entry ? Grant(*entry) : Outcome::AlreadyGranted;
  } else if (IsFinalUnpaid(status)) {
    if (entry) Remove(asked);
    outcome = Outcome::Unpaid;
  } else if (entry && Now() - entry->time > kMaxAgeSeconds) {
    Remove(asked);
    outcome = Outcome::Expired;
  }
  if (outcome == Outcome::Unpaid || outcome == Outcome::Expired)
    PurchaseHistory::Closed(asked, PurchaseHistory::State::Failed);
  DebugLog::Log("order journal: " + std::string(asked) + " status=" + std::to_string(status) + ": " + Name(outcome));
  // The callbacks take a string reference, while asked is only a view.
  const std::string order(asked);
  onSettled.Invoke(order, outcome);
  return outcome;
}

void OrderJournal::Update() {
  // The first check once the shop listens for grants (its scene comes after the loading one).
  if (startChecked_) return;
  const FunctionDefine* hub = FunctionDefine::Instance;
  if (!hub || hub->chargeSuccessCallBackParams1.Empty()) return;
  // Set once; from here on OnApplicationFocus repeats the checks, while focus gained earlier is
  // ignored.
  startChecked_ = true;
  CheckOpenOrders();
}

void OrderJournal::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && startChecked_) CheckOpenOrders();
}

void OrderJournal::CheckOpenOrders() {
  // Entries returns a copy, so orders may leave the journal while the loop runs.
  for (const Entry& entry : Entries()) {
    // Focus may return before a reply does; asking_ keeps such an order from being asked about
    // twice.
    if (held_.contains(KeyOf(entry)) || asking_.contains(KeyOf(entry))) continue;
    Check(entry);
  }
}

void OrderJournal::Refused(const std::string& order, const PayCenterResponse& response) {
  // Only this one code closes the order. A failed reply without an error, or with another code,
  // says nothing final about the payment.
  if (!response.error || response.error->error_code != PayCenterError::kNoSuchOrder) {
    Unanswered(order, "the server refused: " + response.ErrorString());
    return;
  }
  // Never made on the server (its launch did not arrive): nothing was paid for it.
  asking_.erase(order);
  Remove(order);
  PurchaseHistory::Closed(order, PurchaseHistory::State::Failed);
  DebugLog::LogWarning("order journal: " + order + ": " + Name(Outcome::NoSuchOrder) +
                       " (error_code=" + std::to_string(PayCenterError::kNoSuchOrder) + ")");
  onSettled.Invoke(order, Outcome::NoSuchOrder);
}

void OrderJournal::Unanswered(const std::string& order, const std::string& why) {
  asking_.erase(order);
  Outcome outcome = Outcome::Unreachable;
  // An order no longer in the journal has no age to judge and is reported as Unreachable.
  const std::optional<Entry> entry = Find(order);
  if (entry && Now() - entry->time > kMaxAgeSeconds) {
    Remove(order);
    PurchaseHistory::Closed(order, PurchaseHistory::State::Failed);
    outcome = Outcome::Expired;
  }
  DebugLog::LogWarning("order journal: no answer about " + order + " (" + why + "): " + Name(outcome));
  onSettled.Invoke(order, outcome);
}

void OrderJournal::Check(const Entry& entry) {
  const std::string order = KeyOf(entry);
  // Inserted before the request goes out and erased before onSettled is told, so a listener that
  // starts a new check can have the order asked about again.
  asking_.insert(order);
  if (entry.order.empty()) {
    CheckLaunch(entry);
    return;
  }
  if (entry.road == kRoadGameServer) {
    auto request = std::make_unique<ChargeWebviewCommitRequest>(
        order, std::string(), std::string(), [this, life = life_.Watch(), order](const Response& response) {
          // The reply may come after this component is gone, so the token is tested before any
          // member is used.
          if (!life.Alive()) return;
          const auto* commit = response.As<ChargeWebviewCommitResponse>();
          if (response.code != 0 || !commit) {
            Unanswered(order, response.code < 0 ? "no answer" : "code " + std::to_string(response.code));
            return;
          }
          asking_.erase(order);
          Settle(order, commit->data.order_id, commit->data.status);
        });
    request->waitForTurn = true;
    HttpRequest::Post(std::move(request));
    return;
  }
  auto request =
      std::make_unique<QueryOrderRequest>(order, [this, life = life_.Watch(), order](const std::string& text) {
        if (!life.Alive()) return;
        const auto response = PayCenterResponse::ToObject<QueryOrderResponse>(text);
        if (response.IsFailed()) {
          Refused(order, response);
          return;
        }
        asking_.erase(order);
        Settle(order, response.data.order_no, response.data.status);
      });
  request->OnUnreachable = [this, life = life_.Watch(), order] {
    if (life.Alive()) Unanswered(order, "no answer");
  };
  request->waitForTurn = true;
  PayCenterRequest::Get(std::move(request));
}

void OrderJournal::CheckLaunch(const Entry& entry) {
  // The launch answer never came: the order is asked for by the app's own id.
  const std::string appOrder = entry.app_order_id;
  auto request = std::make_unique<QueryOrderRequest>(
      std::string(), [this, life = life_.Watch(), appOrder](const std::string& text) {
        if (!life.Alive()) return;
        const auto response = PayCenterResponse::ToObject<QueryOrderResponse>(text);
        if (response.IsFailed()) {
          Refused(appOrder, response);
          return;
        }
        // Launched would read an empty number as a failed launch and erase the entry, so this
        // answer must not reach it.
        if (response.data.order_no.empty()) {
          Unanswered(appOrder, "the answer names no order");
          return;
        }
        asking_.erase(appOrder);
        if (response.data.app_order_id != appOrder) {
          // The two names differ here, so a paid status ends as OtherOrder and grants nothing.
          Settle(appOrder, response.data.app_order_id, response.data.status);
          return;
        }
        // Launched must come first: it files the entry under the number that Settle then looks up.
        // Otherwise Settle would find no entry and report AlreadyGranted without granting the
        // pack.
        Launched(appOrder, response.data.order_no);
        Settle(response.data.order_no, response.data.order_no, response.data.status);
      });
  request->AddParam("app_order_id", appOrder);
  request->OnUnreachable = [this, life = life_.Watch(), appOrder] {
    if (life.Alive()) Unanswered(appOrder, "no answer");
  };
  request->waitForTurn = true;
  PayCenterRequest::Get(std::move(request));
}

}  // namespace qm

#include "payment/purchase_history.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/json_depth.h"
#include "engine/services/preference_store.h"
#include "net/common/json_helper.h"
#include "net/util/debug_log.h"

namespace qm {

QM_JSON_RECORD(PurchaseHistory::Entry, order, time, productId, count, amount, state)

PurchaseHistory::State PurchaseHistory::Entry::GetState() const {
  switch (state) {
    case static_cast<int32_t>(State::Paid): return State::Paid;
    case static_cast<int32_t>(State::Failed): return State::Failed;
    default: return State::Waiting;
  }
}

std::string PurchaseHistory::StateKey(State state) {
  switch (state) {
    case State::Paid: return "Purchase_paid";
    case State::Failed: return "Purchase_failed";
    case State::Waiting: break;
  }
  return "Purchase_waiting";
}

std::vector<PurchaseHistory::Entry> PurchaseHistory::Entries() {
  const PreferenceStore* store = PreferenceStore::Main();
  const std::string text = store ? store->GetString(kPreference) : std::string();
  if (text.empty()) return {};
  std::vector<Entry> entries;
  try {
    if (std::string problem = JsonDepth::Problem(text); !problem.empty()) throw std::runtime_error(problem);
    for (const Json& item : Json::parse(text)) {
      Entry entry;
      from_json(item, entry);
      entries.push_back(std::move(entry));
    }
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("purchase history: unreadable (") + e.what() + "); it starts again");
    return {};
  }
  return entries;
}

void PurchaseHistory::Write(const std::vector<Entry>& entries) {
  PreferenceStore* store = PreferenceStore::Main();
  if (!store) return;
  Json list = Json::array();
  for (size_t i = 0; i < entries.size() && i < kMaxEntries; ++i) {
    Json item;
    to_json(item, entries[i]);
    list.push_back(std::move(item));
  }
  if (!store->SetString(kPreference, JsonHelper::Dump(list)))
    DebugLog::LogError("purchase history: could not be stored");
}

void PurchaseHistory::Opened(const std::string& order, const Commodity& commodity, int64_t time) {
  std::vector<Entry> entries = Entries();
  std::erase_if(entries, [&](const Entry& e) { return e.order == order; });
  const auto count = commodity.extra_items.find("2");
  Entry entry{order,
              time,
              commodity.productId,
              count == commodity.extra_items.end() ? 0 : static_cast<int32_t>(count->second),
              commodity.amount,
              static_cast<int32_t>(State::Waiting)};
  // Newest first; the oldest go beyond the cap.
  entries.insert(std::upper_bound(entries.begin(), entries.end(), entry,
                                  [](const Entry& a, const Entry& b) { return a.time > b.time; }),
                 std::move(entry));
  Write(entries);
}

void PurchaseHistory::Renamed(std::string_view from, const std::string& to) {
  std::vector<Entry> entries = Entries();
  for (Entry& e : entries)
    if (e.order == from) e.order = to;
  Write(entries);
}

void PurchaseHistory::Closed(std::string_view order, State state) {
  std::vector<Entry> entries = Entries();
  for (Entry& e : entries)
    if (e.order == order) e.state = static_cast<int32_t>(state);
  Write(entries);
}

}  // namespace qm

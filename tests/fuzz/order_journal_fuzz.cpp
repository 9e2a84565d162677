// The order journal as the preference store holds it: read as the payment screens read it at
// start, each order looked up, and a new order written beside what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "payment/order_journal.h"

namespace {

qm::PreferenceStore& Store() {
  static qm::PreferenceStore* store = [] {
    std::string name = (std::filesystem::temp_directory_path() / "qm_fuzz_journal_XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    return new qm::PreferenceStore(name);
  }();
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  qm::PreferenceStore& store = Store();
  store.DeleteAll();
  store.SetString(qm::OrderJournal::kPreference, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<qm::OrderJournal::Entry> read = qm::OrderJournal::Entries();
  for (const qm::OrderJournal::Entry& entry : read) {
    const std::string& key = entry.order.empty() ? entry.app_order_id : entry.order;
    if (!qm::OrderJournal::Find(key)) __builtin_trap();
  }
  qm::OrderJournal::Entry added;
  added.order = "fuzz-order";
  added.app_order_id = "fuzz-app-order";
  if (qm::OrderJournal::Open(added) && !qm::OrderJournal::Find("fuzz-order")) __builtin_trap();
  qm::Log::Clear();
  return 0;
}

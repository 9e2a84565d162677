#include "screens/purchases_panel.h"

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "net/util/helper_funcs.h"
#include "payment/payment_notice.h"
#include "payment/purchase_history.h"
#include "screens/text/localization.h"

namespace qm {
namespace {

constexpr Color kPaid = Color::Rgb(46, 160, 90);
constexpr Color kWaiting = Color::Rgb(214, 150, 40);
constexpr Color kFailed = Color::Rgb(214, 84, 84);

Color StateColor(PurchaseHistory::State state) {
  switch (state) {
    case PurchaseHistory::State::Paid: return kPaid;
    case PurchaseHistory::State::Failed: return kFailed;
    case PurchaseHistory::State::Waiting: break;
  }
  return kWaiting;
}

std::string PackText(const PurchaseHistory::Entry& entry) {
  const std::string key = "Purchase_" + entry.productId;
  std::string text = Localization::GetText(key);
  // A pack the texts do not name (an older catalogue) shows its count only.
  if (text == key) return "×" + std::to_string(entry.count);
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(entry.count));
  return text;
}

void Set(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

void PurchasesPanel::Show() { view().SetActive(true); }

void PurchasesPanel::Hide() { view().SetActive(false); }

void PurchasesPanel::OnEnable() {
  const std::vector<PurchaseHistory::Entry> entries = PurchaseHistory::Entries();
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (row.view) row.view->SetActive(i < entries.size());
    if (i >= entries.size()) continue;
    const PurchaseHistory::Entry& entry = entries[i];
    const PurchaseHistory::State state = entry.GetState();
    Set(row.pack, PackText(entry));
    Set(row.amount, "$" + HelperFuncs::AutoDoubleCash(entry.amount));
    Set(row.date, PaymentNotice::LocalTime(entry.time));
    Set(row.order, entry.order);
    Set(row.state, Localization::GetText(PurchaseHistory::StateKey(state)));
    if (row.state) row.state->SetColor(StateColor(state));
  }
  if (none) {
    none->view().SetActive(entries.empty());
    none->SetText(Localization::GetText("Purchases_none"));
  }
}

}  // namespace qm

#include "screens/text/lang_controller.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/ui/dropdown.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"

namespace qm {

void LangController::Start() {
  if (!dropdownLang) {
    Log::Error("LangController: no language drop-down");
    return;
  }
  dropdownLang->onValueChanged.Add(this, [this, alive = alive_](int value) {
    if (*alive) DropdownValueChanged(value);
  });
  const PreferenceStore* store = PreferenceStore::Main();
  const int64_t stored = store ? store->GetInt(kSelectedDropdownValue, 0) : 0;
  dropdownLang->SetValue(static_cast<int>(std::clamp<int64_t>(stored, INT_MIN, INT_MAX)));
  Localization::SetLanguage(Language::English);
}

void LangController::OnDestroy() { *alive_ = false; }

void LangController::DropdownValueChanged(int /*value*/) {
  const int value = dropdownLang->value();
  if (PreferenceStore* store = PreferenceStore::Main()) {
    store->SetInt(kSelectedDropdownValue, value);
    store->Flush();
  } else {
    Log::Error("LangController: no preference store to keep the language choice in");
  }
  Log::Info("Selected Dropdown Value: " + std::to_string(value));
}

void LangController::GetDropDowValue() {
  if (!dropdownLang) return;
  const int value = dropdownLang->value();
  if (value >= 0 && value < kLanguageCount) Localization::SetLanguage(static_cast<Language>(value));
}

}  // namespace qm

/*
 * Ties the language drop-down to the stored choice and to Localization. A selection is only
 * written to the preferences; the texts change when GetDropDowValue runs or when
 * ApplyStartLanguage reads the choice back. List positions, stored numbers and Language values are
 * the same 0 to 6, so a plain cast converts them after a range check.
 */
#include "screens/text/lang_controller.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/ui/dropdown.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"
#include "screens/text/system_language.h"

namespace qm {

void LangController::ApplyStartLanguage() {
  const PreferenceStore* store = PreferenceStore::Main();
  // HasKey tells a stored 0, which is English, from no choice at all.
  if (store && store->HasKey(kSelectedDropdownValue)) {
    const int64_t stored = store->GetInt(kSelectedDropdownValue, 0);
    // Checked as 64 bits before the cast, so a stored 7 or -1 falls through to the system's
    // language.
    if (stored >= 0 && stored < kLanguageCount) {
      Localization::SetLanguage(static_cast<Language>(stored));
      Log::Info("language: " + std::string(LanguageCode(Localization::CurrentLanguage())) + ", as chosen");
      return;
    }
    Log::Warning("language: the stored choice " + std::to_string(stored) + " is no language; the system's is used");
  }
  Localization::SetLanguage(SystemLanguage::FromEnvironment());
  Log::Info("language: " + std::string(LanguageCode(Localization::CurrentLanguage())) + ", from the system");
}

void LangController::Start() {
  if (!dropdownLang) {
    Log::Error("LangController: no language drop-down");
    return;
  }
  dropdownLang->onValueChanged.Add(this, [this, life = life_.Watch()](int value) {
    if (life.Alive()) DropdownValueChanged(value);
  });
  // The list shows the language the texts are in (start-up applied the stored choice).
  dropdownLang->SetValue(static_cast<int>(Localization::CurrentLanguage()));
}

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

// Leaves the language alone when the list is missing or its value is outside 0 to 6.
void LangController::GetDropDowValue() {
  if (!dropdownLang) return;
  const int value = dropdownLang->value();
  if (value >= 0 && value < kLanguageCount) Localization::SetLanguage(static_cast<Language>(value));
}

}  // namespace qm

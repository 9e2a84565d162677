#pragma once

#include "engine/core/life_token.h"
#include "engine/ui/component.h"

namespace qm {

class Dropdown;

// The language chooser next to the language drop-down: the choice is stored at once, and it
// becomes the current language when the control bound to GetDropDowValue is used, or at the
// next start. A first start, with nothing stored, speaks the system locale's language.
class LangController : public Component {
 public:
  // Plain integer preference: the index last chosen in the list.
  static constexpr const char* kSelectedDropdownValue = "SelectedDropdownValue";

  // Entries: the seven languages in chooser order (see LanguageNames()).
  Dropdown* dropdownLang = nullptr;

  // At start-up: the stored choice, else the system's language.
  static void ApplyStartLanguage();

  void Start() override;

  void DropdownValueChanged(int value);
  void GetDropDowValue();

 private:
  // The list may outlive this object (or go first): its subscription checks this token.
  LifeToken life_;
};

}  // namespace qm

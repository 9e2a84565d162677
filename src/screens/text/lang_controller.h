#pragma once

#include <memory>

#include "engine/ui/component.h"

namespace qm {

class Dropdown;

// The language chooser next to the language drop-down: the choice is stored at once, and it
// becomes the current language only when the control bound to GetDropDowValue is used. Every
// run starts in English, with the stored choice already shown in the list.
class LangController : public Component {
 public:
  // Plain integer preference: the index last chosen in the list.
  static constexpr const char* kSelectedDropdownValue = "SelectedDropdownValue";

  // Entries: the seven languages in chooser order (see LanguageNames()).
  Dropdown* dropdownLang = nullptr;

  void Start() override;
  void OnDestroy() override;

  void DropdownValueChanged(int value);
  void GetDropDowValue();

 private:
  // The list may outlive this object (or go first): its subscription checks this flag.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm

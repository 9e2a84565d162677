#pragma once

#include "screens/popup_controller.h"

namespace qm {

class Label;

// The remove-advertisements pop-up: a pop-up that only makes itself known as `instance`, from
// the moment it is made (shown or not) until it goes.
class RemoveAdsPopup : public PopupController {
 public:
  static inline RemoveAdsPopup* instance = nullptr;

  Label* bodyText = nullptr;

  RemoveAdsPopup() { instance = this; }
  ~RemoveAdsPopup() override;

  // The close control.
  void OnClose();
};

}  // namespace qm

#pragma once

#include <vector>

#include "engine/ui/component.h"

namespace qm {

class Label;
class View;

// The shop's "Your purchases" list: the newest orders of the purchase history, one row each
// (pack, amount, date, order number and whether it is paid, waiting or failed), in the player's
// language, filled each time it is shown.
class PurchasesPanel : public Component {
 public:
  struct Row {
    View* view = nullptr;
    Label* pack = nullptr;
    Label* amount = nullptr;
    Label* date = nullptr;
    Label* order = nullptr;
    Label* state = nullptr;
  };
  std::vector<Row> rows;
  Label* none = nullptr;  // shown while there is nothing to list

  void Show();
  void Hide();
  void OnEnable() override;
};

}  // namespace qm

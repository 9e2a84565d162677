#pragma once

#include "engine/ui/component.h"

namespace qm {

class Label;

// The labels of a shop view: each one present gets its text from the text table whenever the
// view is shown.
class IAPUI : public Component {
 public:
  Label* titlePanel = nullptr;
  Label* removeads = nullptr;
  Label* desRemove = nullptr;
  Label* desUndo = nullptr;
  Label* desHint = nullptr;
  Label* video = nullptr;

  void OnEnable() override;
};

}  // namespace qm

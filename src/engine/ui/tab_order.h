#pragma once

#include "engine/ui/component.h"

namespace qm {

// A control's place in the Tab order of its layer, where reading order is not the order of the
// task (a form's close button sits at the top but comes last). Controls that carry one come
// first, by `index`; the others follow in reading order.
class TabOrder : public Component {
 public:
  explicit TabOrder(int place) : index(place) {}
  int index;
};

}  // namespace qm

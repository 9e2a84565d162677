#pragma once

#include "engine/ui/component.h"

namespace qm {

// The persistent placeholder for native advertisements, one per run: the first one made wins
// and a later copy removes itself at once. The screen manager keeps a reference to it.
class TessalyNativeInstance : public Component {
 public:
  static inline bool alreadyCreate = false;

  void Awake() override;
  void OnDestroy() override;

 private:
  bool winner_ = false;
};

}  // namespace qm

#pragma once

#include "engine/ui/component.h"

namespace qm {

// Starts the advertising service when it starts: once the service is ready, the banner along
// the bottom and, when the player has not answered it yet, the consent prompt.
class AdmobController : public Component {
 public:
  void Start() override;
};

}  // namespace qm

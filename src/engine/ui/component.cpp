#include "engine/ui/component.h"

#include "engine/ui/view.h"

namespace qm {

void Component::DestroyOwner() { view().Destroy(); }

}  // namespace qm

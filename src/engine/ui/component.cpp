/*
 * Ties a component's destruction and active state to the view it sits on.
 */
#include "engine/ui/component.h"

#include "engine/ui/view.h"

namespace qm {

void Component::DestroyOwner() { view().Destroy(); }

// A component without a view counts as inactive.
bool Component::OwnerActive() const { return view_ && view_->ActiveInHierarchy(); }

}  // namespace qm

/*
 * Wraps one view under three pointers and forwards visibility to it; the view must outlive the
 * cell.
 */
#include "payment/base_cell.h"

#include "engine/ui/view.h"

namespace qm {

BaseCell::BaseCell(View& object) : rectTransform(&object), gameObject(&object), transform(&object) {}

bool BaseCell::activeSelf() const { return gameObject->ActiveSelf(); }

void BaseCell::SetActiveSelf(bool active) { gameObject->SetActive(active); }

}  // namespace qm

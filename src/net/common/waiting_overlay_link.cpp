/*
 * Passes a request's wait to the linked overlay, or does nothing without one; both calls test
 * parentEx first, so a wait is hidden under the name it was shown with.
 */
#include "net/common/waiting_overlay_link.h"

#include "engine/ui/view.h"

namespace qm {

void WaitingOverlayLink::ShowFor(std::string_view name, View* parent, View* parentEx, std::string_view desc) {
  if (!linked_) return;
  if (parentEx) {
    linked_->Show(parentEx, desc);
  } else if (!name.empty()) {
    linked_->Show(name, parent, desc);
  }
}

void WaitingOverlayLink::HideFor(std::string_view name, const View* parentEx) {
  if (!linked_) return;
  if (parentEx) {
    linked_->Hide(parentEx->Name());
  } else if (!name.empty()) {
    linked_->Hide(name);
  }
}

}  // namespace qm

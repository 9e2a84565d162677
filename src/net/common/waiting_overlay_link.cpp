/*
 * Routes a request's wait to the linked overlay, if there is one; show and hide pick the wait's
 * name by the same precedence, parentEx before name, so a hide reaches what its show opened.
 */
#include "net/common/waiting_overlay_link.h"

#include "engine/ui/view.h"

namespace qm {

void WaitingOverlayLink::ShowFor(std::string_view name, View* parent, View* parentEx, std::string_view desc) {
  WaitingOverlayLink* overlay = Linked();
  if (!overlay) return;
  if (parentEx) {
    overlay->Show(parentEx, desc);
  } else if (!name.empty()) {
    overlay->Show(name, parent, desc);
  }
}

void WaitingOverlayLink::HideFor(std::string_view name, const View* parentEx) {
  WaitingOverlayLink* overlay = Linked();
  if (!overlay) return;
  if (parentEx) {
    overlay->Hide(parentEx->Name());
  } else if (!name.empty()) {
    overlay->Hide(name);
  }
}

}  // namespace qm

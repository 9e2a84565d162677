#pragma once

#include <string_view>

#include "engine/core/link_slot.h"

namespace qm {

class View;

// The named waiting overlay the dispatchers show while a request is in flight; the overlay
// links itself here when it is created. Without one linked, waits are not shown.
class WaitingOverlayLink : public LinkSlot<WaitingOverlayLink> {
 public:
  virtual ~WaitingOverlayLink() = default;

  // Shows the wait `name` under `parent` (the overlay's own view when null) with `desc`.
  virtual void Show(std::string_view name, View* parent, std::string_view desc) = 0;
  // The same, named after the parent.
  virtual void Show(View* parent, std::string_view desc) = 0;
  virtual void Hide(std::string_view name) = 0;

  // A request's wait: under `parentEx` (named after it) when set, else the wait `name` under
  // `parent` when the name is not empty, else none.
  static void ShowFor(std::string_view name, View* parent, View* parentEx, std::string_view desc);
  static void HideFor(std::string_view name, const View* parentEx);
};

}  // namespace qm

/*
 * Records the newest host window; destroying an older one changes nothing.
 */
#include "engine/services/host_window.h"

namespace qm {

HostWindow::HostWindow() { main_ = this; }

HostWindow::~HostWindow() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace qm

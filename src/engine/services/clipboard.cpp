/*
 * Records the newest clipboard; destroying an older one leaves the record alone.
 */
#include "engine/services/clipboard.h"

namespace qm {

Clipboard::Clipboard() { main_ = this; }

Clipboard::~Clipboard() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace qm

/*
 * Claims a nonce by inserting it under the lock; the insertion itself reports whether it was new,
 * so two concurrent claims cannot both win.
 */
#include "nonce_registry.h"

namespace qm::sandbox {

bool NonceRegistry::Claim(const std::string& nonce) {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_.insert(nonce).second;
}

}  // namespace qm::sandbox

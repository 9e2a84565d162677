#pragma once

#include <mutex>
#include <string>
#include <unordered_set>

namespace qm::sandbox {

// Nonces of payment-center requests already answered; a nonce is good once.
class NonceRegistry {
 public:
  // True the first time a nonce is claimed, false for every later claim.
  bool Claim(const std::string& nonce);

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> seen_;
};

}  // namespace qm::sandbox

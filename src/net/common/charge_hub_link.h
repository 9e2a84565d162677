#pragma once

#include <string>

#include "engine/core/link_slot.h"

namespace qm {

// The payment configuration the server clients read from the charge hub, which links itself
// here when it is created. Values are read at the moment they are needed; with no hub linked
// every text is empty and every switch off.
class ChargeHubLink : public LinkSlot<ChargeHubLink> {
 public:
  virtual ~ChargeHubLink() = default;

  // Server root: the game-server API is under root + "/api", the payment center under
  // root + "/api/v1".
  [[nodiscard]] virtual std::string ServerRoot() const = 0;
  [[nodiscard]] virtual std::string PayCenterAppKey() const = 0;
  [[nodiscard]] virtual std::string PayCenterAppSecret() const = 0;
  [[nodiscard]] virtual bool IsOpenMessageEncrypt() const = 0;
  [[nodiscard]] virtual std::string MessageEncryptKey() const = 0;
  [[nodiscard]] virtual std::string AuthKey() const = 0;
  [[nodiscard]] virtual std::string BuildCode() const = 0;
};

}  // namespace qm

#pragma once

#include <string>

#include "net/common/charge_hub_link.h"

namespace qm::fuzz {

// A charge hub's payment configuration for the fuzz targets: no servers, and an application
// secret of the size the page scripts are enciphered under. Links itself while it lives.
class FixedHub : public ChargeHubLink {
 public:
  static constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

  FixedHub();
  FixedHub(const FixedHub&) = delete;
  FixedHub& operator=(const FixedHub&) = delete;

  std::string ServerRoot() const override;
  std::string PayCenterAppKey() const override;
  std::string PayCenterAppSecret() const override;
  bool IsOpenMessageEncrypt() const override;
  std::string MessageEncryptKey() const override;
  std::string AuthKey() const override;
  std::string BuildCode() const override;
};

}  // namespace qm::fuzz

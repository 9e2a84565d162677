#pragma once

#include <string>

#include "net/common/json.h"

namespace qm {

// One payment channel.
struct ChargeChannel {
  std::string name;
  std::string method;
  std::string merchant_id;
};
QM_JSON_DECLARE(ChargeChannel)

}  // namespace qm

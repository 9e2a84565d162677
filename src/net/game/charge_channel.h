#pragma once

#include <string>

#include "net/common/json_helper.h"

namespace qm {

// One payment channel.
struct ChargeChannel {
  std::string name;
  std::string method;
  std::string merchant_id;
};
QM_JSON_RECORD(ChargeChannel, name, method, merchant_id)

}  // namespace qm

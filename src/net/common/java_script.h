#pragma once

#include <string>

#include "net/common/json.h"

namespace qm {

// A script for the payment page, injected into pages whose URL contains `sub_string`.
struct JavaScript {
  std::string sub_string;
  std::string script;
};
QM_JSON_DECLARE(JavaScript)

}  // namespace qm

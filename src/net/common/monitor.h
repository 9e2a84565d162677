#pragma once

#include <string>
#include <vector>

#include "net/common/json.h"

namespace qm {

// The URL fragments that mark the end of a payment page.
struct Monitor {
  std::vector<std::string> sub_string;
};
QM_JSON_DECLARE(Monitor)

}  // namespace qm

#pragma once

#include <string>

#include "net/common/json.h"

namespace qm {

// One extra input a payment channel asks the player for.
struct FormField {
  std::string key;
  std::string type;
  std::string title;
  std::string placeholder;
};
QM_JSON_DECLARE(FormField)

}  // namespace qm

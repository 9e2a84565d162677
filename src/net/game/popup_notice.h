#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"

namespace qm {

// A notice the game server asks the client to show.
struct PopupNotice {
  int32_t id = 0;
  int32_t type = 0;
  int32_t start_time = 0;
  int32_t end_time = 0;
  std::string title;
  std::string describe;
};
QM_JSON_DECLARE(PopupNotice)

}  // namespace qm

#pragma once

#include <string>

#include "net/common/json.h"

namespace qm {

// One notification carried by a game-server reply.
struct HttpNotification {
  std::string name;
};
QM_JSON_DECLARE(HttpNotification)

}  // namespace qm

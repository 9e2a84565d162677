/*
 * Registers the newest store as current and names statuses.
 */
#include "engine/services/app_store.h"

namespace qm {

AppStore::AppStore() { main_ = this; }

AppStore::~AppStore() {
  if (main_ == this) main_ = nullptr;
}

const char* AppStore::StatusName(Status status) {
  switch (status) {
    case Status::Ok: return "Ok";
    case Status::Unavailable: break;
  }
  // Values outside the enum end here too.
  return "Unavailable";
}

}  // namespace qm

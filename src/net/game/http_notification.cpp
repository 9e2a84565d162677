/*
 * Gives HttpNotification its JSON form, with name as the one member.
 */
#include "net/game/http_notification.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(HttpNotification, name)

}  // namespace qm

/*
 * Maps the fields of a popup notice to JSON.
 */
#include "net/game/popup_notice.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(PopupNotice, id, type, start_time, end_time, title, describe)

}  // namespace qm

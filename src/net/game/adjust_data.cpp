/*
 * Lists the members of AdjustData that take part in its JSON conversion.
 */
#include "net/game/adjust_data.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(AdjustData, amount, is_push)

}  // namespace qm

/*
 * Lists the stored members in Balance's JSON form; Cash and Diamond are computed.
 */
#include "net/game/balance.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(Balance, money, chips, bonus)

}  // namespace qm

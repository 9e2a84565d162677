/*
 * Maps the payment center's error code and message to JSON.
 */
#include "net/paycenter/pay_center_error.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(PayCenterError, error_code, error_msg)

}  // namespace qm

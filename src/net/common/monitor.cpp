/*
 * Generates the JSON converters for a record whose single member is a list of texts.
 */
#include "net/common/monitor.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(Monitor, sub_string)

}  // namespace qm

/*
 * Generates the JSON converters for one input record; members are written in the listed order.
 */
#include "net/common/form_field.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(FormField, key, type, title, placeholder)

}  // namespace qm

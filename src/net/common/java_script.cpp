/*
 * Generates the JSON converters for one script record; absent or null members keep their defaults.
 */
#include "net/common/java_script.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(JavaScript, sub_string, script)

}  // namespace qm

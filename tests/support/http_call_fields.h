#pragma once

#include <string>
#include <vector>

#include "engine/services/http_call.h"

namespace qm::test {

// The form fields of a call, as the server reads them.
std::vector<std::string> FieldNames(const HttpCall& call);
// The value of the field `name`, or "<none>" when the call has no such field.
std::string FieldValue(const HttpCall& call, const std::string& name);

}  // namespace qm::test

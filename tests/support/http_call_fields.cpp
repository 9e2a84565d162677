/*
 * Reads a call's form in stored order: repeated names are all listed, and a value comes from the
 * first field that matches.
 */
#include "support/http_call_fields.h"

namespace qm::test {

std::vector<std::string> FieldNames(const HttpCall& call) {
  std::vector<std::string> names;
  for (const HttpCall::Field& field : call.form) names.push_back(field.name);
  return names;
}

std::string FieldValue(const HttpCall& call, const std::string& name) {
  for (const HttpCall::Field& field : call.form)
    if (field.name == name) return field.value;
  return "<none>";
}

}  // namespace qm::test

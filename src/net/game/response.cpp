/*
 * Implements the shared reply envelope: its special members, its JSON mapping, its text form and
 * the test for activity-end codes.
 */
#include "net/game/response.h"

#include "net/common/json_helper.h"

namespace qm {

Response::Response() = default;
Response::Response(const Response&) = default;
Response& Response::operator=(const Response&) = default;
Response::~Response() = default;

QM_JSON_RECORD(Response, code, time, message, error, errors, tag, popup_notice, notification)

bool Response::IsActivityEndCode(int32_t value) {
  // Two distinct codes count as an ended activity, so callers need not compare both.
  return value == static_cast<int32_t>(HttpRespCode::ActivityEnd) ||
         value == static_cast<int32_t>(HttpRespCode::ProgressionRecharge_ActivityEnd);
}

std::string Response::ToJson() const { return JsonHelper::ToJson(*this); }

}  // namespace qm

#pragma once

#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply to a channel form: the envelope alone.
class ChargeFormCommitResponse : public JsonRecord<ChargeFormCommitResponse, Response> {};

}  // namespace qm

#include "net/game/messages/charge_form_commit_response.h"

#include "net/common/json_helper.h"

namespace qm {

// The envelope's converters serve: only its ToJson is compiled here.
template std::string JsonRecord<ChargeFormCommitResponse, Response>::ToJson() const;

}  // namespace qm

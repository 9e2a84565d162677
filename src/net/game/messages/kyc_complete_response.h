/*
 * Declares the completion reply, which puts two status numbers inside the shared envelope.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply to a finished identity check.
class KYCCompleteResponse : public JsonRecord<KYCCompleteResponse, Response> {
 public:
  struct Data {
    int32_t status = 0;
    int32_t kyc_status = 0;
  };

  Data data;
};
// Data is declared for conversion too, since the reply carries it.
QM_JSON_DECLARE(KYCCompleteResponse::Data)
QM_JSON_DECLARE(KYCCompleteResponse)

}  // namespace qm

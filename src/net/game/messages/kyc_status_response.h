#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply with the identity-check state of a level.
class KYCStatusResponse : public JsonRecord<KYCStatusResponse, Response> {
 public:
  struct Data {
    int32_t status = 0;
    std::string kyc_level;
  };

  Data data;
};
QM_JSON_DECLARE(KYCStatusResponse::Data)
QM_JSON_DECLARE(KYCStatusResponse)

}  // namespace qm

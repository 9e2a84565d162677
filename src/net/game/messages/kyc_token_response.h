/*
 * Carries a token and a status number under `data`; both have defined defaults, so
 * Response::ToObject can return a default-built failure reply.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply with an identity-check token.
class KYCTokenResponse : public JsonRecord<KYCTokenResponse, Response> {
 public:
  struct Data {
    int32_t status = 0;
    std::string token;
  };

  Data data;
};
QM_JSON_DECLARE(KYCTokenResponse::Data)
QM_JSON_DECLARE(KYCTokenResponse)

}  // namespace qm

#pragma once

#include <string>
#include <vector>

#include "net/common/form_field.h"
#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply with the recommended channel and its extra inputs.
class ChargeRecommendChannelResponse : public JsonRecord<ChargeRecommendChannelResponse, Response> {
 public:
  struct Data {
    std::string channel;
    std::vector<FormField> fields;
  };

  Data data;
};
QM_JSON_DECLARE(ChargeRecommendChannelResponse::Data)
QM_JSON_DECLARE(ChargeRecommendChannelResponse)

}  // namespace qm

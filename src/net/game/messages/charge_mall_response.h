/*
 * Declares the catalogue reply: two commodity lists and a small config inside the shared envelope.
 */
#pragma once

#include <string>
#include <vector>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/commodity.h"
#include "net/game/response.h"

namespace qm {

// Reply with the shop catalogue.
class ChargeMallResponse : public JsonRecord<ChargeMallResponse, Response> {
 public:
  using Commodity = ::qm::Commodity;
  struct Config {
    std::string diamond;
  };
  struct Data {
    std::vector<Commodity> list;
    Config config;
    // Has the same element type as list but is kept apart from it.
    std::vector<Commodity> season_card_list;
  };

  Data data;
};
// The nested types are declared for conversion as well, since the reply carries them inside data.
QM_JSON_DECLARE(ChargeMallResponse::Config)
QM_JSON_DECLARE(ChargeMallResponse::Data)
QM_JSON_DECLARE(ChargeMallResponse)

}  // namespace qm

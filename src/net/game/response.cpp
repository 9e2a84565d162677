#include "net/game/response.h"

namespace qm {

bool Response::IsActivityEndCode(int32_t value) {
  return value == static_cast<int32_t>(HttpRespCode::ActivityEnd) ||
         value == static_cast<int32_t>(HttpRespCode::ProgressionRecharge_ActivityEnd);
}

std::string Response::ToJson() const { return JsonHelper::ToJson(*this); }

}  // namespace qm

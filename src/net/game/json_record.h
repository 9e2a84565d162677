#pragma once

#include <string>

#include "net/game/json_helper.h"

namespace qm {

// A reply record's own ToJson: the whole record (envelope and data), not only the base's part.
template <typename Self, typename Base>
class JsonRecord : public Base {
 public:
  [[nodiscard]] std::string ToJson() const override { return JsonHelper::ToJson(static_cast<const Self&>(*this)); }
};

}  // namespace qm

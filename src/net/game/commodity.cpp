#include "net/game/commodity.h"

#include "net/common/json_helper.h"

#include <cmath>
#include <limits>

namespace qm {

QM_JSON_RECORD(Commodity, id, type, amount, extra_items, posision, first_buy, productId, extra_recommend)

double Commodity::Extra(const std::string& key) const {
  const auto it = extra_items.find(key);
  return it == extra_items.end() ? 0 : it->second;
}

int32_t Commodity::Truncated(double value) {
  // A value outside the 32-bit range (or not a number) has no sensible id: 0.
  const double whole = std::trunc(value);
  if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(whole);
}

}  // namespace qm

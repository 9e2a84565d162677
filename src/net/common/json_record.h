#pragma once

#include <string>

namespace qm {

// A reply record's own ToJson: the whole record (envelope and data), not only the base's part.
// QM_JSON_DERIVED_RECORD defines it with the record's converters.
template <typename Self, typename Base>
class JsonRecord : public Base {
 public:
  [[nodiscard]] std::string ToJson() const override;
};

}  // namespace qm

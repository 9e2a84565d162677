#pragma once

#include <functional>
#include <string_view>

#include "net/common/json.h"

namespace qm {

// Reply texts read into records whose converters are declared (QM_JSON_DECLARE), without the
// JSON library in the reader's own code.
class JsonText {
 public:
  // Hands `text` as a JSON object to `fill`. Throws (a std::exception) when the text is not
  // JSON, nests too deep or is not an object, and passes on what `fill` throws (a member of the
  // wrong kind for its field).
  static void Read(std::string_view text, const std::function<void(const Json&)>& fill);

  template <typename T>
  static T ToObject(std::string_view text) {
    T record{};
    Read(text, [&record](const Json& json) { from_json(json, record); });
    return record;
  }
};

}  // namespace qm

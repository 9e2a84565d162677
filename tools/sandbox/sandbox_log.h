#pragma once

#include <string_view>

namespace qm::sandbox {

// One line per event on stderr. Callers pass API names, order numbers and outcomes only:
// never a key, a signature secret or card data.
class SandboxLog {
 public:
  static void Info(std::string_view text);
};

}  // namespace qm::sandbox

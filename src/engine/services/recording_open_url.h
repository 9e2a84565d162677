#pragma once

#include <string>
#include <vector>

#include "engine/services/open_url.h"

namespace qm {

// An opener that opens nothing and keeps the links it was given, after the same checks as the
// real one: for tests, and for runs that must not start programs (offscreen bots).
class RecordingOpenUrl final : public OpenUrl {
 public:
  // The links that passed the checks, in order.
  [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
  void Clear() { opened_.clear(); }
  // What Launch answers (false acts out a system that cannot open links).
  bool succeed = true;

 protected:
  bool Launch(const std::string& url) override;

 private:
  std::vector<std::string> opened_;
};

}  // namespace qm

#pragma once

#include <string>

#include "engine/services/clipboard.h"

namespace qm {

// The desktop's clipboard through SDL. Without a display (offscreen) there is no system
// clipboard: the text is then kept here for the run, so copying and reading back still work.
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view utf8) override;
  [[nodiscard]] std::string GetText() const override;

 private:
  static bool HaveDisplay();

  std::string kept_;
};

}  // namespace qm

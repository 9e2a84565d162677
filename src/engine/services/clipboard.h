#pragma once

#include <string>
#include <string_view>

namespace qm {

// The system clipboard, for copying text out of the program.
class Clipboard {
 public:
  Clipboard();
  virtual ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // The clipboard made last, until it goes; nullptr when there is none.
  static Clipboard* Main() { return main_; }

  // False (logged) when the text could not be placed.
  virtual bool SetText(std::string_view utf8) = 0;
  // Empty when there is no text.
  [[nodiscard]] virtual std::string GetText() const = 0;

 private:
  static inline Clipboard* main_ = nullptr;
};

}  // namespace qm

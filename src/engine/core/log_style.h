#pragma once

#include <string>
#include <string_view>

namespace qm {

// Log lines carry colour tags ("<color=red>text</color>", "<color=#8D6DFFFF>text</color>").
// A terminal shows them as colours; a file or a pipe gets the bare text.
class LogStyle {
 public:
  // The tags as ANSI colour sequences (24-bit), each tagged span reset at its end.
  static std::string ToTerminal(std::string_view line);
  // The line without its tags.
  static std::string Strip(std::string_view line);

 private:
  static std::string Convert(std::string_view line, bool colour);
};

}  // namespace qm

#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace qm {

// The diagnostic log as the server clients and payment screens write it: a colour tag in
// front and "</color>" behind marks the source of a line. Never pass a key, a secret or
// card data.
class DebugLog {
 public:
  static constexpr std::string_view End = "</color>";
  static constexpr std::string_view HttpRequest = "<color=#00C4FDFF>";
  static constexpr std::string_view HttpResponse = "<color=#8D6DFFFF>";
  static constexpr std::string_view HttpWarning = "<color=yellow>";
  static constexpr std::string_view HttpError = "<color=orange>";
  static constexpr std::string_view Deposit = "<color=purple>";
  static constexpr std::string_view DepositWarning = "<color=yellow>";
  static constexpr std::string_view DepositError = "<color=orange>";

  static void Log(std::string_view text) { qm::Log::Info(text); }
  static void LogWarning(std::string_view text) { qm::Log::Warning(text); }
  static void LogError(std::string_view text) { qm::Log::Error(text); }

  // `text` between a colour tag and the closing tag.
  static std::string Wrap(std::string_view tag, std::string_view text) {
    std::string line;
    line.reserve(tag.size() + text.size() + End.size());
    line.append(tag).append(text).append(End);
    return line;
  }

  static void Red(std::string_view text) { Tagged("<color=red>", text); }
  static void Green(std::string_view text) { Tagged("<color=green>", text); }
  static void Blue(std::string_view text) { Tagged("<color=blue>", text); }
  static void Yellow(std::string_view text) { Tagged("<color=yellow>", text); }
  static void Orange(std::string_view text) { Tagged("<color=orange>", text); }
  static void Purple(std::string_view text) { Tagged("<color=purple>", text); }
  static void Black(std::string_view text) { Tagged("<color=black>", text); }
  static void Grey(std::string_view text) { Tagged("<color=grey>", text); }

 private:
  static void Tagged(std::string_view tag, std::string_view text) { Log(Wrap(tag, text)); }
};

}  // namespace qm

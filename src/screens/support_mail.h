#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The support e-mail: a mailto link to the configured support address with the subject
// "Contact us" and a body naming the user id, the application's version, the machine's model
// and its operating system, opened by the system's mail program.
class SupportMail {
 public:
  static constexpr const char* kSubject = "Contact us";
  // {0}: the details; the dash line is 30 hyphens.
  static constexpr const char* SupportEmailBody =
      "{0}\n------------------------------\nPlease tell us how can we help you:\n";

  // The link for these details. The subject and the body are percent-encoded whole (every byte
  // but letters, digits and "-._~"), so no value (a model name with "&" in it) can add to the
  // link's fields; line breaks become %0A.
  static std::string Link(std::string_view address, int32_t userId, std::string_view version, std::string_view model,
                          std::string_view operatingSystem);
  // Opens the link for this installation (the charge hub's support address and user id, the
  // device's facts); false, logged, when there is no address or nothing to open it with.
  static bool Send();
  // Whether there is a support address to write to.
  static bool HasAddress();

  static std::string PercentEncode(std::string_view text);
};

}  // namespace qm

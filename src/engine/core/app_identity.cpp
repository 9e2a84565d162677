/*
 * Keeps the program's identity in one static that is built on first use from the executable's file
 * name, so a read before Set still gets usable names.
 */
#include "engine/core/app_identity.h"

#include <cctype>
#include <cerrno>
#include <utility>

namespace qm {
namespace {

AppIdentity Unset() {
  const std::string file = program_invocation_short_name;
  std::string prefix;
  // An executable called my-tool gets the prefix MY_TOOL_.
  for (const unsigned char c : file) prefix += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
  return {file, file, prefix + '_', {}, {}};
}

AppIdentity& Slot() {
  static AppIdentity identity = Unset();
  return identity;
}

}  // namespace

const AppIdentity& AppIdentity::Current() { return Slot(); }

void AppIdentity::Set(AppIdentity identity) { Slot() = std::move(identity); }

std::string AppIdentity::MessageFunction() const { return folder + "PostMessage"; }

}  // namespace qm

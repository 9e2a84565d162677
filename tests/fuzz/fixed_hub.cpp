/*
 * Answers the payment code's configuration questions with constants, so no settings file or server
 * is needed.
 */
#include "fixed_hub.h"

namespace qm::fuzz {

FixedHub::FixedHub() { Link(this); }

std::string FixedHub::ServerRoot() const { return "http://127.0.0.1:1"; }
std::string FixedHub::PayCenterAppKey() const { return "app-key"; }
// The page script target enciphers with this same constant, so its helpers decipher only while
// both match.
std::string FixedHub::PayCenterAppSecret() const { return kSecret; }
bool FixedHub::IsOpenMessageEncrypt() const { return false; }
std::string FixedHub::MessageEncryptKey() const { return {}; }
std::string FixedHub::AuthKey() const { return {}; }
std::string FixedHub::BuildCode() const { return "1"; }

}  // namespace qm::fuzz

/*
 * Stores named texts beside an MD5 tag and hands back only those whose tag still matches.
 * WriteConfig computes the tag from iemi and the value and stores both; ReadConfig recomputes it
 * and falls back to the caller's default on a difference. Both depend on the same iemi, so Init
 * must set it before entries are read or written.
 */
#include "state/storage.h"

#include <openssl/evp.h>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/services/settings.h"

namespace qm {
namespace {

constexpr std::string_view kPrefix = "key_";
constexpr std::string_view kTagSuffix = "_s";

std::string ValueName(std::string_view type) {
  std::string name(kPrefix);
  name.append(type);
  return name;
}

std::string TagName(std::string_view type) {
  std::string name = ValueName(type);
  // With this suffix, the tag of an entry "a" has the same name as the value of an entry "a_s", so
  // no two entry names may differ by just that ending.
  name.append(kTagSuffix);
  return name;
}

PreferenceStore* Store(std::string_view type) {
  PreferenceStore* store = PreferenceStore::Main();
  if (!store) Log::Error("storage: no preference store open for " + std::string(type));
  return store;
}

}  // namespace

std::string Storage::FixedSalt() {
  const Settings* settings = Settings::Main();
  return settings ? settings->GetString(kSaltSetting, kDefaultSalt) : std::string(kDefaultSalt);
}

void Storage::Init(std::string_view identifier) {
  // Built from FixedSalt rather than from the old iemi, so a second Init does not pile up
  // identifiers. It must come before the version check, whose tag is computed with it.
  iemi = std::string(identifier) + FixedSalt();
  if (ReadConfig(TypeVersion, "null") != CurrentVersion) WriteConfig(TypeVersion, CurrentVersion);
}

std::string Storage::md5(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    Log::Error("storage: MD5 is not available");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size_t{2} * length);
  // High half first: byte 0xaf becomes "af", and MD5's 16 bytes become 32 digits.
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

std::string Storage::Tag(std::string_view value) {
  std::string salted = iemi;
  salted.append(value);
  salted += iemi;
  return md5(salted);
}

std::string Storage::ReadConfig(std::string_view type, std::string_view defaultValue) {
  PreferenceStore* store = Store(type);
  if (!store) return std::string(defaultValue);
  const std::string value = store->GetString(ValueName(type), defaultValue);
  const std::string tag = store->GetString(TagName(type));
  // An empty digest means MD5 failed: it must not match a missing tag.
  const std::string expected = Tag(value);
  return !expected.empty() && expected == tag ? value : std::string(defaultValue);
}

void Storage::WriteConfig(std::string_view type, std::string_view value) {
  PreferenceStore* store = Store(type);
  if (!store) return;
  // Value and tag go in one transaction: a crash between two separate writes would leave a
  // pair that no longer matches, and the entry would be lost.
  store->SetStrings({{ValueName(type), value}, {TagName(type), Tag(value)}});
}

void Storage::SaveConfig() {
  // The text passed to Store only fills its log message; it names no entry.
  if (PreferenceStore* store = Store("saving")) store->Flush();
}

void Storage::RemoveConfig(std::string_view type) {
  if (PreferenceStore* store = Store(type)) store->DeleteKey(type);
}

void Storage::RemoveAllConfig() {
  if (PreferenceStore* store = Store("removing every entry")) store->DeleteAll();
}

}  // namespace qm

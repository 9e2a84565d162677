#pragma once

#include <string>
#include <string_view>

namespace qm {

// Named texts in the preference store, each guarded by a tag: the MD5 of the value wrapped in
// the salt. A value changed behind the program's back, or one without its tag, reads as the
// caller's default. Entry N with value V is stored as "key_" + N = V and "key_" + N + "_s" = tag.
// Static only; main thread only.
class Storage {
 public:
  // Entry names.
  static constexpr const char* TypeUseInfo = "useInfo";
  static constexpr const char* TypeSound = "sound";
  static constexpr const char* TypeRefuseNotification = "refusenotification";
  static constexpr const char* TypeLocalization = "localization";
  static constexpr const char* TypeGameData = "gameData";
  static constexpr const char* TypeVersion = "version";
  // The storage format marker kept under TypeVersion.
  static constexpr const char* CurrentVersion = "1.0";

  // The deployment setting that holds the fixed salt text.
  static constexpr const char* kSaltSetting = "storage_salt";
  // The fixed salt text when no setting gives one. Every tag already stored depends on it:
  // never change this value.
  static constexpr std::string_view kDefaultSalt = "hX4q-dotChain#7Lm";
  static_assert(kDefaultSalt.size() == 17);

  // The salt in use: the fixed salt text until Init, then Init's identifier followed by it.
  static inline std::string iemi{kDefaultSalt};

  Storage() = delete;

  // Once at start-up, before any other use: takes the salt and writes the format marker when it
  // is not the current one.
  static void Init(std::string_view identifier);
  static std::string ReadConfig(std::string_view type, std::string_view defaultValue);
  // Not flushed: SaveConfig does that.
  static void WriteConfig(std::string_view type, std::string_view value);
  // 32 lower-case hex digits.
  static std::string md5(std::string_view input);
  static void SaveConfig();
  // Deletes the preference named exactly `type`.
  static void RemoveConfig(std::string_view type);
  // Deletes every preference of the program.
  static void RemoveAllConfig();

  // The fixed salt text: the "storage_salt" setting, else kDefaultSalt.
  static std::string FixedSalt();

 private:
  static std::string Tag(std::string_view value);
};

}  // namespace qm

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace qm {

// The deployment settings: the members of a JSON settings file (one object of plain values,
// {"server_root": "https://...", "storage_salt": "...", ...}) overridden by environment variables
// named with the program's prefix (APP_STORAGE_SALT sets "storage_salt" when the prefix is
// "APP_"; see AppIdentity), overridden in turn by Set.
// Values of secret keys (see IsSecret) never reach the log; the log names only which keys came
// from where.
class Settings {
 public:
  static constexpr const char* kDataDirKey = "data_dir";

  // Empty settings; becomes Main().
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The settings made last, until they are destroyed; nullptr when there are none.
  static Settings* Main() { return main_; }
  // In the folders named after the program (AppIdentity::folder, "app" here):
  // $XDG_CONFIG_HOME/app/settings.json, else ~/.config/app/settings.json.
  static std::string DefaultFile();
  // $XDG_DATA_HOME/app, else ~/.local/share/app.
  static std::string DefaultDataDir();
  // $XDG_STATE_HOME/app/app.log, else ~/.local/state/app/app.log.
  static std::string DefaultLogFile();
  // True for keys whose values are never logged: those naming a key, secret, salt, password or
  // token (in any case).
  static bool IsSecret(std::string_view key);

  // Replaces every value with those of `file` and then of the environment. An empty `file`
  // means the default file, which may be missing; a named file that is missing or unreadable,
  // or a file that is not a JSON object, is logged and ignored (false), and the environment is
  // still read.
  bool Load(const std::string& file = {});

  [[nodiscard]] bool Has(std::string_view key) const;
  // Typed reads. Environment values are texts and are read as the type asked for ("42", "true",
  // "0.5"); a value that is not of that type is logged and gives the default.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  [[nodiscard]] int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue = false) const;
  [[nodiscard]] double GetDouble(std::string_view key, double defaultValue = 0) const;
  // A setting that names a file or folder: its text, or empty (logged) when it holds anything
  // but a non-empty text, so the caller falls back to its default place.
  [[nodiscard]] std::string GetPath(std::string_view key) const;
  // The "data_dir" setting, else DefaultDataDir().
  [[nodiscard]] std::string DataDir() const;

  // Overrides one value (tests, the sandbox). Logged with its value unless the key is secret.
  void Set(const std::string& key, nlohmann::json value);
  // The same for the plain values callers set, so they need not see the JSON library.
  void Set(const std::string& key, std::string_view value);
  void Set(const std::string& key, const std::string& value) { Set(key, std::string_view(value)); }
  void Set(const std::string& key, const char* value) { Set(key, std::string_view(value)); }
  void Set(const std::string& key, bool value);

 private:
  bool LoadFile(const std::string& file, bool required);
  void LoadEnvironment();
  [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;
  void ReportType(std::string_view key, std::string_view type) const;

  static inline Settings* main_ = nullptr;

  std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace qm

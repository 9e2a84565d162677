/*
 * Keeps named settings as JSON values, filled first from a JSON file and then from environment
 * variables, so a variable replaces a file entry of the same key. Load starts from an empty map,
 * and Set changes single entries afterwards. The typed getters share Find and convert when asked:
 * a missing key gives the default silently, while a value of the wrong type gives it with a
 * warning. Loading and the type warnings log key names but not values, since a value may be
 * secret. The default locations follow the XDG directories and the application's folder name.
 */
#include "engine/services/settings.h"

#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

extern char** environ;

namespace qm {
namespace {

// Words that make a key secret.
constexpr const char* kSecretWords[] = {"key", "secret", "salt", "password", "token"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// An XDG base directory: the variable when it holds an absolute path, else `underHome` in the
// home directory.
std::filesystem::path UserDirectory(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  // Without a usable HOME the password database is asked; if that gives nothing either, the path
  // starts at the working directory.
  if (!home || !*home) {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  return std::filesystem::path(home && *home ? home : ".") / underHome;
}

std::string KeyList(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& key : keys) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

// Accepts the text only when the number uses all of it: "42" passes, while "42px" stops at the "p"
// and fails, as do a leading space or plus sign. `out` may already hold 42 in the failing case, so
// read it only after true.
template <typename Number>
bool ParseWhole(std::string_view text, Number& out) {
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && last == end && !text.empty();
}

}  // namespace

Settings::Settings() { main_ = this; }

// A newer instance may have taken over main_; the check keeps the end of an older one from
// clearing it.
Settings::~Settings() {
  if (main_ == this) main_ = nullptr;
}

std::string Settings::DefaultFile() {
  return (UserDirectory("XDG_CONFIG_HOME", ".config") / AppIdentity::Current().folder / "settings.json").string();
}

std::string Settings::DefaultDataDir() {
  return (UserDirectory("XDG_DATA_HOME", ".local/share") / AppIdentity::Current().folder).string();
}

// The folder name is used twice: a folder "demo" gives ".local/state/demo/demo.log" under the home
// directory when XDG_STATE_HOME is not usable.
std::string Settings::DefaultLogFile() {
  const std::string& folder = AppIdentity::Current().folder;
  return (UserDirectory("XDG_STATE_HOME", ".local/state") / folder / (folder + ".log")).string();
}

// Matches a word anywhere in the key, in any letter case, so "API_Token" is secret and so is
// "keyboard", which contains "key".
bool Settings::IsSecret(std::string_view key) {
  const std::string lower = Lower(key);
  return std::any_of(std::begin(kSecretWords), std::end(kSecretWords),
                     [&](const char* word) { return lower.find(word) != std::string::npos; });
}

bool Settings::Load(const std::string& file) {
  values_.clear();
  // A file the caller names must be readable, while the default one may be missing. The result
  // speaks for the file alone; the environment is applied even after a failure.
  const bool read = file.empty() ? LoadFile(DefaultFile(), false) : LoadFile(file, true);
  LoadEnvironment();
  return read;
}

bool Settings::LoadFile(const std::string& file, bool required) {
  std::error_code code;
  if (!required && !std::filesystem::exists(file, code)) {
    Log::Info("settings: no settings file at " + file + "; using the built-in defaults");
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("settings: cannot read the settings file " + file + ": " + std::strerror(errno) + "; it is ignored");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();

  // Runs before the parser, so a text with a reported problem is never parsed.
  if (const std::string problem = JsonDepth::Problem(text.str()); !problem.empty()) {
    Log::Error("settings: " + file + " holds " + problem + "; it is ignored");
    return false;
  }
  nlohmann::json parsed;
  // The parser's own messages quote the text it read, which may be a secret: give the place only.
  try {
    parsed = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& error) {
    Log::Error("settings: " + file + " is not valid JSON (error at byte " + std::to_string(error.byte) +
               "); it is ignored");
    return false;
  } catch (const nlohmann::json::exception& error) {
    Log::Error("settings: " + file + " holds a value that cannot be read (JSON error " + std::to_string(error.id) +
               ", e.g. a number out of range); it is ignored");
    return false;
  }
  if (!parsed.is_object()) {
    Log::Error("settings: " + file + " must hold one JSON object; it is ignored");
    return false;
  }
  std::vector<std::string> keys;
  for (auto member = parsed.begin(); member != parsed.end(); ++member) {
    // The key is copied for the log; only the value is moved out of the parsed object, which
    // leaves the iteration intact.
    keys.push_back(member.key());
    values_[member.key()] = std::move(member.value());
  }
  Log::Info("settings: " + std::to_string(keys.size()) + " from " + file + ": " + KeyList(keys));
  return true;
}

void Settings::LoadEnvironment() {
  const std::string_view prefix = AppIdentity::Current().environmentPrefix;
  std::vector<std::string> keys;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view variable = *entry;
    const size_t equals = variable.find('=');
    // Skips entries without "=", those with another prefix, and a name that is just the prefix,
    // which would give an empty key.
    if (equals == std::string_view::npos || equals <= prefix.size() || variable.substr(0, prefix.size()) != prefix)
      continue;
    // With a prefix "APP_", "APP_DATA_DIR=/x" has its "=" at 12, so the 8 characters after the
    // prefix become the key "data_dir". File keys keep their case, so a variable replaces only a
    // lower-case one.
    std::string key = Lower(variable.substr(prefix.size(), equals - prefix.size()));
    // Stored as text even when it looks like a number or a boolean, which is why the getters also
    // parse strings. Only the first "=" splits, so the value may contain more.
    values_[key] = std::string(variable.substr(equals + 1));
    keys.push_back(std::move(key));
  }
  if (!keys.empty()) Log::Info("settings: " + std::to_string(keys.size()) + " from the environment: " + KeyList(keys));
}

// The pointer leads into values_, so use it before the next Load or Set.
const nlohmann::json* Settings::Find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

void Settings::ReportType(std::string_view key, std::string_view type) const {
  Log::Warning("settings: " + std::string(key) + " is not " + std::string(type) + "; using the default");
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::string(defaultValue);
  if (value->is_string()) return value->get<std::string>();
  // Numbers and booleans come back as their JSON text, such as "5" or "true"; null, arrays and
  // objects fall through to the warning.
  if (value->is_number() || value->is_boolean()) return value->dump();
  ReportType(key, "a text");
  return std::string(defaultValue);
}

int64_t Settings::GetInt(std::string_view key, int64_t defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value) return defaultValue;
  int64_t number = 0;
  // Must come before the is_number_integer test, which is also true for unsigned values.
  // 9223372036854775808, one above the int64_t maximum, then ends in the warning instead of
  // wrapping to a negative number.
  if (value->is_number_unsigned()) {
    if (value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return value->get<int64_t>();
  } else if (value->is_number_integer()) {
    return value->get<int64_t>();
  } else if (value->is_string() && ParseWhole(value->get_ref<const std::string&>(), number)) {
    return number;
  }
  ReportType(key, "a whole number");
  return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value) return defaultValue;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_string()) {
    const std::string text = Lower(value->get_ref<const std::string&>());
    if (text == "true" || text == "1" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "no") return false;
  }
  ReportType(key, "true or false");
  return defaultValue;
}

double Settings::GetDouble(std::string_view key, double defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value) return defaultValue;
  double number = 0;
  if (value->is_number()) return value->get<double>();
  if (value->is_string() && ParseWhole(value->get_ref<const std::string&>(), number)) return number;
  ReportType(key, "a number");
  return defaultValue;
}

// An empty result means there is no usable path; an empty text is warned about like a wrong type,
// a missing key is not.
std::string Settings::GetPath(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return {};
  if (value->is_string() && !value->get_ref<const std::string&>().empty()) return value->get<std::string>();
  ReportType(key, "the name of a file or folder");
  return {};
}

std::string Settings::DataDir() const {
  const std::string dir = GetPath(kDataDirKey);
  return dir.empty() ? DefaultDataDir() : dir;
}

void Settings::Set(const std::string& key, nlohmann::json value) {
  // A secret's value stays out of the log. For the others, the replace handler keeps dump from
  // throwing on invalid UTF-8, and logging comes first because the value is moved away below.
  if (IsSecret(key))
    Log::Info("settings: " + key + " set");
  else
    Log::Info("settings: " + key + " set to " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  values_[key] = std::move(value);
}

void Settings::Set(const std::string& key, std::string_view value) { Set(key, nlohmann::json(value)); }

void Settings::Set(const std::string& key, bool value) { Set(key, nlohmann::json(value)); }

}  // namespace qm

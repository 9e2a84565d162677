#include "state/game_user.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "state/last_game_link.h"
#include "state/storage.h"

namespace qm {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

template <typename Int>
bool FitsInteger(const json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<Int>::max());
  const auto n = v.get<int64_t>();
  return n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max();
}

// Whether a JSON value can be read into a field of type T.
template <typename T>
bool Fits(const json& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean();
  } else if constexpr (std::is_integral_v<T>) {
    return FitsInteger<T>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    // Up to the largest float and what rounds to it: the shortest text of that float, as written,
    // reads back as a double a hair above it.
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    return v.is_number() && std::fabs(v.get<double>()) < kRoundsToInfinity;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string();
  } else {
    static_assert(std::is_same_v<T, std::vector<int32_t>>);
    if (!v.is_array()) return false;
    for (const json& e : v)
      if (!FitsInteger<int32_t>(e)) return false;
    return true;
  }
}

// The shortest decimal that reads back to the same float, as a JSON number: 35.5, not
// 35.5 plus the noise of its double widening.
ojson FloatNumber(float f) {
  // Play time only grows, but a bad value must never make the record unreadable.
  if (!std::isfinite(f)) f = 0;
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  if (ec != std::errc()) return static_cast<double>(f);
  double d = 0;
  std::from_chars(text, end, d);
  return d;
}

}  // namespace

GameUser::GameUser() { instance = this; }

GameUser::~GameUser() {
  if (instance == this) instance = nullptr;
}

template <typename Self, typename Visit>
void GameUser::Fields(Self& self, Visit&& visit) {
  visit("guideStep", self.guideStep);
  visit("alreadyRate", self.alreadyRate);
  visit("isNoAds", self.isNoAds);
  visit("bestRecord", self.bestRecord);
  visit("nowTheme", self.nowTheme);
  visit("forceTheme", self.forceTheme);
  visit("forceChristmas", self.forceChristmas);
  visit("version", self.version);
  visit("lastGames", self.lastGames);
  visit("lastTime", self.lastTime);
  visit("lastRecord", self.lastRecord);
  visit("dateStr", self.dateStr);
  visit("lastTipTimes", self.lastTipTimes);
  visit("lastTipTimeCount", self.lastTipTimeCount);
  visit("isNewGame", self.isNewGame);
}

std::string GameUser::ToJson() const {
  ojson j = ojson::object();
  Fields(*this, [&j](const char* key, const auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>)
      j[key] = FloatNumber(field);
    else
      j[key] = field;
  });
  // dateStr is the only text; bytes that are not UTF-8 are replaced rather than lose the record.
  return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

bool GameUser::FromJson(std::string_view text, std::string& error) {
  if (error = JsonDepth::Problem(text); !error.empty()) return false;
  const json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  Fields(*this, [&](const char* key, auto& field) {
    using T = std::decay_t<decltype(field)>;
    const auto it = j.find(key);
    if (error.empty() && it != j.end() && !Fits<T>(*it)) error = std::string("\"") + key + "\" holds " + it->dump();
  });
  if (!error.empty()) return false;
  Fields(*this, [&](const char* key, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if (const auto it = j.find(key); it != j.end()) field = it->template get<T>();
  });
  lastTime = std::clamp(lastTime, 0.0f, kMaxPlayTime);
  return true;
}

bool GameUser::ReadFromLocal() {
  const std::string stored = Storage::ReadConfig(Storage::TypeUseInfo, "");
  if (stored.empty()) return false;
  if (!instance) {
    Log::Error("player record: there is no record in use to read the stored one into");
    return false;
  }
  // Read into a new record, so keys the stored one lacks take the new-record values.
  GameUser read{Detached{}};
  std::string error;
  if (!read.FromJson(stored, error)) {
    Log::Error("player record: the stored record is not readable (" + error + "); a new record is used");
    return false;
  }
  *instance = read;
  instance->CheckCompatible();
  return true;
}

void GameUser::Save() {
  if (!instance) {
    Log::Error("player record: there is no record in use to save");
    return;
  }
  Storage::WriteConfig(Storage::TypeUseInfo, instance->ToJson());
}

void GameUser::CheckCompatible() {
  if (version == kCurrentVersion) return;
  Log::Info("player record: format " + std::to_string(version) + " becomes " + std::to_string(kCurrentVersion));
  version = kCurrentVersion;
  Save();
}

void GameUser::SaveLastGameData() {
  const LastGameLink* source = LastGameLink::Linked();
  if (guideStep < kGuideDone || !source || !source->IsGameScreenShown() || !source->HasBoard()) return;
  // The best is raised by the result alone: raised here, a game paused at its best score
  // would end as no new best.
  lastRecord = source->TargetScore();
  lastTime = source->PlayTime();
  const int32_t columns = source->Columns();
  const int32_t rows = source->Rows();
  lastGames.clear();
  lastGames.reserve(static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(std::max(rows, 0)));
  for (int32_t x = 0; x < columns; ++x)
    for (int32_t y = 0; y < rows; ++y) lastGames.push_back(source->LevelAt(x, y));
  Save();
}

void GameUser::ClearLastGameData() {
  lastGames.clear();
  lastTipTimes = 0;
  lastTipTimeCount = 0;
  isNewGame = true;
  lastTime = 0;
  lastRecord = 0;
}

}  // namespace qm

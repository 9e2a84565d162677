#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The player's persistent record: tutorial progress, best score, theme choices, the no-ads flag
// and the unfinished game. Kept as one compact JSON object under the signed entry "useInfo",
// written on Save only. The record in use is `instance`: a record becomes it when made and
// stops being it when it goes; ReadFromLocal puts the stored record into it.
class GameUser {
 public:
  static constexpr int32_t kGuideDone = 4;
  static constexpr int32_t kCurrentVersion = 2;
  // The longest play time a record holds, in seconds (the clock shows 5999:59): a stored time
  // is read into 0 to this.
  static constexpr float kMaxPlayTime = 359999;

  static inline GameUser* instance = nullptr;

  // A new record; it becomes `instance`.
  GameUser();
  ~GameUser();
  GameUser(const GameUser&) = delete;
  // Takes the other record's fields; which record is `instance` does not change.
  GameUser& operator=(const GameUser&) = default;

  static GameUser* Instance() { return instance; }
  static void SetInstance(GameUser* user) { instance = user; }

  // Tutorial step: 0 to 3 while the tutorial runs, 4 when done.
  int32_t guideStep = 0;
  bool alreadyRate = false;
  bool isNoAds = false;
  // -1: no best score yet.
  int64_t bestRecord = -1;
  int32_t nowTheme = 0;
  bool forceTheme = false;
  bool forceChristmas = false;
  int32_t version = kCurrentVersion;
  // Levels of the unfinished game's cells, column by column: cell (x, y) at x * rows + y.
  std::vector<int32_t> lastGames;
  // Play time of the unfinished game, seconds.
  float lastTime = 0;
  int64_t lastRecord = 0;
  std::string dateStr;
  int32_t lastTipTimes = 0;
  // End of the game screen's tip countdown, seconds of the system clock; 0 when none.
  int64_t lastTipTimeCount = 0;
  bool isNewGame = true;

  // Puts the stored record into `instance` and brings it to the current version. False, leaving
  // `instance` as it was, when nothing valid is stored (never saved, tag mismatch, not the
  // record's JSON form: the last is logged).
  static bool ReadFromLocal();
  // Writes `instance` under "useInfo" (not flushed).
  static void Save();
  // An older (or newer) format only gets the current version number, and is saved at once.
  void CheckCompatible();
  // Keeps the running game (score, play time, every cell's level) and saves; nothing while
  // the tutorial runs, the game screen is hidden or there is no board (see LastGameLink).
  void SaveLastGameData();
  // Forgets the unfinished game; does not save.
  void ClearLastGameData();

  // The stored form: the fields in declaration order, compact.
  [[nodiscard]] std::string ToJson() const;
  // Reads the stored form into this record. Members the text lacks keep this record's values,
  // members it has that are not fields are skipped. False with `error` set, and this record
  // unchanged, when the text is not a JSON object or a member has the wrong type or range. A play
  // time out of 0 to kMaxPlayTime is brought into it.
  [[nodiscard]] bool FromJson(std::string_view text, std::string& error);

 private:
  struct Detached {};
  // A record that does not become `instance`.
  explicit GameUser(Detached) {}

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit);
};

}  // namespace qm

/*
 * Checks the game's data in a fixed order: text table, themes file, music folder, then each sound
 * clip. The first failure stops the check and fills in the error, so later problems show only once
 * earlier ones are mended. Only the text table is actually loaded here; the rest is tested for
 * presence.
 */
#include "app/game_data.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/data_files.h"
#include "engine/services/settings.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"
#include "screens/theme_table.h"

namespace qm {
namespace {

// "text/words.json (looked in A, B)" or, when a setting names it, "PATH (setting "key")".
std::string Missing(const char* settingKey, const std::string& relative) {
  // Without settings, or with the key unset, the path is empty and the message lists the search
  // folders instead.
  const Settings* settings = Settings::Main();
  if (const std::string set = settings ? settings->GetPath(settingKey) : std::string(); !set.empty())
    return set + " (the \"" + settingKey + "\" setting)";
  std::string where;
  for (const std::string& folder : DataFiles::SearchFolders()) where += (where.empty() ? "" : ", ") + folder;
  return relative + " (looked in " + where + ")";
}

}  // namespace

bool GameData::Load(std::string& error) {
  // With an error code passed in, the filesystem checks do not throw; a path that cannot be
  // examined counts as missing.
  std::error_code ec;
  const std::string table = Localization::DefaultTablePath();
  if (table.empty() || !std::filesystem::is_regular_file(table, ec)) {
    error = "missing data file " + Missing(Localization::kTextTableSetting, Localization::kTableFile);
    return false;
  }
  // Separate from the presence check, so a damaged table is reported differently from an absent
  // one.
  if (!Localization::LoadTable(table)) {
    error = "cannot read the text table " + table;
    return false;
  }
  const std::string themes = ThemeTable::DefaultPath();
  if (themes.empty() || !std::filesystem::is_regular_file(themes, ec)) {
    error = "missing data file " + Missing(ThemeTable::kThemesFileSetting, ThemeTable::kFile);
    return false;
  }
  const std::string music = AudioSystem::MusicFolder();
  if (music.empty() || !std::filesystem::is_directory(music, ec)) {
    error = "missing data folder " + Missing(AudioSystem::kMusicDirSetting, AudioSystem::kFolder);
    return false;
  }
  for (const std::string& name : Res::ClipNames()) {
    // A clip named "pop" must be the file "pop.wav" directly inside the music folder.
    const std::filesystem::path clip = std::filesystem::path(music) / (name + ".wav");
    if (!std::filesystem::is_regular_file(clip, ec)) {
      error = "missing sound clip " + clip.string();
      return false;
    }
  }
  Log::Info("data: texts " + table + ", themes " + themes + ", sounds " + music);
  return true;
}

}  // namespace qm

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Where the program's shipped files (texts, themes, sounds, icon) live: share/<folder> beside
// the program's own bin folder first, then <folder>/ in each folder of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share). A build tree has the same layout, so the program runs from
// there and from any install prefix alike. The folder is the program's (AppIdentity::folder).
class DataFiles {
 public:
  // The folders searched, in order.
  static std::vector<std::string> SearchFolders();
  // The first existing `relative` path (a file or a folder) in the search folders; empty when
  // there is none.
  static std::string Find(std::string_view relative);
  // `settingKey` when the settings name a path there, else Find(relative).
  static std::string Locate(std::string_view settingKey, std::string_view relative);
  // The folder of the running program.
  static std::string ProgramFolder();
};

}  // namespace qm

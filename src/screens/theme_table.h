#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/theme.h"

namespace qm {

// The background themes, read from a JSON file (assets/themes.json):
//   {"themes": [{"name": "Ocean", "top": "#5B9BD5", "bottom": "#27407A",
//                "accent": "#FFB547", "snow": false}, ...]}
// Colours are "#RRGGBB" or "#RRGGBBAA"; "snow" may be left out (false). A file that cannot be
// read, or any entry that is not such a theme, is logged and the built-in themes are used.
class ThemeTable {
 public:
  // The file among the data files, and the deployment setting that moves it.
  static constexpr const char* kThemesFileSetting = "themes_file";
  static constexpr const char* kFile = "themes.json";
  // Empty when there is no such file.
  static std::string DefaultPath();

  // The themes of `path`, or the built-in ones (logged) when the file is bad.
  static std::vector<Theme> Load(const std::string& path);
  // The themes of a JSON text; false with `error` set when it is not a valid theme list.
  [[nodiscard]] static bool Parse(std::string_view json, std::vector<Theme>& out, std::string& error);
  static std::vector<Theme> BuiltIn();
  // "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
  static bool ParseColor(std::string_view text, Color& out);
};

}  // namespace qm

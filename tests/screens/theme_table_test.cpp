/*
 * Checks how theme colours and the theme list are read from JSON. ParseColor handles one colour,
 * Parse turns a text into themes or an error, and Load reads a file and puts the complete built-in
 * list in its place when anything in it is wrong. Because Load returns usable themes either way,
 * the tests must read the log to tell a good file from a replaced one.
 */
#include "screens/theme_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(ThemeTableTest, ColoursAreHexWithAnOptionalAlpha) {
  struct Case {
    const char* text;
    bool ok;
    Color color;
  };
  // Six or eight hex digits after a required #, in either case. The last pair is alpha, so
  // #FFFFFF80 is white with alpha 128; five or seven digits are refused.
  const Case cases[] = {
      {"#5B9BD5", true, Color::Rgb(0x5B, 0x9B, 0xD5)},
      {"#5b9bd5", true, Color::Rgb(0x5B, 0x9B, 0xD5)},
      {"#FFFFFF80", true, Color::Rgb(255, 255, 255, 0x80)},
      {"5B9BD5", false, {}},
      {"#5B9BD", false, {}},
      {"#5B9BD5F", false, {}},
      {"#GG9BD5", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    Color color;
    EXPECT_EQ(ThemeTable::ParseColor(c.text, color), c.ok) << c.text;
    // The colour is compared only on success; what a failed parse leaves in it is not checked.
    if (c.ok) {
      EXPECT_EQ(color, c.color) << c.text;
    }
  }
}

TEST(ThemeTableTest, TheShippedFileHasCalmGradientsAndOneWintryTheme) {
  Log::Clear();
  const std::vector<Theme> themes = ThemeTable::Load(std::string(QM_SOURCE_DIR) + "/assets/themes.json");
  // Without this check a broken shipped file could go unnoticed, since the built-in themes that
  // replace it also number at least four.
  EXPECT_FALSE(test::LogHas("themes:")) << "the shipped file reads without a complaint";
  ASSERT_GE(themes.size(), 4u);
  int wintry = 0;
  for (const Theme& t : themes) {
    wintry += t.snow ? 1 : 0;
    EXPECT_NE(t.top, t.bottom) << t.name << " is a gradient";
    EXPECT_NE(t.accent, t.top) << t.name;
  }
  EXPECT_EQ(wintry, 1);
}

TEST(ThemeTableTest, ABadFileIsLoggedAndTheBuiltInThemesStandIn) {
  TempFolder folder;
  const std::vector<Theme> builtIn = ThemeTable::BuiltIn();
  ASSERT_GE(builtIn.size(), 4u);
  struct Case {
    const char* text;
    const char* complaint;
  };
  // One bad theme rejects the whole file: in the case with A and B, A is valid but is dropped
  // along with B.
  const Case cases[] = {
      {"{not json", "not JSON"},
      {"[]", "no \"themes\" list"},
      {R"({"themes": []})", "no \"themes\" list"},
      {R"({"themes": [{"name": "A", "top": "#000000", "bottom": "#FFFFFF"}]})", "theme 0: \"accent\""},
      {R"({"themes": [{"name": "A", "top": "#000000", "bottom": "#FFFFFF", "accent": "#123456"},
                      {"name": "B", "top": "blue", "bottom": "#FFFFFF", "accent": "#123456"}]})",
       "theme 1: \"top\""},
      {R"({"themes": [{"top": "#000000", "bottom": "#FFFFFF", "accent": "#123456"}]})", "\"name\""},
      {R"({"themes": [{"name": "A", "top": "#000000", "bottom": "#FFFFFF", "accent": "#123456", "snow": 1}]})",
       "\"snow\""},
  };
  for (const Case& c : cases) {
    Log::Clear();
    const std::string path = folder.Write("themes.json", c.text);
    const std::vector<Theme> themes = ThemeTable::Load(path);
    // The built-in list has at least four themes and no case holds more than two, so a partly read
    // file cannot match this size.
    ASSERT_EQ(themes.size(), builtIn.size()) << c.text;
    EXPECT_EQ(themes[0].name, builtIn[0].name) << c.text;
    EXPECT_TRUE(test::LogHas("themes: " + path + ": ")) << c.text;
    EXPECT_TRUE(test::LogHas(c.complaint)) << c.text;
    EXPECT_TRUE(test::LogHas("using the built-in themes")) << c.text;
  }
  Log::Clear();
  ThemeTable::Load(folder.File("missing.json"));
  EXPECT_TRUE(test::LogHas("missing.json: cannot be read; using the built-in themes"));
}

TEST(ThemeTableTest, AGoodFileGivesItsThemesInOrder) {
  std::vector<Theme> themes;
  std::string error;
  // Parse reports failure through its result and the error text. Night leaves out snow, which is
  // optional and reads as false.
  ASSERT_TRUE(ThemeTable::Parse(R"({"themes": [
      {"name": "Night", "top": "#101020", "bottom": "#000000", "accent": "#FF0000"},
      {"name": "Snow", "top": "#FFFFFF", "bottom": "#8090A0", "accent": "#00FF00", "snow": true}]})",
                                themes, error))
      << error;
  ASSERT_EQ(themes.size(), 2u);
  EXPECT_EQ(themes[0].name, "Night");
  EXPECT_EQ(themes[0].top, Color::Rgb(0x10, 0x10, 0x20));
  EXPECT_FALSE(themes[0].snow);
  EXPECT_EQ(themes[1].accent, Color::Rgb(0, 255, 0));
  EXPECT_TRUE(themes[1].snow);
}

}  // namespace
}  // namespace qm

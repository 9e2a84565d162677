/*
 * Takes the JSON state dump of a running game and compares it with the board, the views and the
 * log it was made from. The test bends the live state first, with a hole in the board and locked,
 * hidden and nested buttons, then builds the dump once with the session and once without.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/replay/state_dump.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/game_harness.h"

namespace qm {
namespace {

Button& AddButton(View& parent, const std::string& name) {
  View& v = parent.AddChild(name);
  v.AddComponent<Image>().raycastTarget = true;
  return v.AddComponent<Button>();
}

TEST(StateDumpTest, BoardLevelsFollowTheGridAndOnlyShownInteractableButtonsAreListed) {
  GameHarness::Options o;
  o.guideStep = 4;
  GameHarness h(o);
  h.StepFrames(3);
  View& bar = h.scene().Root().AddChild("Bar");
  AddButton(bar, "Play");
  AddButton(bar, "Locked").interactable = false;
  View& hidden = bar.AddChild("Hidden");
  AddButton(hidden, "Deep");
  // "Deep" is active itself; its hidden parent keeps it out.
  hidden.SetActive(false);
  // A button inside a button, so the listing has to go on below one it has already listed.
  AddButton(AddButton(bar, "Menu").view(), "Inner");

  Game& g = h.game();
  // An empty cell reads -1.
  Dot* taken = g.dots[1][2];
  // The slot is empty only while the dump is built and gets its dot back before another frame
  // runs.
  g.dots[1][2] = nullptr;
  Log::Info("dump check");
  const nlohmann::ordered_json d = StateDump::Build(h.engine(), &h.session());
  g.dots[1][2] = taken;

  EXPECT_EQ(d["frame"], 3);
  EXPECT_EQ(d["board"]["columns"], g.cellSizeX);
  EXPECT_EQ(d["board"]["rows"], g.cellSizeY);
  for (int c = 0; c < g.cellSizeX; ++c)
    for (int r = 0; r < g.cellSizeY; ++r) {
      const Dot* dot = c == 1 && r == 2 ? nullptr : g.dots[static_cast<size_t>(c)][static_cast<size_t>(r)];
      EXPECT_EQ(d["board"]["levels"][static_cast<size_t>(c)][static_cast<size_t>(r)], dot ? dot->numberLevel : -1);
    }
  // The game screen's own buttons come first; the bar's follow in tree order.
  nlohmann::ordered_json bars = nlohmann::ordered_json::array();
  // rfind at position 0 is a starts-with test, which skips the game screen's own buttons.
  for (const auto& b : d["buttons"])
    if (b.get<std::string>().rfind("Bar/", 0) == 0) bars.push_back(b);
  EXPECT_EQ(bars, nlohmann::ordered_json::parse(R"(["Bar/Play", "Bar/Menu", "Bar/Menu/Inner"])"));
  EXPECT_EQ(d["log"].back(), "[info] dump check");

  // Without a game the board is empty and the record unknown.
  const nlohmann::ordered_json bare = StateDump::Build(h.engine(), nullptr);
  EXPECT_EQ(bare["board"], nlohmann::ordered_json::parse(R"({"columns": 0, "rows": 0, "levels": []})"));
  EXPECT_EQ(bare["user"], nlohmann::ordered_json::object());
}

}  // namespace
}  // namespace qm

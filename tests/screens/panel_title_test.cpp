#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/label.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/pass_panel.h"
#include "support/ending_game.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(float left, float right) const { return x0 >= left && x1 <= right; }
};

Box InRoot(const View& v) {
  const Affine m = v.ToRoot();
  const Vec2 a = m.Apply(v.RectMin());
  const Vec2 b = m.Apply(v.RectMax());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where a centred one-line label's text is drawn, with a little air around it.
Box TextBox(const View& v) {
  const Label& label = *v.GetComponent<Label>();
  const Box rect = InRoot(v);
  const float half = TextMetrics::Width(label.text(), label.fontSize(), label.bold()) * v.ToRoot().a / 2 + 8;
  const float mid = (rect.x0 + rect.x1) / 2;
  return {mid - half, rect.y0, mid + half, rect.y1};
}

class PanelTitleTest : public ::testing::TestWithParam<int> {
 protected:
  PanelTitleTest() : w(Options(data)) {}

  static test::FlowWorld::Options Options(const TempFolder& folder) {
    EndingGame::Store(folder.path().string());
    test::FlowWorld::Options o;
    o.dataDir = folder.path().string();
    return o;
  }
  void Press(const std::string& path) {
    ASSERT_TRUE(w.h.Press(path)) << path;
    w.h.StepFrames(40);
  }
  const View& At(const std::string& path) { return *w.root().Find(path); }

  const TempFolder data;
  test::FlowWorld w;
};

// In every language the settings title and the rating title stay clear of their close buttons,
// and the language row's apply button stays inside the row, clear of the chooser.
TEST_P(PanelTitleTest, TitlesKeepClearOfTheCloseButtonsAndTheApplyButtonStaysInItsRow) {
  Press("MenuPanel/Card/Setting");
  Press("SettingPanel/Card/Lang");
  Press("Dropdown List/Items/Item " + std::to_string(GetParam()));
  Press("SettingPanel/Card/LangApply");
  const View& title = At("SettingPanel/Card/Title");
  ASSERT_FALSE(title.GetComponent<Label>()->text().empty());
  EXPECT_FALSE(TextBox(title).Overlaps(InRoot(At("SettingPanel/Card/Close")))) << title.GetComponent<Label>()->text();
  const Box row{InRoot(At("SettingPanel/Card/LangIcon")).x0, 0, InRoot(At("SettingPanel/Card/SoundOn")).x1, 0};
  const Box apply = InRoot(At("SettingPanel/Card/LangApply"));
  EXPECT_TRUE(apply.Inside(row.x0, row.x1));
  EXPECT_FALSE(apply.Overlaps(InRoot(At("SettingPanel/Card/Lang"))));
  Press("SettingPanel/Card/Close");

  // The rating pop-up, from the result of the stored game's last move.
  ASSERT_TRUE(w.StartGame());
  w.h.DragCells({{0, 1}, {0, 0}});
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("RevivePanel"); }, 300));
  Press("RevivePanel/Card/Close");
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel") && !w.ui().passPanel->isEnd; }, 300));
  Press("PassPanel/Rate");
  w.h.StepSeconds(1);
  const View& rating = At("RatePanel/Popup/Card/Title");
  ASSERT_FALSE(rating.GetComponent<Label>()->text().empty());
  EXPECT_FALSE(TextBox(rating).Overlaps(InRoot(At("RatePanel/Popup/Card/Close"))))
      << rating.GetComponent<Label>()->text();
}

// English, French, Korean, Russian.
INSTANTIATE_TEST_SUITE_P(Languages, PanelTitleTest, ::testing::Values(0, 1, 5, 6));

}  // namespace
}  // namespace qm

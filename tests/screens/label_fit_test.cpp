#include "screens/label_fit.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

TEST(LabelFitTest, ALongTextShrinksToItsRoomAndAShortOneGetsTheFullSizeBack) {
  test::PanelWorld w;
  View& v = w.root().AddChild("Caption");
  // One line high: a longer text can only shrink, here to a little above the floor.
  v.SetSizeDelta({440, 80});
  Label& label = v.AddComponent<Label>();
  label.SetBold(true);
  label.SetText("Sound");
  v.AddComponent<LabelFit>(48.0f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(label.fontSize(), 48);

  label.SetText("Bizi değerlendir lütfen");
  w.Frames(1);
  EXPECT_LT(label.fontSize(), 48);
  EXPECT_LE(TextMetrics::Width(label.text(), label.fontSize(), true), 440.5f);
  EXPECT_GE(label.fontSize(), 48 * LabelFit::kMinShare);

  label.SetText("Ses");
  w.Frames(1);
  EXPECT_FLOAT_EQ(label.fontSize(), 48);
}

// Wrapping comes before shrinking: a rect tall enough for two lines keeps the full size, and no
// text, however long, goes below the floor.
TEST(LabelFitTest, ATextWrapsBeforeItShrinksAndNeverGoesBelowTheFloor) {
  test::PanelWorld w;
  struct Case {
    const char* text;
    Vec2 room;
    bool wrapped;
    bool full;
  };
  const Case cases[] = {
      {"Regarder une vidéo", {300, 130}, true, true},
      {"Regarder une vidéo", {300, 70}, false, false},
      {"Продолжайте: посмотрите видео, чтобы освободить место на поле", {500, 130}, true, false},
      {"Ses", {300, 130}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    View& v = w.root().AddChild("Caption");
    v.SetSizeDelta(c.room);
    Label& label = v.AddComponent<Label>();
    label.SetBold(true);
    label.SetText(c.text);
    v.AddComponent<LabelFit>(48.0f);
    w.Frames(1);
    EXPECT_EQ(label.wrap, c.wrapped);
    EXPECT_EQ(label.fontSize() == 48, c.full) << label.fontSize();
    EXPECT_GE(label.fontSize(), 48 * LabelFit::kMinShare);
    v.Destroy();
    w.Frames(1);
  }
  View& v = w.root().AddChild("Narrow");
  v.SetSizeDelta({60, 60});
  Label& label = v.AddComponent<Label>();
  label.SetText("Unbreakablewordthatneverfits");
  v.AddComponent<LabelFit>(40.0f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(label.fontSize(), 40 * LabelFit::kMinShare);
}

}  // namespace
}  // namespace qm

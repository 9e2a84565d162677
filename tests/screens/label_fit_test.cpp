/*
 * Gives one label three texts in turn, stepping a frame after each so that the fit can react, and
 * checks its font size against the 300 units of room.
 */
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
  v.SetSizeDelta({300, 80});
  Label& label = v.AddComponent<Label>();
  label.SetBold(true);
  label.SetText("Sound");
  v.AddComponent<LabelFit>(48.0f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(label.fontSize(), 48);

  label.SetText("Bizi değerlendir lütfen");
  w.Frames(1);
  EXPECT_LT(label.fontSize(), 48);
  EXPECT_LE(TextMetrics::Width(label.text(), label.fontSize(), true), 300.5f);
  EXPECT_GE(label.fontSize(), 48 * LabelFit::kMinShare);

  // The size returns to the 48 given at construction, so shrinking must not overwrite that upper
  // limit.
  label.SetText("Ses");
  w.Frames(1);
  EXPECT_FLOAT_EQ(label.fontSize(), 48);
}

}  // namespace
}  // namespace qm

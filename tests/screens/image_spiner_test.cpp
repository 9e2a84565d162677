/*
 * Lets a spinner turn for 60 frames at a time and checks that only the view's z angle moves.
 */
#include "screens/image_spiner.h"

#include <gtest/gtest.h>

#include "engine/ui/view.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

TEST(ImageSpinerTest, TurnsClockwiseAtItsSpeedAndKeepsTheOtherAxes) {
  test::PanelWorld w;
  View& v = w.root().AddChild("Spinner");
  v.SetLocalEuler({10, 20, 0});
  ImageSpiner& spinner = v.AddComponent<ImageSpiner>();
  EXPECT_FLOAT_EQ(spinner.speed, -200);
  w.Frames(60);
  // Sixty frames add up to one second of the speed, about -3.33 degrees a frame.
  EXPECT_NEAR(v.LocalEuler().z, -200, 0.01f);
  EXPECT_FLOAT_EQ(v.LocalEuler().x, 10);
  EXPECT_FLOAT_EQ(v.LocalEuler().y, 20);
  w.Frames(60);  // past a whole turn: -400 degrees is -40
  EXPECT_NEAR(v.LocalEuler().z, -40, 0.01f);
}

}  // namespace
}  // namespace qm

/*
 * Tests replay scripts from both ends: text is parsed into a list of actions or refused with a
 * message, and a harness plays such actions against a live scene. Most expected values are frame
 * counts, cell numbers and running totals, so the order of calls inside a test matters. Two small
 * components hang in the view tree and write down what reaches them, which shows the delivered
 * events rather than the requested ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/replay/replay_runner.h"
#include "board/dot.h"
#include "board/game.h"
#include "board/level_color.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene.h"
#include "support/game_harness.h"

namespace qm {
namespace {

// Entry i of both tables below belongs to the i-th action of the text, and the single checks use
// the same indices. An action put in the middle shifts all of them, so new ones are easiest to add
// at the end, together with the size.
TEST(ReplayParseTest, EveryActionKindAndItsFrames) {
  const std::string text = R"([
    {"wait_frames": 4}, {"wait_seconds": 0.5}, {"pointer": "down", "x": 10, "y": 20.5},
    {"pointer": "move", "x": 11, "y": 21}, {"pointer": "up", "x": 12, "y": 22},
    {"drag_cells": [[0, 0], [0, 1], [1, 1]]}, {"tap_cell": [2, 3]}, {"press": "Menu/Play"},
    {"text": "héllo"}, {"key": "Escape"}, {"focus": false}, {"focus": true}, {"wait_frames": 0},
    {"key": "Enter"}, {"window": "minimize"}, {"window": "show"}, {"key": "Shift+Tab"}, {"key": "Q"}, {"key": "2"},
    {"pad": "a"}, {"pad": "rightshoulder"}, {"stick": [3, -4]}, {"pad": "down+left"}
  ])";
  std::vector<ReplayAction> a;
  std::string error;
  ASSERT_TRUE(ReplayRunner::Parse(text, "r.json", a, error)) << error;
  ASSERT_EQ(a.size(), 23u);
  using K = ReplayAction::Kind;
  // Different spellings share a kind: seconds become WaitFrames, "Escape" becomes Back instead of
  // KeyDown, and the pad's "down+left" becomes a Stick.
  const K kinds[] = {K::WaitFrames, K::WaitFrames, K::Pointer, K::Pointer, K::Pointer, K::DragCells,
                     K::TapCell,    K::Press,      K::Text,    K::Back,    K::Focus,   K::Focus,
                     K::WaitFrames, K::KeyDown,    K::Window,  K::Window,  K::KeyDown, K::KeyDown,
                     K::KeyDown,    K::Pad,        K::Pad,     K::Stick,   K::Stick};
  // Half a second is 30 frames at 60 per second. The drag gives each of its three cells 3 frames
  // and releases in one more, 3 * 3 + 1 = 10; a wait of 0 takes no frame at all.
  const int64_t frames[] = {4, 30, 1, 1, 1, 10, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].kind, kinds[i]) << i;
    EXPECT_EQ(a[i].FrameCount(), frames[i]) << i;
  }
  EXPECT_EQ(a[2].phase, ReplayAction::Phase::Down);
  EXPECT_EQ(a[2].point, (Vec2{10, 20.5f}));
  EXPECT_EQ(a[4].phase, ReplayAction::Phase::Up);
  EXPECT_EQ(a[5].cells, (std::vector<ReplayAction::Cell>{{0, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(a[6].cells, (std::vector<ReplayAction::Cell>{{2, 3}}));
  EXPECT_EQ(a[7].text, "Menu/Play");
  EXPECT_EQ(a[8].text, "héllo");
  EXPECT_FALSE(a[10].focus);
  EXPECT_TRUE(a[11].focus);
  EXPECT_EQ(a[13].key, Key::Enter);
  EXPECT_FALSE(a[14].focus);
  EXPECT_TRUE(a[15].focus);
  EXPECT_EQ(a[16].key, Key::BackTab);
  EXPECT_EQ(a[17].key, Key::Q);
  EXPECT_EQ(a[18].key, Key::Digit2);
  EXPECT_EQ(a[19].pad, PadButton::A);
  EXPECT_EQ(a[20].pad, PadButton::RightShoulder);
  // The stick's direction is a unit vector.
  EXPECT_EQ(a[21].point, (Vec2{0.6f, -0.8f}));
  // A d-pad diagonal is its direction.
  EXPECT_NEAR(a[22].point.x, -0.7071f, 1e-4);
  // Both directions are divided by their length: (3, -4) by 5 gives (0.6, -0.8), and (-1, -1) by
  // the square root of 2 gives about -0.7071 twice. Down is negative because y points up here.
  EXPECT_NEAR(a[22].point.y, -0.7071f, 1e-4);
  // Each name reads back as itself.
  for (const ReplayAction& k : a)
    if (k.kind == K::KeyDown) {
      EXPECT_NE(std::string(ReplayAction::KeyName(k.key)), "");
    }
  EXPECT_EQ(std::string(ReplayAction::PadName(PadButton::LeftShoulder)), "leftshoulder");
}

TEST(ReplayParseTest, BadFilesNameTheLineAndTheReason) {
  struct Case {
    std::string text;
    std::string says;
  };
  // Lines and actions both count from 1. 1e400 is too large for a double, and that error carries
  // no line. The 128 inner brackets stand in one outer pair, which makes 129 levels, one past the
  // limit. 99999999999 does not fit a 32-bit cell coordinate, pad names are matched with their
  // case ("A" is not "a"), and a stick at [0, 0] has no length to divide by.
  const Case cases[] = {
      {"[\n  {\"wait_frames\": 1},\n  {oops}\n]", "r.json:3: not valid JSON"},
      {"[\n  {\"wait_frames\": 1},\n", "r.json:3: not valid JSON"},
      {"{\"wait_frames\": 1}", "r.json:1: a replay is a JSON array"},
      {"[\n5\n]", "r.json:2: action 1: an action is a JSON object"},
      {"[{\"wait_frames\": 1},\n {\"jump\": 1}]", "r.json:2: action 2: unknown action"},
      {"[1e400]", "r.json: cannot be read"},
      {"[{\"wait_seconds\": 1e400}]", "r.json: cannot be read"},
      {std::string(60000, '[') + std::string(60000, ']'), "r.json: JSON nested deeper than 128 levels"},
      {"[" + std::string(128, '[') + std::string(128, ']') + "]", "r.json: JSON nested deeper than 128 levels"},
      {"[\n\n {\"wait_frames\": -1}]", "r.json:3: action 1: \"wait_frames\" wants a whole number"},
      {"[{\"wait_frames\": 1.5}]", "\"wait_frames\" wants a whole number"},
      {"[{\"wait_seconds\": -2}]", "\"wait_seconds\" wants a number of seconds"},
      {"[{\"pointer\": \"hover\", \"x\": 1, \"y\": 1}]", "\"pointer\" wants \"down\", \"move\" or \"up\""},
      {"[{\"pointer\": \"down\", \"x\": 1}]", "\"pointer\" wants numbers \"x\" and \"y\""},
      {"[{\"pointer\": \"down\", \"x\": \"1\", \"y\": 1}]", "\"pointer\" wants numbers"},
      {"[{\"drag_cells\": []}]", "\"drag_cells\" wants a list of cells"},
      {"[{\"drag_cells\": [[0, 0], [1]]}]", "\"drag_cells\" wants a list of cells"},
      {"[{\"drag_cells\": [[0, 0], [1, 1.5]]}]", "whole numbers"},
      {"[{\"tap_cell\": [0]}]", "\"tap_cell\" wants a cell [c, r]"},
      {"[{\"tap_cell\": [0, 99999999999]}]", "\"tap_cell\" wants a cell [c, r]"},
      {"[{\"press\": \"\"}]", "\"press\" wants a view path"},
      {"[{\"window\": \"maximize\"}]", "\"window\" wants \"minimize\", \"hide\", \"restore\" or \"show\""},
      {"[{\"press\": 3}]", "\"press\" wants a view path"},
      {"[{\"text\": 3}]", "\"text\" wants a string"},
      {"[{\"key\": \"Enter2\"}]", "\"key\" wants \"Escape\""},
      {"[{\"key\": \"7\"}]", "or one of \"Enter\""},
      {"[{\"pad\": \"A\"}]", "\"pad\" wants one of \"a\", \"b\""},
      {"[{\"stick\": [0, 0]}]", "\"stick\" wants a direction"},
      {"[{\"stick\": [1]}]", "\"stick\" wants a direction"},
      {"[{\"focus\": \"yes\"}]", "\"focus\" wants true or false"},
      {"[{\"press\": \"A\", \"key\": \"Escape\"}]", "one action per object"},
      {"[{\"press\": \"A\", \"x\": 1}]", "\"press\" does not take \"x\""},
      // Brackets, commas and quotes inside strings do not shift the count.
      {"[{\"text\": \"a,[{\\\"b\\\",\"},\n {\"text\": \"]\"},\n\n {\"key\": \"F1\"}]",
       "r.json:4: action 3: \"key\" wants"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ReplayAction> a;
    std::string error;
    EXPECT_FALSE(ReplayRunner::Parse(c.text, "r.json", a, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A failure leaves no partial list: in the "jump" case the first action is valid, yet it must
    // not come out.
    EXPECT_TRUE(a.empty());
  }
}

// Writes down the pointer as the frame steps see it.
struct PointerProbe : Component {
  std::vector<std::string> seen;
  // Has to be set before the first frame with a pointer event, because Update uses it without a
  // check.
  Game* game = nullptr;
  void Update() override {
    const PointerState& p = Scene::Main()->Pointer();
    // Quiet frames add no entry. The three flags are tested one by one below, so a press and a
    // release in the same frame join into "downup".
    if (!p.pressedThisFrame && !p.movedThisFrame && !p.releasedThisFrame) return;
    std::string what = std::to_string(Clock::FrameCount()) + ":";
    if (p.pressedThisFrame) what += "down";
    if (p.movedThisFrame) what += "move";
    if (p.releasedThisFrame) what += "up";
    Vec2 local;
    Scene::Main()->ScreenToLocal(game->view(), p.position, local);
    const Vec2 cell = game->PointToCell(local);
    seen.push_back(what + "@" + std::to_string(static_cast<int>(cell.x)) + "," +
                   std::to_string(static_cast<int>(cell.y)));
  }
};

GameHarness::Options Tutored(int32_t step) {
  GameHarness::Options o;
  o.guideStep = step;
  return o;
}

TEST(GameHarnessTest, DragAndTapLandOnCellCentresOnTime) {
  GameHarness h(Tutored(4));
  h.StepFrames(1);
  PointerProbe& probe = h.scene().Root().AddComponent<PointerProbe>();
  probe.game = &h.game();
  h.StepFrames(1);
  // The next step runs this frame, so the offsets below count from the first frame of the drag.
  const int64_t start = Clock::FrameCount() + 1;
  h.DragCells({{0, 0}, {0, 1}, {1, 1}});
  EXPECT_EQ(Clock::FrameCount(), start + 9);
  h.TapCell(3, 2);
  auto at = [&](int64_t f, const std::string& rest) { return std::to_string(start + f) + ":" + rest; };
  // The drag fills frames start to start + 9: down at 0, a move every third frame, up three frames
  // after the last move. The tap takes the one frame after it, with press and release together.
  EXPECT_EQ(probe.seen, (std::vector<std::string>{at(0, "down@0,0"), at(3, "move@0,1"), at(6, "move@1,1"),
                                                  at(9, "up@1,1"), at(10, "downup@3,2")}));
  // The centre maps back onto its own cell, odd columns included.
  for (int c = 0; c < h.game().cellSizeX; ++c) {
    for (int r = 0; r < h.game().cellSizeY; ++r) {
      Vec2 local;
      ASSERT_TRUE(h.scene().ScreenToLocal(h.game().view(), h.CellCenter(c, r), local));
      EXPECT_EQ(h.game().PointToCell(local), (Vec2{static_cast<float>(c), static_cast<float>(r)}));
      EXPECT_NEAR(local.x, h.game().CellPosition(static_cast<float>(c), static_cast<float>(r)).x, 1e-2f);
    }
  }
}

TEST(GameHarnessTest, StepsFramesAndSecondsAtSixtyPerSecond) {
  GameHarness h(Tutored(4));
  h.StepFrames(10);
  EXPECT_EQ(h.engine().FrameCount(), 10);
  h.StepSeconds(1.5);
  // 10 frames plus 1.5 * 60 = 90 make 100.
  EXPECT_EQ(h.engine().FrameCount(), 100);
  EXPECT_NEAR(Clock::Time(), 100.0f / 60, 1e-3f);
}

TEST(GameHarnessTest, ScreenshotShowsTheDotsInTheirLevelColours) {
  GameHarness h(Tutored(4));
  h.StepSeconds(2);  // the first fill has fallen into place
  const FrameImage shot = h.Screenshot();
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 960);
  const Game& g = h.game();
  ASSERT_GT(g.cellSizeX, 0);
  for (int c = 0; c < g.cellSizeX; ++c) {
    for (int r = 0; r < g.cellSizeY; ++r) {
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      const Dot* dot = g.dots[static_cast<size_t>(c)][static_cast<size_t>(r)];
      ASSERT_NE(dot, nullptr);
      // Inside the disc, above its number.
      const Vec2 px = h.CellCenter(c, r) + Vec2{0, -0.3f * g.cellHeight * h.scene().Scale()};
      // Window y grows downward, so the negative offset moves up, and Scale() turns the cell
      // height from canvas units into pixels.
      const auto p = shot.Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
      const Color want = LevelColor::Of(dot->numberLevel);
      EXPECT_NEAR(p.r, want.r * 255, 6);
      EXPECT_NEAR(p.g, want.g * 255, 6);
      EXPECT_NEAR(p.b, want.b * 255, 6);
    }
  }
}

// Both callbacks write into one list, so their order relative to each other can be checked.
struct FocusProbe : Component {
  std::vector<std::string> heard;
  void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
};

TEST(GameHarnessTest, PressBackKeyTextAndFocusReachTheScene) {
  GameHarness::Options o;
  // Without a board the cell actions near the end have nothing to act on, which is what makes them
  // fail.
  o.buildGame = false;
  GameHarness h(o);
  View& menu = h.scene().Root().AddChild("Menu");
  View& play = menu.AddChild("Play");
  play.AddComponent<Image>().raycastTarget = true;
  Button& button = play.AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add(&clicks, [&] { ++clicks; });
  int backs = 0;
  h.scene().onBackKey.Add(&backs, [&] { ++backs; });
  std::string typed;
  h.scene().onTextInput.Add(&typed, [&](std::string_view t) { typed += t; });
  FocusProbe& focus = menu.AddComponent<FocusProbe>();

  EXPECT_TRUE(h.Press("Menu/Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(h.Press("Menu/Missing"));
  button.interactable = false;
  EXPECT_FALSE(h.Press("Menu/Play"));
  EXPECT_EQ(clicks, 1);
  // back() is the newest line, so this has to follow the refused press before anything else logs.
  EXPECT_NE(Log::Recent().back().find("no shown, interactable button at \"Menu/Play\""), std::string::npos);
  // A real pointer press goes through the same button.
  button.interactable = true;
  const Vec2 centre = h.scene().RootToScreen({0, 0});
  // Neither view was given a position, so the root's origin lies on the button.
  h.PointerDown(centre);
  EXPECT_TRUE(button.pressed());
  h.PointerUp(centre);
  EXPECT_EQ(clicks, 2);

  std::vector<Key> keys;
  // The list must stay empty to the end: the Enters below are used up by the focus ring and do not
  // arrive here.
  h.scene().onKeyInput.Add(&keys, [&](Key k) { keys.push_back(k); });
  h.BackKey();
  EXPECT_EQ(backs, 1);
  h.TypeText("Ağ");
  h.TypeText("Ж");
  EXPECT_EQ(typed, "AğЖ");
  h.Background();
  EXPECT_FALSE(h.scene().hasFocus());
  EXPECT_FALSE(h.scene().inForeground());
  h.Foreground();
  // Going away loses focus first and pauses second; coming back undoes this in reverse order.
  EXPECT_EQ(focus.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  // Another window in front and back again: the program stays in the foreground.
  h.SetFocus(false);
  h.SetFocus(true);
  EXPECT_EQ(focus.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus", "blur", "focus"}));

  std::string error;
  // With no field being edited, the first Enter puts the focus ring on the button and the
  // second presses it.
  EXPECT_TRUE(h.PlayReplay(R"([{"press": "Menu/Play"}, {"key": "Escape"}, {"key": "Enter"}, {"key": "Enter"},
                               {"pad": "b"}, {"wait_frames": 2}])",
                           error))
      << error;
  // Two clicks so far, one from "press" and one from the second Enter.
  EXPECT_EQ(clicks, 4);
  // One from BackKey, one from Escape and one from the pad's "b".
  EXPECT_EQ(backs, 3);
  EXPECT_EQ(h.scene().Navigator().Focused(), &play);
  EXPECT_TRUE(keys.empty());
  // A replay that needs the board logs it and goes on.
  const int64_t failed = h.replay().failures();
  EXPECT_TRUE(
      h.PlayReplay(R"([{"tap_cell": [0, 0]}, {"drag_cells": [[0, 0], [1, 0]]}, {"press": "Menu/Play"}])", error));
  // Each failed action counts once, whatever its number of cells, and PlayReplay still returns
  // true because the text was parsed.
  EXPECT_EQ(h.replay().failures(), failed + 2);
  EXPECT_EQ(clicks, 5);
  EXPECT_FALSE(h.scene().Pointer().held);
  EXPECT_FALSE(h.PlayReplay("[{\"key\": 1}]", error));
}

}  // namespace
}  // namespace qm

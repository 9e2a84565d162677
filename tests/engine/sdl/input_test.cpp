#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/key_target.h"
#include "offscreen_world.h"

namespace qm {
namespace {

// The window's events, pushed into SDL's own queue, reach the scene in the next frame's input.
class InputTest : public test::OffscreenWorld {
 protected:
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
};

TEST_F(InputTest, MouseAndFirstFingerDriveThePointer) {
  View& v = AddView(root(), "ok", {0, 0}, {400, 200});
  AddImage(v, Image::Shape::Rect, Color{}).raycastTarget = true;
  Button& b = v.AddComponent<Button>();
  int clicks = 0;
  b.onClick.Add(&clicks, [&] { ++clicks; });

  Push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
  engine->Frame();
  EXPECT_TRUE(b.pressed());
  EXPECT_TRUE(engine->scene().Pointer().held);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 280;
  move.motion.y = 470;
  Push(move);
  Push(Mouse(SDL_MOUSEBUTTONUP, 280, 470));
  engine->Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine->scene().Pointer().position, (Vec2{280, 470}));

  // SDL's mouse copies of touches are not a second pointer.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  engine->Frame();
  EXPECT_FALSE(engine->scene().Pointer().held);

  // Fingers: normalised to the output size; a second finger is ignored.
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  engine->Frame();
  EXPECT_TRUE(engine->scene().Pointer().held);
  EXPECT_TRUE(engine->scene().Pointer().isTouch);
  EXPECT_EQ(engine->scene().Pointer().position, (Vec2{270, 480}));
  Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  engine->Frame();
  EXPECT_FALSE(engine->scene().Pointer().held);
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, KeysTextWheelFocusAndQuit) {
  std::vector<std::string> heard;
  Scene& s = engine->scene();
  s.onBackKey.Add(this, [&] { heard.push_back("back"); });
  s.onKeyInput.Add(this, [&](Key k) { heard.push_back("key" + std::to_string(static_cast<int>(k))); });
  s.onTextInput.Add(this, [&](std::string_view t) { heard.push_back("text " + std::string(t)); });
  // Keys reach the key listeners while something edits text.
  s.SetKeyboardFocus(this);
  s.onPointerWheel.Add(this, [&](View*, Vec2 n) { heard.push_back("wheel " + std::to_string(static_cast<int>(n.y))); });

  Push(KeyDown(SDLK_ESCAPE));
  Push(KeyDown(SDLK_ESCAPE, true));  // a held key does not go back again and again
  Push(KeyDown(SDLK_BACKSPACE));
  Push(KeyDown(SDLK_BACKSPACE, true));
  Push(KeyDown(SDLK_RETURN));
  Push(KeyDown(SDLK_q, true));  // moves repeat
  Push(KeyDown(SDLK_SPACE));
  Push(KeyDown(SDLK_SPACE, true));  // presses do not
  Push(KeyDown(SDLK_KP_2));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ğ");
  Push(text);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);
  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  engine->Frame();
  const std::string backspace = "key" + std::to_string(static_cast<int>(Key::Backspace));
  const auto key = [](Key k) { return "key" + std::to_string(static_cast<int>(k)); };
  EXPECT_EQ(heard, (std::vector<std::string>{"back", backspace, backspace, key(Key::Enter), key(Key::Q),
                                             key(Key::Space), key(Key::Digit2), "text ğ", "wheel -2"}));
  EXPECT_FALSE(s.hasFocus());
  Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  engine->Frame();
  EXPECT_TRUE(s.hasFocus());

  EXPECT_FALSE(engine->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  engine->Run(0);  // ends at once with the quit event
  EXPECT_TRUE(engine->QuitRequested());
}

// A pad plugged in while the game runs is opened and named in the log; its buttons and stick
// steer the scene's focus, B is the back key, and unplugging it closes it. Two pads at once
// both steer.
TEST_F(InputTest, GamepadsComeAndGoAndSteerTheFocus) {
  View& first = AddView(root(), "first", {0, 200}, {300, 120});
  AddImage(first, Image::Shape::Rect, Color{}).raycastTarget = true;
  first.AddComponent<Button>();
  View& second = AddView(root(), "second", {0, -200}, {300, 120});
  AddImage(second, Image::Shape::Rect, Color{}).raycastTarget = true;
  int clicks = 0;
  second.AddComponent<Button>().onClick.Add(&clicks, [&] { ++clicks; });
  int backs = 0;
  engine->scene().onBackKey.Add(this, [&] { ++backs; });

  const auto attach = [](const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  };
  // Virtual pads need the joystick opened to take their state.
  const int one = attach("Test Pad One");
  const int two = attach("Test Pad Two");
  for (int i = 0; i < 3; ++i) engine->Frame();
  const auto logged = [](const std::string& line) {
    const std::vector<std::string> recent = Log::Recent();
    return std::find(recent.begin(), recent.end(), line) != recent.end();
  };
  EXPECT_TRUE(logged("[info] gamepad connected: Test Pad One"));
  EXPECT_TRUE(logged("[info] gamepad connected: Test Pad Two"));

  SDL_Joystick* padOne = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(one));
  SDL_Joystick* padTwo = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(two));
  ASSERT_NE(padOne, nullptr);
  ASSERT_NE(padTwo, nullptr);
  const auto press = [&](SDL_Joystick* pad, SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
    engine->Frame();
    SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
    engine->Frame();
  };
  // The d-pad with nothing else to steer moves the ring in reading order.
  press(padOne, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(engine->scene().Navigator().Focused(), &first);
  press(padTwo, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(engine->scene().Navigator().Focused(), &second);
  press(padOne, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicks, 1);
  press(padTwo, SDL_CONTROLLER_BUTTON_B);
  press(padOne, SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(backs, 2);
  // The stick tipped up, once until it rests again.
  SDL_JoystickSetVirtualAxis(padTwo, SDL_CONTROLLER_AXIS_LEFTY, -32000);
  engine->Frame();
  engine->Frame();
  EXPECT_EQ(engine->scene().Navigator().Focused(), &first);
  SDL_JoystickSetVirtualAxis(padTwo, SDL_CONTROLLER_AXIS_LEFTY, 0);
  engine->Frame();

  // With something to steer, the d-pad gives directions: one arm alone, two arms pressed in
  // the same frame a diagonal, and an arm rocked in beside a held one the diagonal too.
  struct Steered : KeyTarget {
    std::vector<Vec2> moves;
    bool TakesKeys() const override { return true; }
    void OnMove(Vec2 direction) override { moves.push_back(direction); }
    void OnPress() override {}
    bool OnBack() override { return false; }
  } steered;
  engine->scene().Navigator().AddTarget(&steered);
  press(padOne, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  SDL_JoystickSetVirtualButton(padOne, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(padOne, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  engine->Frame();
  SDL_JoystickSetVirtualButton(padOne, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_RELEASED);
  engine->Frame();
  SDL_JoystickSetVirtualButton(padOne, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
  engine->Frame();
  SDL_JoystickSetVirtualButton(padOne, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(padOne, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_RELEASED);
  engine->Frame();
  const float d = 0.70710678f;
  EXPECT_EQ(steered.moves, (std::vector<Vec2>{{-1, 0}, {d, -d}, {d, d}}));
  engine->scene().Navigator().RemoveTarget(&steered);

  ASSERT_EQ(SDL_JoystickDetachVirtual(one), 0) << SDL_GetError();
  for (int i = 0; i < 3; ++i) engine->Frame();
  EXPECT_TRUE(logged("[info] gamepad disconnected: Test Pad One"));
  // The other one still steers (the ring went away while the target took the moves: it comes
  // back on the first control).
  press(padTwo, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(engine->scene().Navigator().Focused(), &first);
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  for (int i = 0; i < 3; ++i) engine->Frame();
  EXPECT_TRUE(logged("[info] gamepad disconnected: Test Pad Two"));
}

struct WindowProbe : Component {
  std::vector<std::string> heard;
  void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
};

// A desktop's window: only where it ends up in a frame counts (opening one shows, hides and
// shows it at once), and a restore comes before the focus it brings.
TEST_F(InputTest, MinimiseHideAndRestoreMoveTheProgramToTheBackgroundAndBack) {
  Scene& s = engine->scene();
  WindowProbe& probe = s.Root().AddChild("Probe").AddComponent<WindowProbe>();
  engine->Frame();
  for (Uint8 w : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
                  SDL_WINDOWEVENT_FOCUS_GAINED})
    Push(Window(w));
  engine->Frame();
  EXPECT_TRUE(probe.heard.empty()) << "opening the window is no trip to the background";

  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(Window(SDL_WINDOWEVENT_MINIMIZED));
  engine->Frame();
  EXPECT_FALSE(s.inForeground());
  Push(Window(SDL_WINDOWEVENT_RESTORED));
  Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  engine->Frame();
  Push(Window(SDL_WINDOWEVENT_HIDDEN));
  engine->Frame();
  Push(Window(SDL_WINDOWEVENT_SHOWN));
  engine->Frame();
  // A restore from maximised, and another window in front: no background.
  Push(Window(SDL_WINDOWEVENT_RESTORED));
  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  engine->Frame();
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus", "pause", "resume", "blur"}));
  EXPECT_TRUE(s.inForeground());
}

}  // namespace
}  // namespace qm

/*
 * Turns SDL controller events into input for the scene. Handle() passes face and shoulder buttons
 * on at once and lets Stick() judge each move of the left stick, but only collects d-pad presses
 * in the pad's bit masks. Flush() has to follow the frame's events to send those, so that two arms
 * pressed in the same frame come out as one diagonal. Open() and Close() keep the list of pads, in
 * which later events find theirs by SDL's instance id.
 */
#include "engine/sdl/gamepads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

constexpr float kAxisRange = 32767.0f;
// One bit per arm, so held and pressed can each carry several at once.
constexpr int kArmUp = 1;
constexpr int kArmDown = 2;
constexpr int kArmLeft = 4;
constexpr int kArmRight = 8;

int ArmOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kArmUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kArmDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kArmLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kArmRight;
    default: return 0;
  }
}

// Leaves `out` alone when it returns false. The d-pad is missing here because Handle() asks
// ArmOf() first.
bool PadButtonOf(Uint8 button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    default: return false;
  }
}

}  // namespace

// Pad holds a bare handle and does not close it itself, which lets the vector move pads freely.
Gamepads::~Gamepads() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

// The pointer goes into the vector, so it is good only until a pad is added or removed.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

// The added event carries a device index, while the other events carry the instance id; hence the
// id is asked for here.
void Gamepads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("gamepad ") + std::to_string(deviceIndex) + " cannot be opened: " + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL reports a pad present at start both by enumeration and by an added event.
  if (Find(id)) {
    // SDL counts the opens of a device, so this undoes only the second one and the stored handle
    // stays good.
    SDL_GameControllerClose(controller);
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  Pad pad;
  pad.controller = controller;
  pad.id = id;
  pad.name = name ? name : "unnamed gamepad";
  Log::Info("gamepad connected: " + pad.name);
  pads_.push_back(std::move(pad));
}

void Gamepads::Close(SDL_JoystickID id) {
  Pad* pad = Find(id);
  if (!pad) return;
  Log::Info("gamepad disconnected: " + pad->name);
  SDL_GameControllerClose(pad->controller);
  // Comes last, since `pad` no longer points at this pad after the erase.
  pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void Gamepads::Stick(Pad& pad, Scene& scene) {
  const float length = std::hypot(pad.x, pad.y);
  if (pad.tipped) {
    if (length < kRestShare) pad.tipped = false;
    return;
  }
  if (length < kTipShare) return;
  pad.tipped = true;
  // SDL's y axis points down; the scene's directions point up.
  scene.PadDirection({pad.x / length, -pad.y / length});
}

void Gamepads::Flush(Scene& scene) {
  for (Pad& pad : pads_) {
    // An arm that is merely held sends nothing, so a long press moves once.
    if (!pad.pressed) continue;
    // What was pressed this frame, with the arms still held from before (a diagonal rocked in).
    const int arms = pad.pressed | pad.held;
    pad.pressed = 0;
    // Opposite arms cancel out. With right held from before and up pressed now, arms is 8 | 1 = 9
    // and both x and y are 1.
    const float x = ((arms & kArmRight) ? 1.0f : 0.0f) - ((arms & kArmLeft) ? 1.0f : 0.0f);
    const float y = ((arms & kArmUp) ? 1.0f : 0.0f) - ((arms & kArmDown) ? 1.0f : 0.0f);
    // The factor is one over the square root of two, which gives diagonals length 1, as Stick()
    // does.
    if (x != 0 && y != 0)
      scene.PadDirection({x * 0.70710678f, y * 0.70710678f});
    else if (y != 0)
      scene.PadInput(y > 0 ? PadButton::Up : PadButton::Down);
    else if (x != 0)
      scene.PadInput(x > 0 ? PadButton::Right : PadButton::Left);
  }
}

bool Gamepads::Handle(const SDL_Event& e, Scene& scene) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN: {
      Pad* pad = Find(e.cbutton.which);
      if (!pad) return true;
      PadButton button{};
      if (const int arm = ArmOf(e.cbutton.button)) {
        pad->held |= arm;
        pad->pressed |= arm;
      } else if (PadButtonOf(e.cbutton.button, button)) {
        scene.PadInput(button);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONUP:
      // Only `held` is cleared: a press and release within one frame still reaches Flush().
      if (Pad* pad = Find(e.cbutton.which)) pad->held &= ~ArmOf(e.cbutton.button);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(e.caxis.which);
      if (!pad) return true;
      // The axes arrive in separate events, so each updates its half and the stick is judged with
      // the last known other half.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad->x = static_cast<float>(e.caxis.value) / kAxisRange;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad->y = static_cast<float>(e.caxis.value) / kAxisRange;
      else
        return true;
      Stick(*pad, scene);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    default: return false;
  }
}

}  // namespace qm

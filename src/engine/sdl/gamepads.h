#pragma once

#include <string>
#include <vector>

#include <SDL.h>

namespace qm {

class Scene;

// The game controllers through SDL's game controller layer: each is opened when it is plugged
// in (or found at start) and closed when it goes, any number at once, all steering the same
// scene; a log line names each. Buttons reach the scene as pad buttons, the left stick as a
// direction each time it is tipped out of its rest. The d-pad is read once per frame, after the
// frame's events: one arm pressed is that pad button, two neighbouring arms pressed together
// (a diagonal) are their direction.
class Gamepads {
 public:
  // A tip beyond this share of the stick's travel is a move; it must come back within the
  // rest share before the next one counts.
  static constexpr float kTipShare = 0.6f;
  static constexpr float kRestShare = 0.35f;

  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // True when the event was a controller's.
  bool Handle(const SDL_Event& e, Scene& scene);
  // After the frame's events: the d-pad presses of the frame.
  void Flush(Scene& scene);
  [[nodiscard]] size_t Count() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::string name;
    float x = 0;
    float y = 0;
    bool tipped = false;
    // D-pad arms held now, and pressed since the last flush (bits of kArm*).
    int held = 0;
    int pressed = 0;
  };

  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  static void Stick(Pad& pad, Scene& scene);

  std::vector<Pad> pads_;
};

}  // namespace qm

#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/component.h"

namespace qm {

class Image;
class Label;
class Scene;
class View;

// Short messages over everything else: a rounded card in the message's colour (its text in white,
// or dark on a light colour) at the top, the centre or the bottom of the canvas. Each stays for its
// time, fades out, and the next waiting one follows. Times are real time, so toasts run while the
// game is paused. The card takes no pointer presses.
class Toast : public Component {
 public:
  enum class Position { Top, Center, Bottom };

  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kMaxWidth = 900;
  static constexpr float kFontSize = 44;
  static constexpr float kPadding = 36;
  // Distance of a top or bottom card from that edge (clear of a bottom banner).
  static constexpr float kEdgeMargin = 260;

  ~Toast() override;

  // The toast layer, or nullptr before one is made.
  static Toast* Main() { return main_; }
  // The toast layer of `scene`: a view "Toast" made on first use as the last child of its canvas.
  static Toast& Ensure(Scene& scene);

  void Show(std::string text, float seconds, Color color, Position position);
  // Messages showing or waiting.
  [[nodiscard]] size_t Count() const { return queue_.size(); }
  // The message on screen, or empty.
  [[nodiscard]] std::string CurrentText() const;
  View& Card();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Message {
    std::string text;
    float seconds = 0;
    Color color;
    Position position = Position::Bottom;
  };

  void EnsureBuilt();
  void Present(const Message& m);
  Routine Run();

  static inline Toast* main_ = nullptr;
  std::deque<Message> queue_;
  View* card_ = nullptr;
  Image* background_ = nullptr;
  Label* label_ = nullptr;
  bool running_ = false;
};

}  // namespace qm

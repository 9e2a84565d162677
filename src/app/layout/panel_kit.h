#pragma once

#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "screens/text/word_ids.h"

namespace qm {

class Animator;
class Button;
class Label;
class View;

// The look shared by the menu, pause, settings and top-bar layouts: warm white rounded cards
// with soft shadows on the theme's gradient, round glyph buttons, deep navy text. Positions are
// layout units from the parent's centre, y up.
class PanelKit {
 public:
  static constexpr Color kInk = Color::Rgb(40, 56, 95);
  static constexpr Color kInkSoft = Color::Rgb(40, 56, 95, 150);
  static constexpr Color kCard = Color::Rgb(251, 248, 243);
  static constexpr Color kWell = Color::Rgb(236, 239, 246);
  static constexpr Color kShadow = Color::Rgb(10, 18, 40, 70);
  static constexpr Color kShade = Color::Rgb(12, 20, 44, 150);
  static constexpr Color kWhite = Color::Rgb(255, 255, 255);
  static constexpr Color kOff = Color::Rgb(178, 186, 204);
  static constexpr float kCardRadius = 52;
  static constexpr Vec2 kShadowOffset{0, -12};

  // A view of `size` at `pos` from its parent's centre.
  static View& Place(View& parent, std::string name, Vec2 size, Vec2 pos);
  static Image& Paint(View& v, Image::Shape shape, Color color);
  // The full-screen dim layer of an overlay; it takes every press, so nothing under it reacts.
  static View& Shade(View& panel);
  // A rounded card that takes presses, with its shadow drawn first as "<name>Shadow".
  static View& Card(View& parent, const std::string& name, Vec2 size, Vec2 pos);
  // One line of text, made smaller when a language needs more room than `size` gives.
  static Label& Text(View& parent, std::string name, Vec2 size, Vec2 pos, float fontSize, Color color);
  // The same, showing table text `id` in the current language each time it is shown.
  static Label& WordText(View& parent, std::string name, WordIDs id, Vec2 size, Vec2 pos, float fontSize,
                         Color color);
  // Shows `english` (a text of the table keyed by its English words), after an untranslated
  // `glyph`, in the current language each time the label is shown.
  static Label& Translated(Label& label, std::string english, std::string glyph = {});
  // A round button showing `glyph`; with `shadow`, "<name>Shadow" is drawn first.
  static Button& RoundButton(View& parent, const std::string& name, float diameter, Vec2 pos,
                             const std::string& glyph, Color fill, Color glyphColor, bool shadow = true);
  // The two buttons of a sound switch at one place: "SoundOn" (a note) and "SoundOff" (the note
  // struck through, hidden); the panel shows one of them.
  static std::pair<Button*, Button*> SoundButtons(View& parent, float diameter, Vec2 pos);
  // A pill button: `glyph` on the left, table text `id` beside it.
  static Button& PillButton(View& parent, const std::string& name, Vec2 size, Vec2 pos, const std::string& glyph,
                            WordIDs id, Color fill, Color ink);
  // A switch look: a pill with its knob on the right (on) or the left (off).
  static Button& Toggle(View& parent, const std::string& name, Vec2 size, Vec2 pos, bool on, Color fill);
  // The switch animation of a full-screen panel: fades in and settles for "AnimState" 0, fades
  // in again without settling for 2, fades out for 1 and 3.
  static Animator& SwitchAnim(View& panel);
};

}  // namespace qm

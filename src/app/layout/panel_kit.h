#pragma once

#include <array>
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
  // The red of the badges, the heart and the cancel button; the green of the buttons that go on;
  // the blue of the payment screens' actions.
  static constexpr Color kRose = Color::Rgb(228, 87, 106);
  static constexpr Color kGo = Color::Rgb(76, 175, 122);
  static constexpr Color kPayBlue = Color::Rgb(52, 120, 246);

  static constexpr float kCardRadius = 52;
  // A card's shadow reaches half its spread past each edge and falls kShadowOffset; a button's
  // or a pill's is smaller and falls less far.
  static constexpr float kCardShadowSpread = 16;
  static constexpr Vec2 kShadowOffset{0, -12};
  static constexpr float kButtonShadowSpread = 8;
  static constexpr Vec2 kButtonShadowOffset = kShadowOffset * 0.6f;
  // The closing cross in a card's top-right corner, its centre kCloseInset in from both edges;
  // the pop-ups' is a little smaller and closer to the corner.
  static constexpr float kCloseButton = 100;
  static constexpr float kCloseInset = 86;
  static constexpr float kPopupClose = 96;
  static constexpr float kPopupCloseInset = 80;

  // One size per role of text on every screen; LabelFit wraps a long text before it shrinks it.
  static constexpr float kBadgeText = 36;   // counts on badges and a row's small print
  static constexpr float kLabelText = 40;   // captions under icons, prices, field names
  static constexpr float kBodyText = 44;    // messages and hints
  static constexpr float kButtonText = 48;  // words on buttons and chips
  static constexpr float kTitleText = 60;   // a card's or a screen's title
  static constexpr std::array<float, 5> kRoleTexts{kBadgeText, kLabelText, kBodyText, kButtonText, kTitleText};
  // Figures drawn for show rather than read as text: a merge's gain and a pack's count; the
  // countdown and the deposit's amount; the logo and the score while playing; the final score.
  static constexpr float kFigureText = 72;
  static constexpr float kCountText = 110;
  static constexpr float kDisplayText = 150;
  static constexpr float kResultScoreText = 190;
  static constexpr std::array<float, 4> kFigureTexts{kFigureText, kCountText, kDisplayText, kResultScoreText};

  // A view of `size` at `pos` from its parent's centre.
  static View& Place(View& parent, std::string name, Vec2 size, Vec2 pos);
  static Image& Paint(View& v, Image::Shape shape, Color color);
  // Bold text on `v`, filling its rect.
  static Label& BoldLabel(View& v, float fontSize, Color color);
  // The full-screen dim layer of an overlay; it takes every press, so nothing under it reacts.
  static View& Shade(View& panel);
  // A rounded card that takes presses, with its shadow drawn first as "<name>Shadow".
  static View& Card(View& parent, const std::string& name, Vec2 size, Vec2 pos);
  // One line of text, made smaller when a language needs more room than `size` gives.
  static Label& Text(View& parent, std::string name, Vec2 size, Vec2 pos, float fontSize, Color color);
  // The same, showing table text `id` in the current language each time it is shown.
  static Label& WordText(View& parent, std::string name, WordIDs id, Vec2 size, Vec2 pos, float fontSize, Color color);
  // Shows `english` (a text of the table keyed by its English words), after an untranslated
  // `glyph`, in the current language each time the label is shown.
  static Label& Translated(Label& label, std::string english, std::string glyph = {});
  // A round button showing `glyph`; with `shadow`, "<name>Shadow" is drawn first.
  static Button& RoundButton(View& parent, const std::string& name, float diameter, Vec2 pos, const std::string& glyph,
                             Color fill, Color glyphColor, bool shadow = true);
  // The two buttons of a sound switch at one place: "SoundOn" (a note) and "SoundOff" (the note
  // struck through, hidden); the panel shows one of them.
  static std::pair<Button*, Button*> SoundButtons(View& parent, float diameter, Vec2 pos);
  // A pill of `fill` that takes presses (the face of a button); with `shadow`, "<name>Shadow" is
  // drawn first.
  static View& Pill(View& parent, const std::string& name, Vec2 size, Vec2 pos, Color fill, bool shadow = false);
  // The closing cross of a card of `cardSize`.
  static Button& CloseButton(View& card, const std::string& name, Vec2 cardSize, float diameter = kCloseButton,
                             float inset = kCloseInset);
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

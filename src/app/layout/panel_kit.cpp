/*
 * Supplies the shared building blocks of the panels: placed views, painted shapes, fitted labels,
 * cards, buttons and the switch animation. The larger pieces are stacked from Place(), Paint() and
 * BoldLabel(), each adding to the view it is given or to a new child. Shadows are separate
 * siblings added just before the thing they belong to, so they are drawn behind it but do not
 * follow when it is hidden or moved. Nothing is kept between calls; the returned references point
 * into the view tree.
 */
#include "app/layout/panel_kit.h"

#include <utility>

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "engine/ui/window_fill.h"
#include "screens/base_panel.h"
#include "screens/label_fit.h"
#include "screens/text/word_label.h"

namespace qm {
namespace {

// Glyph font size as a share of a round button's diameter or a pill's height: a 300 unit button
// gets a 144 unit glyph.
constexpr float kGlyphShare = 0.48f;
constexpr float kInSeconds = 0.28f;
constexpr float kAgainSeconds = 0.18f;
constexpr float kOutSeconds = 0.2f;

}  // namespace

View& PanelKit::Place(View& parent, std::string name, Vec2 size, Vec2 pos) {
  View& v = parent.AddChild(std::move(name));
  v.SetSizeDelta(size);
  v.SetAnchoredPosition(pos);
  return v;
}

// Press handling is left to the caller: shapes that must catch presses set raycastTarget on the
// returned image.
Image& PanelKit::Paint(View& v, Image::Shape shape, Color color) {
  Image& image = v.AddComponent<Image>();
  image.SetShape(shape);
  image.SetColor(color);
  return image;
}

Label& PanelKit::BoldLabel(View& v, float fontSize, Color color) {
  Label& label = v.AddComponent<Label>();
  label.SetBold(true);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  return label;
}

// The shade catches presses so that they do not reach what lies under the panel. Add it before the
// panel's contents, or it covers them.
View& PanelKit::Shade(View& panel) {
  View& shade = panel.AddChild("Shade");
  shade.Stretch();
  shade.AddComponent<WindowFill>();
  Paint(shade, Image::Shape::Rect, kShade).raycastTarget = true;
  return shade;
}

View& PanelKit::Card(View& parent, const std::string& name, Vec2 size, Vec2 pos) {
  View& shadow = Place(parent, name + "Shadow", size + Vec2{kCardShadowSpread, kCardShadowSpread}, pos + kShadowOffset);
  // The shadow stands out by half the spread on each side; adding that half to the radius keeps
  // its corners concentric with the card's.
  Paint(shadow, Image::Shape::RoundedRect, kShadow).SetCornerRadius(kCardRadius + kCardShadowSpread / 2);
  View& card = Place(parent, name, size, pos);
  Image& face = Paint(card, Image::Shape::RoundedRect, kCard);
  face.SetCornerRadius(kCardRadius);
  // Without this, a press on an empty part of the card would fall through to whatever is behind
  // it.
  face.raycastTarget = true;
  return card;
}

Label& PanelKit::Text(View& parent, std::string name, Vec2 size, Vec2 pos, float fontSize, Color color) {
  View& v = Place(parent, std::move(name), size, pos);
  Label& label = BoldLabel(v, fontSize, color);
  v.AddComponent<LabelFit>(fontSize);
  return label;
}

Label& PanelKit::WordText(View& parent, std::string name, WordIDs id, Vec2 size, Vec2 pos, float fontSize,
                          Color color) {
  View& v = Place(parent, std::move(name), size, pos);
  Label& label = BoldLabel(v, fontSize, color);
  v.AddComponent<WordLabel>(id);
  v.AddComponent<LabelFit>(fontSize);
  return label;
}

// Takes a label that already exists and ties it to an English phrase instead of a WordIDs entry.
// The same label comes back, so the call can wrap Text().
Label& PanelKit::Translated(Label& label, std::string english, std::string glyph) {
  label.view().AddComponent<WordLabel>(std::move(english), std::move(glyph)).Refresh();
  return label;
}

Button& PanelKit::RoundButton(View& parent, const std::string& name, float diameter, Vec2 pos, const std::string& glyph,
                              Color fill, Color glyphColor, bool shadow) {
  if (shadow) {
    const float d = diameter + kButtonShadowSpread;
    View& s = Place(parent, name + "Shadow", {d, d}, pos + kButtonShadowOffset);
    Paint(s, Image::Shape::Disc, kShadow);
  }
  View& v = Place(parent, name, {diameter, diameter}, pos);
  Paint(v, Image::Shape::Disc, fill).raycastTarget = true;
  View& icon = v.AddChild("Icon");
  icon.Stretch();
  BoldLabel(icon, diameter * kGlyphShare, glyphColor).SetText(glyph);
  return v.AddComponent<Button>();
}

std::pair<Button*, Button*> PanelKit::SoundButtons(View& parent, float diameter, Vec2 pos) {
  Button& on = RoundButton(parent, "SoundOn", diameter, pos, "♪", kWell, kInk);
  // The off button has no shadow of its own: the shadow of the on button is a sibling that stays
  // visible when that button is hidden, and so serves both.
  Button& off = RoundButton(parent, "SoundOff", diameter, pos, "♪", kWell, kOff, false);
  View& slash = Place(off.view(), "Slash", {10, diameter * 0.62f}, {});
  slash.SetLocalEuler({0, 0, 45});
  Paint(slash, Image::Shape::RoundedRect, kInkSoft).SetCornerRadius(5);
  // The pair starts in the "on" state; whoever owns it must swap the two views when the sound
  // setting changes.
  off.view().SetActive(false);
  return {&on, &off};
}

View& PanelKit::Pill(View& parent, const std::string& name, Vec2 size, Vec2 pos, Color fill, bool shadow) {
  if (shadow) {
    const Vec2 s = size + Vec2{kButtonShadowSpread, kButtonShadowSpread};
    Paint(Place(parent, name + "Shadow", s, pos + kButtonShadowOffset), Image::Shape::RoundedRect, kShadow)
        .SetCornerRadius(s.y / 2);
  }
  View& v = Place(parent, name, size, pos);
  Image& face = Paint(v, Image::Shape::RoundedRect, fill);
  face.SetCornerRadius(size.y / 2);
  face.raycastTarget = true;
  return v;
}

// The inset runs from the card's top right corner to the button's centre, not to its edge.
// cardSize must match the size the card was built with.
Button& PanelKit::CloseButton(View& card, const std::string& name, Vec2 cardSize, float diameter, float inset) {
  return RoundButton(card, name, diameter, {cardSize.x / 2 - inset, cardSize.y / 2 - inset}, "✕", kWell, kInk, false);
}

Button& PanelKit::PillButton(View& parent, const std::string& name, Vec2 size, Vec2 pos, const std::string& glyph,
                             WordIDs id, Color fill, Color ink) {
  View& v = Pill(parent, name, size, pos, fill, true);
  const float glyphSize = size.y * kGlyphShare;
  // The glyph and the text share the pill's middle; the text gets what the glyph leaves.
  const float textWidth = size.x - size.y * 2;
  BoldLabel(Place(v, "Icon", {size.y, size.y}, {-textWidth / 2 - size.y * 0.1f, 0}), glyphSize, ink).SetText(glyph);
  WordText(v, "Text", id, {textWidth, size.y}, {size.y * 0.4f, 0}, kButtonText, ink);
  return v.AddComponent<Button>();
}

// Paints the state once, from `on`; a press does not move the knob or recolour the track, so the
// caller has to show the new state.
Button& PanelKit::Toggle(View& parent, const std::string& name, Vec2 size, Vec2 pos, bool on, Color fill) {
  View& v = Place(parent, name, size, pos);
  Image& track = Paint(v, Image::Shape::RoundedRect, on ? fill : kOff);
  track.SetCornerRadius(size.y / 2);
  track.raycastTarget = true;
  const float knob = size.y - 16;
  // Keeps the knob 8 units from the track's edge at either end. For 160 x 80 the knob is 64 wide
  // at x = 40, so it ends at 72 of 80.
  const float x = (size.x - size.y) / 2;
  View& k = Place(v, "Knob", {knob, knob}, {on ? x : -x, 0});
  Paint(k, Image::Shape::Disc, kWhite);
  return v.AddComponent<Button>();
}

Animator& PanelKit::SwitchAnim(View& panel) {
  using Pose = Animator::Pose;
  Animator& anim = panel.AddComponent<Animator>();
  anim.AddState("Idle", Animator::Clip::Hold({}));
  anim.AddState("In", Animator::Clip::Between(kInSeconds, Pose{{}, {0.94f, 0.94f}, 0, 0}, {}, Ease::OutBack));
  anim.AddState("Again", Animator::Clip::Between(kAgainSeconds, Pose{{}, {1, 1}, 0, 0.3f}, {}));
  anim.AddState("Out", Animator::Clip::Between(kOutSeconds, {}, Pose{{}, {0.96f, 0.96f}, 0, 0}));
  anim.AddState("OutAlt", Animator::Clip::Between(kOutSeconds, {}, Pose{{0, -60}, {1, 1}, 0, 0}));
  // These numbers are the values of BasePanel::kAnimState that select each state, so they must
  // change together with the code that sets it. "Idle" has no transition leading to it here.
  anim.AddTransition("In", BasePanel::kAnimState, 0);
  anim.AddTransition("Out", BasePanel::kAnimState, 1);
  anim.AddTransition("Again", BasePanel::kAnimState, 2);
  anim.AddTransition("OutAlt", BasePanel::kAnimState, 3);
  return anim;
}

}  // namespace qm

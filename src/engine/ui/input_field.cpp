/*
 * Edits a UTF-8 text with a caret counted in code points. While enabled the field listens to the
 * main scene: a press focuses it, typed text goes through Insert and keys through OnKey, and
 * Layout then scrolls the text and places the caret. Focus is held both in focused_ and in the
 * scene, and input is taken only while the two agree. Edits and SetText report through Changed.
 * Listeners may change the text or the focus, so state is checked again after they run.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

constexpr Color kPlaceholderColor{0.55f, 0.57f, 0.62f, 1};
constexpr Color kTextColor{0.12f, 0.13f, 0.16f, 1};

bool Digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool AsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Upper and Lower change ASCII letters only; accented, Greek and Cyrillic ones pass as they are.
char32_t Upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

// Letters of the scripts our texts use: Latin (with accents), Greek, Cyrillic, Hangul, CJK.
bool Letter(char32_t c) {
  return AsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x4E00 && c <= 0x9FFF);
}

bool Contains(const std::u32string& s, char32_t c) { return s.find(c) != std::u32string::npos; }

// 0 means no character, so callers may look one before the start or past the end.
char32_t At(const std::u32string& s, int i) {
  return i >= 0 && i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : 0;
}

// The ancestor counts as inside itself; a null view, a press that hit nothing, does not.
bool Inside(const View* v, const View& ancestor) {
  for (; v; v = v->Parent())
    if (v == &ancestor) return true;
  return false;
}

}  // namespace

void InputField::Awake() { EnsureBuilt(); }

// The accessors call this as well, so the parts can be styled before Awake has run.
void InputField::EnsureBuilt() {
  if (built_) return;
  built_ = true;
  View& v = view();
  // The field needs something the pointer can hit. An Image already on the view is kept with its
  // own settings.
  if (!v.GetComponent<Image>()) {
    Image& hit = v.AddComponent<Image>();
    hit.SetColor({1, 1, 1, 0});
    hit.raycastTarget = true;
  }
  area_ = &v.AddChild("Text Area");
  area_->Stretch();
  area_->SetSizeDelta({-2 * kPadding, 0});
  area_->SetClipChildren(true);

  View& ph = area_->AddChild("Placeholder");
  ph.Stretch();
  placeholder_ = &ph.AddComponent<Label>();
  placeholder_->hAlign = Label::Align::Start;
  placeholder_->SetColor(kPlaceholderColor);

  View& tv = area_->AddChild("Text");
  // Anchor and pivot both sit on the left edge, so Layout can scroll by setting x to -scroll_.
  tv.SetAnchorMin({0, 0});
  tv.SetAnchorMax({0, 1});
  tv.SetPivot({0, 0.5f});
  tv.SetSizeDelta({0, 0});
  textLabel_ = &tv.AddComponent<Label>();
  textLabel_->hAlign = Label::Align::Start;
  textLabel_->SetColor(kTextColor);

  View& cv = area_->AddChild("Caret");
  cv.SetAnchors({0, 0.5f});
  caretImage_ = &cv.AddComponent<Image>();
  caretImage_->SetColor(kTextColor);
  cv.SetActive(false);
  Layout();
}

// When the field is deleted its child views go first, so area_ may point at a view already gone;
// it is only handed over for comparison. The labels and the caret live inside the area, so they
// may be used only while this returns true.
bool InputField::PartsAlive() {
  if (area_ && !view().HasChild(area_)) area_ = nullptr;
  return area_ != nullptr;
}

Label& InputField::textComponent() {
  EnsureBuilt();
  return *textLabel_;
}

Label& InputField::placeholder() {
  EnsureBuilt();
  return *placeholder_;
}

Image& InputField::caret() {
  EnsureBuilt();
  return *caretImage_;
}

View& InputField::textArea() {
  EnsureBuilt();
  return *area_;
}

void InputField::OnEnable() {
  // Kept, so that OnDisable unsubscribes from this same scene even if Main() has changed by then.
  scene_ = Scene::Main();
  if (!scene_) return;
  scene_->onPointerPress.Add(this, &InputField::OnPointerPress);
  scene_->onTextInput.Add(this, &InputField::OnText);
  scene_->onKeyInput.Add(this, &InputField::OnKey);
  scene_->onKeyboardFocusChanged.Add(this, &InputField::OnFocusChanged);
}

void InputField::OnDisable() {
  // Done while scene_ is still set, as LoseFocus needs it to release the keyboard.
  if (focused_) LoseFocus(true);
  if (!scene_) return;
  scene_->onPointerPress.RemoveOwner(this);
  scene_->onTextInput.RemoveOwner(this);
  scene_->onKeyInput.RemoveOwner(this);
  scene_->onKeyboardFocusChanged.RemoveOwner(this);
  scene_ = nullptr;
}

void InputField::Update() {
  // The font size and the width can change from outside without a call to this field, so they are
  // compared at each step.
  if (textLabel_->fontSize() != laidFontSize_ || area_->Size().x != laidWidth_) Layout();
}

int InputField::Length() const { return Utf8::Length(text_); }

void InputField::SetText(std::string text) {
  const std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  // Compared after the limit was applied: with a limit of 3, setting "abcd" over "abc" raises no
  // event.
  if (text_ != before) Changed();
}

void InputField::SetTextWithoutNotify(std::string text) {
  if (characterLimit_ > 0) {
    // The limit counts code points, so a cut cannot split a UTF-8 sequence.
    std::u32string cps = Utf8::Decode(text);
    if (static_cast<int>(cps.size()) > characterLimit_) {
      cps.resize(static_cast<size_t>(characterLimit_));
      text = Utf8::Encode(cps);
    }
  }
  text_ = std::move(text);
  caret_ = std::min(caret_, Length());
  Layout();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // Setting the text again applies the new limit and raises onValueChanged only if something was
  // cut. A limit of 0 means none.
  SetText(text_);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Layout();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, Length());
  RestartBlink();
  Layout();
}

void InputField::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable && focused_) LoseFocus(true);
}

void InputField::ActivateInputField() { Activate(Length()); }

void InputField::DeactivateInputField() {
  if (focused_) LoseFocus(true);
}

void InputField::Activate(int caret) {
  if (!interactable_ || !IsActive()) return;
  if (!focused_) {
    focused_ = true;
    if (scene_) {
      // With serial 7 noted here, Receiving refuses input until the scene's serial is no longer 7.
      focusedBy_ = scene_->InputSerial();
      scene_->SetKeyboardFocus(this);
    }
  }
  caret_ = std::clamp(caret, 0, Length());
  RestartBlink();
  Layout();
}

// `releaseScene` is false when the scene has already given the focus to another holder.
void InputField::LoseFocus(bool releaseScene) {
  // Cleared first, so a focus change coming back through OnFocusChanged finds nothing left to do.
  focused_ = false;
  caretOn_ = false;
  StopAllRoutines();
  if (releaseScene && scene_ && scene_->KeyboardFocus() == this) scene_->SetKeyboardFocus(nullptr);
  // A field being deleted (its parts went first) tells no one: the listeners may be gone too.
  if (!PartsAlive() || view().Destroying()) return;
  Layout();
  const std::string value = text_;  // a listener may change the text
  onEndEdit.Invoke(value);
}

void InputField::OnFocusChanged(const void* holder) {
  if (focused_ && holder != this) LoseFocus(false);
}

void InputField::OnPointerPress(View* hit) {
  if (!IsActive()) return;
  const bool mine = Inside(hit, view());
  // A press on a field that is not interactable does nothing, while a press elsewhere ends the
  // edit.
  if (mine && interactable_) {
    // The caret goes to the end when the point cannot be converted. Otherwise x is measured from
    // the area's left edge, as CaretFromPoint expects.
    int at = Length();
    Vec2 local;
    if (scene_ && scene_->ScreenToLocal(*area_, scene_->Pointer().position, local))
      at = CaretFromPoint(local.x - area_->RectMin().x);
    Activate(at);
  } else if (!mine && focused_) {
    LoseFocus(true);
  }
}

bool InputField::Receiving() const {
  // Not the event that brought the focus here (it was meant for the field before).
  return focused_ && scene_ && scene_->KeyboardFocus() == this && scene_->InputSerial() != focusedBy_;
}

void InputField::OnText(std::string_view utf8) {
  if (!Receiving()) return;
  for (char32_t ch : Utf8::Decode(utf8)) {
    // Each accepted character is reported on its own: "ab" raises two changes.
    if (Insert(ch)) Changed();
    if (!focused_) return;  // a listener took the focus away
  }
  RestartBlink();
}

void InputField::OnKey(Key key) {
  if (!Receiving()) return;
  std::u32string t = Utf8::Decode(text_);
  const int len = static_cast<int>(t.size());
  caret_ = std::clamp(caret_, 0, len);
  switch (key) {
    case Key::Backspace:
      if (readOnly || caret_ == 0) break;
      // In "abc" with the caret at 2 this removes "b" and leaves the caret at 1.
      t.erase(static_cast<size_t>(caret_ - 1), 1);
      text_ = Utf8::Encode(t);
      // Moved before Changed, so the layout and the listeners get the caret that fits the new
      // text.
      --caret_;
      Changed();
      break;
    case Key::Delete:
      if (readOnly || caret_ == len) break;
      t.erase(static_cast<size_t>(caret_), 1);
      text_ = Utf8::Encode(t);
      Changed();
      break;
    case Key::Left: caret_ = std::max(0, caret_ - 1); break;
    case Key::Right: caret_ = std::min(len, caret_ + 1); break;
    case Key::Home: caret_ = 0; break;
    case Key::End: caret_ = len; break;
    case Key::Enter: {
      const std::string value = text_;
      // Submit comes before the onEndEdit raised by LoseFocus. A submit listener may have ended
      // the focus already.
      onSubmit.Invoke(value);
      if (focused_) LoseFocus(true);
      return;
    }
    // Tab and the navigation keys move the focus between controls (the scene's navigator).
    default: return;
  }
  // A listener run by Changed may have taken the focus; LoseFocus has then done the layout.
  if (!focused_) return;
  RestartBlink();
  Layout();
}

// Returns the character to insert at i, perhaps in another case, or 0 to refuse it. Only `ch` is
// judged: text given to SetText does not pass through here.
char32_t InputField::Filter(const std::u32string& t, int i, char32_t ch) const {
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Password: return ch;
    case ContentType::Pin: return Digit(ch) ? ch : 0;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber: {
      // In "-5" with the caret at 0, a digit, a point or another sign is refused; "3" at caret 1
      // gives "-35".
      const bool signFirst = At(t, 0) == U'-';
      if (Digit(ch)) return i == 0 && signFirst ? 0 : ch;  // nothing goes in front of the sign
      if (ch == U'-') return i == 0 && !signFirst ? ch : 0;
      if (ch == U'.' && contentType_ == ContentType::DecimalNumber)
        return !Contains(t, U'.') && !(i == 0 && signFirst) ? ch : 0;
      return 0;
    }
    case ContentType::Alphanumeric: return AsciiLetter(ch) || Digit(ch) ? ch : 0;
    case ContentType::Name: {
      const char32_t before = At(t, i - 1);
      const char32_t after = At(t, i);
      // Typing "aNNA mARIA" gives "Anna Maria".
      if (Letter(ch)) return i == 0 || before == U' ' ? Upper(ch) : Lower(ch);
      if (ch == U' ') return i > 0 && before != U' ' && before != U'\'' && after != U' ' ? ch : 0;
      if (ch == U'\'') return i > 0 && before != U' ' && !Contains(t, U'\'') ? ch : 0;
      return 0;
    }
    case ContentType::EmailAddress: {
      if (AsciiLetter(ch) || Digit(ch)) return ch;
      if (ch == U'@') return Contains(t, U'@') ? 0 : ch;
      // Both neighbours are checked, so a dot in front of an existing dot is refused as well.
      if (ch == U'.') return At(t, i - 1) == U'.' || At(t, i) == U'.' ? 0 : ch;
      static constexpr std::u32string_view kSpecials = U"!#$%&'*+-/=?^_`{|}~";
      return kSpecials.find(ch) != std::u32string_view::npos ? ch : 0;
    }
  }
  return 0;
}

// True when the text changed; telling the listeners is left to the caller.
bool InputField::Insert(char32_t ch) {
  // Control characters such as tab and newline cannot be typed in.
  if (readOnly || ch < 0x20 || ch == 0x7F) return false;
  std::u32string t = Utf8::Decode(text_);
  caret_ = std::clamp(caret_, 0, static_cast<int>(t.size()));
  ch = Filter(t, caret_, ch);
  // The hook sees only what the content type let through. It may return another character, so the
  // result is checked for control characters again.
  if (ch && onValidateInput) ch = onValidateInput(text_, caret_, ch);
  if (!ch || ch < 0x20 || ch == 0x7F) return false;
  if (characterLimit_ > 0 && static_cast<int>(t.size()) >= characterLimit_) return false;
  t.insert(t.begin() + caret_, ch);
  text_ = Utf8::Encode(t);
  ++caret_;
  return true;
}

void InputField::Changed() {
  // Laid out first, so listeners find the field already showing the new text.
  Layout();
  const std::string value = text_;  // a listener may change the text
  onValueChanged.Invoke(value);
}

void InputField::RestartBlink() {
  // The old Blink has to end first, or two loops would switch the caret against each other. The
  // new one begins with the caret on, which keeps it visible during typing.
  StopAllRoutines();
  if (focused_ && IsActive()) {
    StartRoutine(Blink());
  } else {
    caretOn_ = false;
    ShowCaret();
  }
}

// Runs until StopAllRoutines ends it, from RestartBlink or LoseFocus.
Routine InputField::Blink() {
  for (;;) {
    caretOn_ = true;
    ShowCaret();
    co_await WaitSeconds(kCaretBlinkSeconds, true);
    caretOn_ = false;
    ShowCaret();
    co_await WaitSeconds(kCaretBlinkSeconds, true);
  }
}

void InputField::ShowCaret() {
  if (PartsAlive()) caretImage_->view().SetActive(CaretVisible());
}

std::string InputField::DisplayText() const {
  if (!Masked()) return text_;
  // One mask per code point, so a caret position means the same in the masked and the real text.
  std::string out;
  const int n = Length();
  for (int i = 0; i < n; ++i) Utf8::Append(out, maskCharacter);
  return out;
}

// Measures the displayed text, so the caret of a masked field lines up with the masks. A negative
// count gives an empty prefix, one past the end the whole text.
float InputField::PrefixWidth(int characters) const {
  std::u32string shown = Utf8::Decode(DisplayText());
  shown.resize(std::min(shown.size(), static_cast<size_t>(std::max(0, characters))));
  return TextMetrics::Width(Utf8::Encode(shown), textLabel_->fontSize(), textLabel_->bold());
}

// Finds the gap between characters nearest to x, after adding the scrolled-off part. With prefix
// widths 0, 10 and 20, x = 14 is 14, 4 and 6 away, so the caret goes to 1. A tie keeps the earlier
// gap.
int InputField::CaretFromPoint(float x) const {
  x += scroll_;
  const int len = Length();
  int best = 0;
  float bestDistance = std::fabs(x);
  for (int i = 1; i <= len; ++i) {
    const float d = std::fabs(PrefixWidth(i) - x);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void InputField::Layout() {
  if (!PartsAlive()) return;
  const std::string shown = DisplayText();
  textLabel_->SetText(shown);
  placeholder_->view().SetActive(text_.empty());

  const float width = area_->Size().x;
  const float fontSize = textLabel_->fontSize();
  // Remembered for Update, which lays out again once either value differs.
  laidFontSize_ = fontSize;
  laidWidth_ = width;
  const float total = TextMetrics::Width(shown, fontSize, textLabel_->bold());
  const float caretX = PrefixWidth(caret_);
  // Keep the caret in view; once the text fits again, show it from its start.
  const float room = std::max(0.0f, width - kCaretWidth);
  if (total <= room) {
    scroll_ = 0;
  } else {
    // With room 100 and total 250, scroll_ stays within 0 to 150. At scroll_ 50 a caret at 180
    // would show at 130, so scroll_ becomes 80; a caret at 30 would bring it back to 30.
    scroll_ = std::clamp(scroll_, 0.0f, total - room);
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    if (caretX < scroll_) scroll_ = caretX;
  }

  View& tv = textLabel_->view();
  tv.SetAnchoredPosition({-scroll_, 0});
  tv.SetSizeDelta({std::max(width, total + kCaretWidth), 0});
  View& cv = caretImage_->view();
  cv.SetSizeDelta({kCaretWidth, fontSize * 1.15f});
  cv.SetAnchoredPosition({caretX - scroll_ + kCaretWidth / 2, 0});
  ShowCaret();
}

}  // namespace qm

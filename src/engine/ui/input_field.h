#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/callback_list.h"
#include "engine/core/routine.h"
#include "engine/ui/component.h"

namespace qm {

class Image;
class Label;
class Scene;
class View;
enum class Key;

// A one-line text entry. A press on its view gives it the keyboard focus (a press anywhere else
// takes it away); while focused it takes the scene's typed text and editing keys and shows a
// blinking caret. Text is UTF-8; positions and limits count characters (code points).
//
// It builds its parts under its view on first use: "Text Area" (clips), holding "Placeholder"
// and "Text" (labels) and "Caret" (a thin bar). The view needs a raycast-target image to be
// pressed; one (transparent) is added when the view has no image.
//
// Each accepted character is its own change: typing "12" runs onValueChanged twice, so a
// listener that reformats the text (and moves the caret) sees every step.
class InputField : public Component {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
  // Gets the text, the index (in characters) the character goes to and the character; returns
  // the character to insert (possibly another one) or 0 to drop it.
  using Validator = std::function<char32_t(std::string_view text, int index, char32_t ch)>;

  static constexpr float kCaretBlinkSeconds = 0.5f;
  static constexpr float kCaretWidth = 4;
  static constexpr float kPadding = 24;

  // After every change of the text, by typing or by SetText.
  CallbackList<std::string_view> onValueChanged;
  // When the field loses the focus (Enter, a press elsewhere, Tab, hiding it).
  CallbackList<std::string_view> onEndEdit;
  // Enter was pressed; the field then loses the focus.
  CallbackList<std::string_view> onSubmit;
  // Runs after the content type's own filter, for every typed character.
  Validator onValidateInput;
  // Focusable and the caret moves, but typing changes nothing.
  bool readOnly = false;
  // What a password or pin shows for each character.
  char32_t maskCharacter = U'\u2022';

  [[nodiscard]] const std::string& text() const { return text_; }
  // Cut to the character limit; the caret stays where it was, within the new text.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  void Clear() { SetText({}); }
  [[nodiscard]] int Length() const;

  // 0: no limit. A new limit cuts the text at once.
  [[nodiscard]] int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  [[nodiscard]] ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  [[nodiscard]] bool Masked() const {
    return contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
  }

  // Index in characters, 0 .. Length().
  [[nodiscard]] int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  [[nodiscard]] bool interactable() const { return interactable_; }
  // A field made non-interactable loses the focus.
  void SetInteractable(bool interactable);
  [[nodiscard]] bool isFocused() const { return focused_; }
  // Takes the keyboard focus with the caret at the end (does nothing when not interactable or hidden).
  void ActivateInputField();
  void DeactivateInputField();

  // What the text label shows: the text, or one mask character per character.
  [[nodiscard]] std::string DisplayText() const;
  [[nodiscard]] bool CaretVisible() const { return focused_ && caretOn_; }

  // The parts, built on first use; style them freely.
  Label& textComponent();
  Label& placeholder();
  Image& caret();
  View& textArea();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void EnsureBuilt();
  // False once the parts are gone (the view is being deleted: children go first).
  bool PartsAlive();
  void OnPointerPress(View* hit);
  [[nodiscard]] bool Receiving() const;
  void OnText(std::string_view utf8);
  void OnKey(Key key);
  void OnFocusChanged(const void* holder);
  void Activate(int caret);
  void LoseFocus(bool releaseScene);
  // The content type's rule for `ch` at `index` in `text`: the character to insert, or 0.
  [[nodiscard]] char32_t Filter(const std::u32string& text, int index, char32_t ch) const;
  bool Insert(char32_t ch);
  void Changed();
  void RestartBlink();
  Routine Blink();
  void Layout();
  void ShowCaret();
  [[nodiscard]] int CaretFromPoint(float areaX) const;
  [[nodiscard]] float PrefixWidth(int characters) const;

  std::string text_;
  int caret_ = 0;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool interactable_ = true;
  bool focused_ = false;
  bool caretOn_ = false;
  uint64_t focusedBy_ = 0;   // the scene's input serial when the focus came
  float scroll_ = 0;         // how far the text is shifted left so the caret stays in view
  float laidFontSize_ = -1;  // what the last layout was made for
  float laidWidth_ = -1;
  Scene* scene_ = nullptr;
  bool built_ = false;
  View* area_ = nullptr;
  Label* textLabel_ = nullptr;
  Label* placeholder_ = nullptr;
  Image* caretImage_ = nullptr;
};

}  // namespace qm

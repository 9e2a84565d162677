/*
 * Drives input fields the way a player would, with presses, typed text and keys sent through the
 * scene, and checks the text, caret, focus and events that result. The scene passes text and keys
 * to the field that holds the keyboard focus, so a test first focuses one by a press or by
 * ActivateInputField. Edits show in the field at once, while the caret's blinking needs frames.
 * Listeners write into local vectors, which lets the tests check the order of events and not just
 * their number.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/core_world.h"
#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

class InputFieldTest : public ::testing::Test {
 protected:
  // A field 800 x 120 layout units centred at `at`.
  InputField& AddField(const std::string& name, Vec2 at = {}) {
    View& v = world.scene.Root().AddChild(name);
    v.SetAnchoredPosition(at);
    v.SetSizeDelta({800, 120});
    return v.AddComponent<InputField>();
  }
  // Takes a position in layout units, as AddField does, and turns it into the screen pixels that
  // the pointer calls expect. Press and release come before the same frame, so this is a tap
  // without movement.
  void Click(Vec2 layout) {
    const Vec2 px = world.scene.RootToScreen(layout);
    world.scene.PointerDown(px);
    world.scene.PointerUp(px);
    world.Frame();
  }
  void Type(std::string_view text) { world.scene.TextInput(text); }
  // The parameter type needs the qm:: prefix, because inside the class the plain name Key means
  // this method. Key::Left in the tests still finds the type, since a name before :: is never
  // looked up as a function.
  void Key(qm::Key k) { world.scene.KeyInput(k); }

  test::CoreWorld world;
};

TEST_F(InputFieldTest, PressFocusesTypingReachesOnlyTheFocusedFieldAndPressElsewhereEndsTheEdit) {
  InputField& field = AddField("Field");
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field.onValueChanged.Add(this, [&](std::string_view v) { changes.emplace_back(v); });
  field.onEndEdit.Add(this, [&](std::string_view v) { ends.emplace_back(v); });

  Type("ignored");
  EXPECT_EQ(field.text(), "");

  Click({0, 0});
  ASSERT_TRUE(field.isFocused());
  EXPECT_EQ(world.scene.KeyboardFocus(), &field);
  Type("ab");
  EXPECT_EQ(field.text(), "ab");
  EXPECT_EQ(field.caretPosition(), 2);
  // Each character is its own change.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));

  // The field reaches only 60 units above and below its centre, so this press misses it and takes
  // the focus away.
  Click({0, 700});  // nothing there
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(world.scene.KeyboardFocus(), nullptr);
  EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
  Type("c");
  EXPECT_EQ(field.text(), "ab");
}

TEST_F(InputFieldTest, ContentTypesAcceptOnlyTheirCharacters) {
  using CT = InputField::ContentType;
  struct Case {
    CT type;
    const char* typed;
    const char* expected;
  };
  // Characters that do not fit are dropped one by one and the rest go on. An integer takes a minus
  // only at the front, so "-12-3a.4" gives "-1234". A decimal keeps its first point, so "1.2.3-"
  // gives "1.23". A name also changes case and drops the second space and the second apostrophe.
  const Case cases[] = {
      {CT::Standard, "a b\tc\x7f", "a bc"},
      {CT::IntegerNumber, "-12-3a.4", "-1234"},
      {CT::DecimalNumber, "1.2.3-", "1.23"},
      {CT::Alphanumeric, "ab-c1 !Z", "abc1Z"},
      {CT::Name, "jOHN  o'neil'x", "John O'neilx"},
      {CT::EmailAddress, "a..b@@c.d", "a.b@c.d"},
      {CT::Pin, "12ab34", "1234"},
      {CT::Password, "p w!", "p w!"},
  };
  for (const Case& c : cases) {
    InputField& field = AddField("Field");
    field.SetContentType(c.type);
    field.ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field.text(), c.expected) << "typed " << c.typed;
    // Each case gets a new field, so no text or focus carries over from the one before.
    field.view().Destroy();
    world.Frame();
  }
}

TEST_F(InputFieldTest, CharacterLimitAndValidatorShapeWhatIsTyped) {
  InputField& field = AddField("Field");
  field.SetCharacterLimit(4);
  std::vector<int> indices;
  // The validator returns the character to insert, or 0 to refuse it. Here digits are refused and
  // a to z become capitals, which lie 32 below them.
  field.onValidateInput = [&](std::string_view, int index, char32_t ch) -> char32_t {
    indices.push_back(index);
    if (ch >= U'0' && ch <= U'9') return 0;
    return ch >= U'a' && ch <= U'z' ? ch - 32 : ch;
  };
  field.ActivateInputField();
  Type("ab1cdé");
  EXPECT_EQ(field.text(), "ABCD");
  // The refused "1" does not move the caret, so index 2 comes up twice, for "1" and then "c". The
  // "é" is still offered at index 4, so the validator is asked before the limit of 4 drops it.
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 2, 3, 4}));

  field.SetText("longer text");  // code sets are cut to the limit too, but not filtered
  EXPECT_EQ(field.text(), "long");
  field.SetCharacterLimit(2);
  EXPECT_EQ(field.text(), "lo");
  // Limits count characters, not bytes.
  field.SetCharacterLimit(3);
  field.SetText("çğüş");
  // Each of these letters takes two bytes in UTF-8, so the three that are kept fill six bytes.
  EXPECT_EQ(field.text(), "çğü");
}

TEST_F(InputFieldTest, KeysMoveTheCaretAndEditAroundIt) {
  InputField& field = AddField("Field");
  field.ActivateInputField();
  Type("abc");
  Key(Key::Left);
  Key(Key::Left);
  EXPECT_EQ(field.caretPosition(), 1);
  Type("X");
  EXPECT_EQ(field.text(), "aXbc");
  EXPECT_EQ(field.caretPosition(), 2);
  Key(Key::Backspace);
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(field.caretPosition(), 1);
  // Delete takes the character after the caret, here "b" at index 1, and leaves the caret where it
  // is.
  Key(Key::Delete);
  EXPECT_EQ(field.text(), "ac");
  Key(Key::Home);
  Key(Key::Backspace);  // nothing before the caret
  EXPECT_EQ(field.text(), "ac");
  Key(Key::End);
  Key(Key::Delete);  // nothing after it
  EXPECT_EQ(field.text(), "ac");
  EXPECT_EQ(field.caretPosition(), 2);

  // Positions outside the text are brought into 0 to its length, here 2.
  field.SetCaretPosition(99);
  EXPECT_EQ(field.caretPosition(), 2);
  field.SetCaretPosition(-3);
  EXPECT_EQ(field.caretPosition(), 0);

  field.readOnly = true;
  // The caret is at 0 with "a" after it, so both the typing and the Delete would change the text
  // if the field were not read-only.
  Type("z");
  Key(Key::Delete);
  EXPECT_EQ(field.text(), "ac");
}

TEST_F(InputFieldTest, ReformattingListenerSeesEveryCharacterAndPlacesTheCaret) {
  InputField& field = AddField("Field");
  // Groups of four digits, each full group followed by a space, caret at the end.
  field.onValueChanged.Add(this, [&](std::string_view v) {
    std::string digits;
    for (char c : v)
      if (c != ' ') digits.push_back(c);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
      out.push_back(digits[i]);
      if (i % 4 == 3) out.push_back(' ');
    }
    // Setting the text from inside the listener settles, because regrouping text that is already
    // grouped gives the same text again.
    field.SetText(out);
    field.SetCaretPosition(field.Length());
  });
  field.ActivateInputField();
  Type("123456");
  EXPECT_EQ(field.text(), "1234 56");
  EXPECT_EQ(field.caretPosition(), 7);
  Type("78");
  // The space follows the digits at index 3 and 7 even when nothing comes after, so eight digits
  // make ten characters.
  EXPECT_EQ(field.text(), "1234 5678 ");
  EXPECT_EQ(field.caretPosition(), 10);
}

TEST_F(InputFieldTest, PasswordAndPinShowMasksWhileKeepingTheText) {
  InputField& field = AddField("Field");
  field.SetContentType(InputField::ContentType::Password);
  field.ActivateInputField();
  Type("pw1");
  EXPECT_EQ(field.text(), "pw1");
  EXPECT_EQ(field.DisplayText(), "\u2022\u2022\u2022");
  EXPECT_EQ(field.textComponent().text(), "\u2022\u2022\u2022");
  field.SetContentType(InputField::ContentType::Standard);
  // Changing the content type redraws the label at once, with no typing or frame in between.
  EXPECT_EQ(field.textComponent().text(), "pw1");
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  InputField& field = AddField("Field");
  field.placeholder().SetText("Name");
  EXPECT_TRUE(field.placeholder().view().ActiveSelf());
  field.SetText("Ada");
  EXPECT_FALSE(field.placeholder().view().ActiveSelf());
  std::vector<std::string> changes;
  // Added after the first SetText, so the only change it records is the one from Clear, an empty
  // string.
  field.onValueChanged.Add(this, [&](std::string_view v) { changes.emplace_back(v); });
  field.Clear();
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(field.placeholder().view().ActiveSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{""}));
  field.SetTextWithoutNotify("quiet");
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFieldTest, TabMovesToTheNextFieldAndEnterSubmits) {
  InputField& a = AddField("A", {0, 200});
  InputField& b = AddField("B", {0, -200});
  std::vector<std::string> events;
  a.onEndEdit.Add(this, [&](std::string_view v) { events.push_back("end a " + std::string(v)); });
  b.onEndEdit.Add(this, [&](std::string_view v) { events.push_back("end b " + std::string(v)); });
  b.onSubmit.Add(this, [&](std::string_view v) { events.push_back("submit b " + std::string(v)); });

  Click({0, 200});
  Type("x");
  Key(Key::Tab);
  EXPECT_FALSE(a.isFocused());
  EXPECT_TRUE(b.isFocused());
  Type("y");
  EXPECT_EQ(a.text(), "x");
  EXPECT_EQ(b.text(), "y");
  Key(Key::Enter);
  EXPECT_FALSE(b.isFocused());
  // Tab ends the edit in a before b takes any text, and Enter reports the submit before the end of
  // the edit.
  EXPECT_EQ(events, (std::vector<std::string>{"end a x", "submit b y", "end b y"}));

  // A press on the other field moves the focus there directly.
  Click({0, 200});
  Click({0, -200});
  EXPECT_FALSE(a.isFocused());
  EXPECT_TRUE(b.isFocused());
}

TEST_F(InputFieldTest, PressPlacesTheCaretNearTheTouchedCharacter) {
  InputField& field = AddField("Field");
  field.SetText("abcdefgh");
  // The text starts at the area's left edge: -400 + padding.
  const float left = -400 + InputField::kPadding;
  const float perChar = field.textComponent().fontSize() * 0.55f;  // the estimate without fonts
  // 3.1 characters in is nearest to the gap after the third, so the caret goes to 3. The presses
  // further down, before the text and near the right edge, give its two ends.
  Click({left + perChar * 3.1f, 0});
  EXPECT_EQ(field.caretPosition(), 3);
  Click({left - 10, 0});
  EXPECT_EQ(field.caretPosition(), 0);
  Click({390, 0});
  EXPECT_EQ(field.caretPosition(), 8);
}

TEST_F(InputFieldTest, CaretBlinksWhileFocusedAndTypingShowsItAgain) {
  InputField& field = AddField("Field");
  EXPECT_FALSE(field.CaretVisible());
  field.ActivateInputField();
  EXPECT_TRUE(field.CaretVisible());
  EXPECT_TRUE(field.caret().view().ActiveSelf());
  world.Frames(33);  // 0.55 s
  EXPECT_FALSE(field.CaretVisible());
  EXPECT_FALSE(field.caret().view().ActiveSelf());
  Type("a");
  EXPECT_TRUE(field.CaretVisible());
  // Typing must restart the blink for this to hold: the caret is hidden again 0.55 s after the
  // "a", though 1.1 s after the focus it would be showing.
  world.Frames(33);
  EXPECT_FALSE(field.CaretVisible());
  world.Frames(30);
  EXPECT_TRUE(field.CaretVisible());
  // The caret was showing just before, so it is losing the focus that hides it, not the blink.
  field.DeactivateInputField();
  EXPECT_FALSE(field.caret().view().ActiveSelf());
}

TEST_F(InputFieldTest, LongTextScrollsSoTheCaretStaysInsideTheArea) {
  InputField& field = AddField("Field");
  field.ActivateInputField();
  Type(std::string(60, 'w'));
  View& caret = field.caret().view();
  const float width = field.textArea().Size().x;
  EXPECT_GT(caret.AnchoredPosition().x, 0);
  // The caret's x is measured from the left edge of the text area, so 0 to width is the visible
  // part.
  EXPECT_LE(caret.AnchoredPosition().x, width);
  EXPECT_LT(field.textComponent().view().AnchoredPosition().x, 0);  // shifted left
  Key(Key::Home);
  EXPECT_NEAR(caret.AnchoredPosition().x, InputField::kCaretWidth / 2, 0.01f);
}

TEST_F(InputFieldTest, FocusNeedsAnInteractableShownField) {
  InputField& field = AddField("Field");
  field.SetInteractable(false);
  Click({0, 0});
  EXPECT_FALSE(field.isFocused());
  field.SetInteractable(true);
  Click({0, 0});
  ASSERT_TRUE(field.isFocused());

  int ends = 0;
  field.onEndEdit.Add(this, [&](std::string_view) { ++ends; });
  // Switching the field off in the middle of an edit ends that edit and reports it once, though
  // nothing was typed. Hiding the view below does the same.
  field.SetInteractable(false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, 1);

  field.SetInteractable(true);
  field.ActivateInputField();
  field.view().SetActive(false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(world.scene.KeyboardFocus(), nullptr);
  EXPECT_EQ(ends, 2);
  Type("x");
  EXPECT_EQ(field.text(), "");
}

}  // namespace
}  // namespace qm

/*
 * Checks the card form's text field: which characters it lets in, how it regroups card numbers and
 * expiry dates as they are typed, and what its checks write into the notice. FieldWorld builds the
 * views one field needs and gives it the focus. Tests then either send keystrokes, which pass
 * through filter and formatting, or set a value directly and call a check. The table tests that
 * need a field build a new FieldWorld for each case, so no text or notice carries over. The Luhn
 * function behind card numbers is tested alone at the end.
 */
#include "payment/notice_input_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "payment/credit_card.h"
#include "support/game_harness.h"

namespace qm {
namespace {

// One field as the card form lays it out: the input with its "Title" and its "Notice".
class FieldWorld {
 public:
  FieldWorld() : harness_(GameHarness::Bare()) {}
  // The harness is declared last and would therefore be destroyed first, taking the scene with it.
  // The field works on views of that scene, so it is released here, before the members go.
  ~FieldWorld() { field.reset(); }

  // The child views and their components must exist before the NoticeInputField is made, because
  // its constructor already writes the title and hides the notice. Call it once per world: a
  // second call would add another "Field" and point the members at it.
  NoticeInputField& Make(NIFType mode) {
    View& v = harness_.scene().Root().AddChild("Field");
    v.SetSizeDelta({800, 110});
    v.AddComponent<Image>().raycastTarget = true;
    v.AddComponent<InputField>();
    title = &v.AddChild("Title").AddComponent<Label>();
    View& notice = v.AddChild("Notice");
    text = &notice.AddChild("Text").AddComponent<Label>();
    wrong = &notice.AddChild("W");
    right = &notice.AddChild("R");
    field = std::make_unique<NoticeInputField>(v, "Card Number", mode);
    // Typed text goes to the active input, so without this Type would not reach the field.
    field->inputField->ActivateInputField();
    return *field;
  }

  void Type(const std::string& s) { harness_.TypeText(s); }
  // The type is written qm::Key because inside this class the plain name means this method. The
  // frame stepped afterwards lets the key take effect before the test reads the value.
  void Key(qm::Key key) {
    harness_.scene().KeyInput(key);
    harness_.StepFrames(1);
  }
  bool NoticeShown() const { return field->noticePanel->activeSelf(); }

  std::unique_ptr<NoticeInputField> field;
  Label* title = nullptr;
  Label* text = nullptr;
  View* wrong = nullptr;
  View* right = nullptr;

 private:
  GameHarness harness_;
};

TEST(NoticeInputField, ConstructionWritesTheTitleAndHidesTheNotice) {
  FieldWorld world;
  world.Make(NIFType::Email);
  EXPECT_EQ(world.title->text(), "Card Number");
  EXPECT_FALSE(world.NoticeShown());
  EXPECT_TRUE(world.field->InputClearNotice);
}

TEST(NoticeInputField, EachModeFiltersTypedCharacters) {
  // Holds both letter cases, a digit, a space and the punctuation the modes differ in. The point
  // and the dollar sign come twice, to show which modes take them once.
  const std::string typed = "aZ9 -.@_/+$.$";
  // Some modes change characters instead of dropping them: Email turns Z into z, InviteCode turns
  // a into A. Cash keeps the first point and the first dollar sign and refuses the repeats, giving
  // "9.$", while Email keeps both points.
  const struct {
    NIFType mode;
    const char* kept;
  } cases[] = {
      {NIFType::Null, "aZ9 -.@_/+$.$"},
      {NIFType::Email, "az9-.@_."},
      {NIFType::EnName, "aZ"},
      {NIFType::CVC, "9"},
      {NIFType::Cash, "9.$"},
      {NIFType::CashNoMark, "9."},
      {NIFType::MMDDYYYY, "aZ9 -.@_/+$.$"},
      {NIFType::Numbers, "9"},
      {NIFType::InviteCode, "AZ9"},
      {NIFType::PhoneNumber, "9+"},
      {NIFType::Password, "aZ9 -.@_/+$.$"},
      {NIFType::ZipCode, "aZ9"},
      {NIFType::CountryCode, "aZ"},
      {NIFType::State, "aZ "},
      {NIFType::City, "aZ "},
  };
  for (const auto& c : cases) {
    FieldWorld world;
    world.Make(c.mode);
    world.Type(typed);
    EXPECT_EQ(world.field->Value(), c.kept) << "mode " << static_cast<int>(c.mode);
  }
}

TEST(NoticeInputField, FormattingModesFilterTheirCharacters) {
  // These two modes also rewrite the text while it is typed, which would blur what the filter did,
  // so FilterChar is called directly, one character at a time. It returns 0 for a refused
  // character.
  const std::u32string typed = U"aZ9 -./";
  const struct {
    NIFType mode;
    std::u32string kept;
  } cases[] = {{NIFType::CardNumber, U"9 -"}, {NIFType::CreditDate, U"9 /"}};
  for (const auto& c : cases) {
    std::u32string kept;
    for (char32_t ch : typed)
      if (NoticeInputField::FilterChar(c.mode, "", ch) != 0) kept += ch;
    EXPECT_EQ(kept, c.kept) << "mode " << static_cast<int>(c.mode);
  }
}

TEST(NoticeInputField, AUsZipCodeTakesFiveDigits) {
  FieldWorld world;
  world.Make(NIFType::ZipCodeUS);
  // The letter is dropped and does not use up a place: 1, 2, 3, 4 and 5 fill the limit, and 6, 7
  // and 8 are refused.
  world.Type("12a345678");
  EXPECT_EQ(world.field->Value(), "12345");
  EXPECT_EQ(world.field->LimitLength(), 5);
}

TEST(NoticeInputField, CardNumbersGroupInFoursAndTheCaretFollows) {
  // The space comes as soon as a group is full, even after the last one, so 16 digits become 20
  // characters with the caret at 20.
  const struct {
    const char* typed;
    const char* shown;
    int caret;
  } cases[] = {
      {"4", "4", 1},
      {"4242", "4242 ", 5},
      {"424242", "4242 42", 7},
      {"42424242", "4242 4242 ", 10},
      {"4242424242424242", "4242 4242 4242 4242 ", 20},
  };
  for (const auto& c : cases) {
    FieldWorld world;
    world.Make(NIFType::CardNumber);
    world.Type(c.typed);
    EXPECT_EQ(world.field->Value(), c.shown) << c.typed;
    EXPECT_EQ(world.field->inputField->caretPosition(), c.caret) << c.typed;
    // Gives back the bare digits, without the spaces put in for display.
    EXPECT_EQ(world.field->ToCardNumber(), c.typed);
  }
}

TEST(NoticeInputField, DeletingFromACardNumberDoesNotRegroupIt) {
  FieldWorld world;
  world.Make(NIFType::CardNumber);
  world.Type("42424");
  ASSERT_EQ(world.field->Value(), "4242 4");
  world.Key(Key::Backspace);
  world.Key(Key::Backspace);
  // The two keys removed the last 4 and then the space. If deleting regrouped the text, the space
  // would come straight back and the user could never get past it.
  EXPECT_EQ(world.field->Value(), "4242");
  world.Type("1");
  EXPECT_EQ(world.field->Value(), "4242 1");
  // A digit typed in the middle moves the caret by what the regrouping added.
  world.Key(Key::Home);
  world.Type("9");
  // The 9 goes in front, making "94242 1", which regroups to "9424 21". Both are 7 characters
  // long, so the regrouping added nothing and the caret stays behind the 9.
  EXPECT_EQ(world.field->Value(), "9424 21");
  EXPECT_EQ(world.field->inputField->caretPosition(), 1);
}

TEST(NoticeInputField, ExpiryDatesGetTheirSlash) {
  // A first digit that cannot begin a two-digit month is completed: "5" becomes "05/". A "1"
  // waits, since 10 to 12 are still possible, and a slash typed after it settles it as "01/". A
  // digit that would make an impossible month is refused, so "13" stays "1" and "00" stays "0".
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"5", "05/"},          {"1", "1"}, {"13", "1"}, {"12", "12/"}, {"1225", "12/25"}, {"0725", "07/25"},
      {"122030", "12/2030"}, {"/", ""},  {"0/", "0"}, {"1/", "01/"}, {"00", "0"},       {"0", "0"},
      {"1230", "12/30"},
  };
  for (const auto& c : cases) {
    FieldWorld world;
    world.Make(NIFType::CreditDate);
    world.Type(c.typed);
    EXPECT_EQ(world.field->Value(), c.shown) << c.typed;
    // The caret has to end up behind the characters the field put in itself, or the next digit
    // would land before the slash.
    EXPECT_EQ(world.field->inputField->caretPosition(), world.field->inputField->Length()) << c.typed;
  }
}

TEST(NoticeInputField, ShrinkingAnExpiryToTwoDigitsKeepsThem) {
  FieldWorld world;
  world.Make(NIFType::CreditDate);
  world.Type("12");
  ASSERT_EQ(world.field->Value(), "12/");
  world.Key(Key::Backspace);
  // The slash is not put back while the text shrinks. It returns with the next digit: "12" and 5
  // give "12/5".
  EXPECT_EQ(world.field->Value(), "12");
  world.Type("5");
  EXPECT_EQ(world.field->Value(), "12/5");
}

TEST(NoticeInputField, ChecksTellWhatIsWrong) {
  using Check = bool (NoticeInputField::*)(bool);
  // Pairs a value with the check to run on it, as a member pointer, since the checks share one
  // signature. For card numbers, 14 and 19 digits pass and 20 get the length message. The 13-digit
  // number is refused although its Luhn sum is right.
  const struct {
    NIFType mode;
    Check check;
    const char* value;
    bool valid;
    std::string_view message;
  } cases[] = {
      {NIFType::CardNumber, &NoticeInputField::CheckCardNumber, "4242 4242 4242 4242 ", true, ""},
      {NIFType::CardNumber, &NoticeInputField::CheckCardNumber, "36227206271667", true, ""},
      {NIFType::CardNumber, &NoticeInputField::CheckCardNumber, "4242 4242 4242 4241 ", false,
       NoticeInputField::kCardNumberMessage},
      {NIFType::CardNumber, &NoticeInputField::CheckCardNumber, "4222222222222", false,
       NoticeInputField::kCardNumberMessage},
      {NIFType::CardNumber, &NoticeInputField::CheckCardNumber, "4242 4242 4242 4242 4242 ", false,
       NoticeInputField::kCardNumberLengthMessage},
      {NIFType::CardNumber, &NoticeInputField::CheckCardNumber, "4242 4242 4242 4242 428", true, ""},
      {NIFType::CVC, &NoticeInputField::CheckCVC, "12", false, NoticeInputField::kCVCMessage},
      {NIFType::CVC, &NoticeInputField::CheckCVC, "123", true, ""},
      {NIFType::EnName, &NoticeInputField::CheckFirstName, "", false, NoticeInputField::kFirstNameMessage},
      {NIFType::EnName, &NoticeInputField::CheckFirstName, "Ann", true, ""},
      {NIFType::EnName, &NoticeInputField::CheckLastName, "", false, NoticeInputField::kLastNameMessage},
      {NIFType::Email, &NoticeInputField::CheckEmail, "john.doe@mail.com", true, ""},
      {NIFType::Email, &NoticeInputField::CheckEmail, "X_1@Mail.Co.Uk", true, ""},
      {NIFType::Email, &NoticeInputField::CheckEmail, "john@mailcom", false, NoticeInputField::kEmailMessage},
      {NIFType::Email, &NoticeInputField::CheckEmail, "john@mail.comm", false, NoticeInputField::kEmailMessage},
      {NIFType::Email, &NoticeInputField::CheckEmail, "@mail.com", false, NoticeInputField::kEmailMessage},
      {NIFType::CreditDate, &NoticeInputField::CheckDateLen5, "12/2", false, NoticeInputField::kDateMessage},
      {NIFType::CreditDate, &NoticeInputField::CheckDateLen5, "12/25", true, ""},
      {NIFType::Null, &NoticeInputField::CheckDefault, "", false, NoticeInputField::kDefaultMessage},
      {NIFType::ZipCode, &NoticeInputField::CheckZipCode, "", false, NoticeInputField::kZipCodeMessage},
      {NIFType::City, &NoticeInputField::CheckCity, "Rome", true, ""},
  };
  for (const auto& c : cases) {
    FieldWorld world;
    NoticeInputField& field = world.Make(c.mode);
    // Puts the value in as it stands, without the typing filter and formatting, so a check can be
    // given text that typing would not produce.
    field.ValueNoNotify(c.value);
    // With true, a passing check shows the notice as well, with the right mark and an empty
    // message, which is why the notice is expected in both outcomes.
    EXPECT_EQ((field.*c.check)(true), c.valid) << c.value;
    EXPECT_TRUE(world.NoticeShown()) << c.value;
    EXPECT_EQ(world.wrong->ActiveSelf(), !c.valid) << c.value;
    EXPECT_EQ(world.right->ActiveSelf(), c.valid) << c.value;
    EXPECT_EQ(world.text->text(), c.message) << c.value;
  }
}

TEST(NoticeInputField, APassingCheckWithoutTheRightMarkLeavesTheNoticeAlone) {
  FieldWorld world;
  NoticeInputField& field = world.Make(NIFType::CVC);
  field.ValueNoNotify("123");
  // With false, a pass is reported only by the return value, and the hidden notice stays hidden.
  EXPECT_TRUE(field.CheckCVC(false));
  EXPECT_FALSE(world.NoticeShown());
}

TEST(NoticeInputField, ExpiryYearsAreCheckedAgainstTheCalendar) {
  // The month is judged against July 2026, passed in by the test, so the results do not change
  // with the real date. "06/26" has expired, but "07/26" still holds during its own month. An
  // earlier year, as in "12/25", gets the year message and not the expired one. Two-digit years
  // mean 20xx: "12/99" passes while "12/2100" is refused.
  const struct {
    const char* value;
    std::string_view message;  // empty: valid
  } cases[] = {
      {"12/30", ""},
      {"12/2030", ""},
      {"12/99", ""},
      {"00/30", NoticeInputField::kMonthMessage},
      {"92/30", NoticeInputField::kMonthMessage},
      {"13/30", NoticeInputField::kMonthMessage},
      {"5/30", NoticeInputField::kMonthMessage},
      {"06/26", NoticeInputField::kExpiredMessage},
      {"07/26", ""},
      {"07/2026", ""},
      {"12/26", ""},
      {"12/25", NoticeInputField::kYearMessage},
      {"12/2100", NoticeInputField::kYearMessage},
      {"12/203", NoticeInputField::kYearDigitsMessage},
      {"12/3", NoticeInputField::kYearDigitsMessage},
      {"12/", NoticeInputField::kDateMessage},
      {"1230", NoticeInputField::kDateMessage},
  };
  for (const auto& c : cases) {
    FieldWorld world;
    NoticeInputField& field = world.Make(NIFType::CreditDate);
    field.ValueNoNotify(c.value);
    // In July 2026.
    EXPECT_EQ(field.CheckDateLen7(true, 2026, 7), c.message.empty()) << c.value;
    // Works for valid dates too, because a passing check leaves the message empty.
    EXPECT_EQ(world.text->text(), c.message) << c.value;
  }
}

TEST(NoticeInputField, TypingClearsTheNoticeWhenAskedTo) {
  FieldWorld world;
  NoticeInputField& field = world.Make(NIFType::CVC);
  EXPECT_FALSE(field.CheckCVC(true));
  ASSERT_TRUE(world.NoticeShown());
  world.Type("1");
  EXPECT_FALSE(world.NoticeShown());
  // With the flag off, the notice must outlast typing. The field holds "1", so the check fails
  // again, and the 2 typed next leaves the notice up.
  field.InputClearNotice = false;
  EXPECT_FALSE(field.CheckCVC(true));
  world.Type("2");
  EXPECT_TRUE(world.NoticeShown());
}

TEST(CreditCard, LuhnCheck) {
  // Every second digit from the right is doubled, less 9 if above 9, and the sum must divide by
  // 10: "18" gives 8 + 2 = 10. "79927398713" sums to 70, and with a last digit of 0 to 67. Empty
  // text sums to 0 and passes, so callers must test for a missing number themselves. A character
  // that is not a digit fails the whole text.
  const struct {
    const char* digits;
    bool valid;
  } cases[] = {
      {"", true},
      {"0", true},
      {"18", true},
      {"79927398713", true},
      {"79927398710", false},
      {"4242424242424242", true},
      {"4242424242424241", false},
      {"4000000000003220", true},
      {"4a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CreditCard::IsLuhnValid(c.digits), c.valid) << c.digits;
}

}  // namespace
}  // namespace qm

/*
 * Filters, reformats and checks the text of one input box and reports problems on the notice under
 * it. A typed character first passes FilterChar through the input's validate handler, and a
 * dropped one is recorded by Refuse. The changed text then reaches OnValueChanged, which regroups
 * card numbers or completes expiry dates. The Check methods judge the text on request and all end
 * in Report, where a pending refusal outranks their own verdict. The refusal state is shared by
 * typing, formatting and checking. Init must have found the input before text can be read; without
 * one, Value is empty.
 */
#include "payment/notice_input_field.h"

#include <chrono>
#include <ctime>
#include <regex>
#include <utility>

#include "engine/services/text_table.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/view.h"
#include "payment/credit_card.h"

namespace qm {
namespace {

// ASCII digits alone count, so a digit that gets through is one byte and the byte-wise checks and
// std::stoi below can read it.
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// The letters of the languages the game speaks (and the accents typed as marks of their own):
// Latin with its accents, Greek, Cyrillic, Hangul and the CJK ideographs.
bool IsNameLetter(char32_t c) {
  if (IsLetter(c)) return true;
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit in the middle of the
  // Latin-1 letters.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin-1 letters and Latin Extended
  const std::pair<char32_t, char32_t> ranges[] = {
      {0x300, 0x36F},    // combining accents
      {0x370, 0x3FF},    // Greek
      {0x400, 0x52F},    // Cyrillic
      {0x1100, 0x11FF},  // Hangul jamo
      {0x1E00, 0x1EFF},  // Latin Extended Additional
      {0x3131, 0x318E},  // Hangul compatibility jamo
      {0x3400, 0x4DBF},  // CJK Extension A
      {0x4E00, 0x9FFF},  // CJK ideographs
      {0xAC00, 0xD7A3},  // Hangul syllables
  };
  // Both ends of a range are included. The two excluded code points lie inside the Greek range but
  // are punctuation.
  for (const auto& [from, to] : ranges)
    if (c >= from && c <= to) return c != 0x37E && c != 0x387;  // the Greek question mark and ano teleia
  return false;
}
bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }
// Empty text counts as not digits. Callers rely on this before std::stoi, which throws when there
// is nothing to convert.
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// The device's local date, so a card's month ends by the player's own time zone. localtime_r fills
// the caller's struct instead of the buffer that localtime shares between threads.
std::tm Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// UTF-8 of one code point.
std::string Utf8(char32_t c) {
  // The lead byte tells the length and each following byte carries six bits. U+00E9, for example,
  // takes the second branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Describe(char32_t c) {
  // A space or a control character would be invisible between the quotes of the message, so it is
  // named in words.
  if (c == U' ') return TextTable::Translate("space");
  if (c < 0x20 || c == 0x7F) return TextTable::Translate("control character");
  return Utf8(c);
}

}  // namespace

NoticeInputField::NoticeInputField(View& object, std::string_view title, NIFType mode)
    : BaseCell(object), title_(title) {
  ShowTitle();
  Init(mode);
}

void NoticeInputField::ShowTitle() {
  // title_ keeps the untranslated text, so each call translates afresh and can follow a change of
  // language.
  if (title_.empty()) return;
  if (View* t = gameObject->Find("Title"))
    if (Label* label = t->GetComponent<Label>()) label->SetText(TextTable::Translate(title_));
}

void NoticeInputField::Init(NIFType mode) {
  InputClearNotice = true;
  inputField = gameObject->GetComponent<InputField>();
  if (inputField) {
    // Earlier listeners are dropped first, so a second Init does not format each change twice.
    inputField->onValueChanged.Clear();
    inputField->onValueChanged.Add(this, [this, life = life_.Watch()](std::string_view text) {
      // The token is tested before the member call, because the input may still send changes after
      // this object is gone.
      if (life.Alive()) OnValueChanged(text);
    });
  }
  if (View* notice = gameObject->Find("Notice")) {
    noticePanel = std::make_unique<NoticePanel>(*notice);
    noticePanel->Clear();
  }
  Mode = mode;
  InitMode();
}

void NoticeInputField::InitMode() {
  if (!inputField) return;
  // The previous mode's filter and content type are reset first. The US zip mode returns early and
  // relies on the input's integer type and limit of five, with no filter of its own.
  inputField->onValidateInput = nullptr;
  inputField->SetContentType(InputField::ContentType::Standard);
  if (Mode == NIFType::ZipCodeUS) {
    inputField->SetContentType(InputField::ContentType::IntegerNumber);
    inputField->SetCharacterLimit(kZipCodeUSLength);
    return;
  }
  // The mode is copied into the handler and FilterChar is static, so filtering needs nothing from
  // this object. Refuse does, hence the life test before it. Calling InitMode again is what gives
  // the handler a new mode.
  const NIFType mode = Mode;
  // A refused character is told, not silently dropped.
  inputField->onValidateInput = [this, mode, life = life_.Watch()](std::string_view text, int, char32_t ch) {
    const char32_t kept = FilterChar(mode, text, ch);
    if (kept == 0 && life.Alive()) Refuse(ch);
    return kept;
  };
}

void NoticeInputField::Refuse(char32_t ch) {
  const std::string shown = Describe(ch);
  // Refused characters collect until the refusal ends, each listed once: "#", "%" and "#" again in
  // a digits field show as "# %".
  if (refusedChars_.find(shown) == std::string::npos) refusedChars_ += refusedChars_.empty() ? shown : " " + shown;
  // The message is rebuilt from its template each time, since the replacement uses up the "{0}". A
  // translation without the placeholder is shown as it is.
  refused_ = TextTable::Translate(kRefusedMessage);
  if (const size_t at = refused_.find("{0}"); at != std::string::npos) refused_.replace(at, 3, refusedChars_);
  // Report compares against this text: while the field still holds it, the check fails even if the
  // text itself is valid.
  refusedText_ = Value();
  if (noticePanel) {
    noticePanel->ShowWrong(refused_);
    // The notice under the box is what the player must see.
    if (ScrollView* scroll = ScrollView::Around(*noticePanel->gameObject))
      scroll->ScrollToShow(*noticePanel->gameObject);
  }
}

// "", "1", "12/" and "12/2030" pass; "2", "00", "13" and "12/20301" do not. A lone "2" fails
// because FormatDate has already turned it into "02/" by the time it asks.
bool NoticeInputField::IsExpiryPrefix(std::string_view text) {
  const size_t slash = text.find('/');
  const std::string_view month = text.substr(0, slash);
  for (const char c : text)
    if ((c < '0' || c > '9') && c != '/') return false;
  if (month.size() > 2 || month.find('/') != std::string_view::npos) return false;
  // Both sides are two digits here, so comparing them as strings gives the same order as comparing
  // the numbers.
  if (month.size() == 2 && (month == "00" || month > "12")) return false;
  if (month.size() == 1 && month[0] > '1' && slash == std::string_view::npos) return false;
  if (slash == std::string_view::npos) return true;
  const std::string_view year = text.substr(slash + 1);
  return year.size() <= 4 && year.find('/') == std::string_view::npos && !month.empty();
}

char32_t NoticeInputField::FilterChar(NIFType mode, std::string_view text, char32_t ch) {
  switch (mode) {
    case NIFType::Email:
      // Capitals are converted rather than refused, so the player gets no notice for them.
      // InviteCode does the same towards upper case.
      if (ch >= U'A' && ch <= U'Z') return ch - U'A' + U'a';
      return IsLetter(ch) || IsDigit(ch) || ch == U'-' || ch == U'.' || ch == U'@' || ch == U'_' ? ch : 0;
    // Printed cards group the digits with spaces or dashes: a dash stands for a space.
    case NIFType::CardNumber:
      if (ch == U'-') return U' ';
      return IsDigit(ch) || ch == U' ' ? ch : 0;
    // "12 / 30": the spaces are taken and left out by the formatting.
    case NIFType::CreditDate: return IsDigit(ch) || ch == U'/' || ch == U' ' ? ch : 0;
    case NIFType::EnName: return IsNameLetter(ch) ? ch : 0;
    case NIFType::CountryCode: return IsLetter(ch) ? ch : 0;
    case NIFType::CVC:
    case NIFType::Numbers: return IsDigit(ch) ? ch : 0;
    case NIFType::Cash:
      if (IsDigit(ch)) return ch;
      // One point and one dollar sign at most: `text` is what the field already holds, so a second
      // one is dropped.
      return (ch == U'.' && !Contains(text, '.')) || (ch == U'$' && !Contains(text, '$')) ? ch : 0;
    case NIFType::CashNoMark:
      if (IsDigit(ch)) return ch;
      return ch == U'.' && !Contains(text, '.') ? ch : 0;
    case NIFType::InviteCode:
      if (ch >= U'a' && ch <= U'z') return ch - U'a' + U'A';
      return IsLetter(ch) || IsDigit(ch) ? ch : 0;
    case NIFType::PhoneNumber: return IsDigit(ch) || ch == U'+' ? ch : 0;
    case NIFType::ZipCode: return IsLetter(ch) || IsDigit(ch) ? ch : 0;
    case NIFType::State:
    case NIFType::City: return IsLetter(ch) || ch == U' ' ? ch : 0;
    case NIFType::Null:
    case NIFType::MMDDYYYY:
    case NIFType::Password:
    case NIFType::ZipCodeUS: return ch;
  }
  return ch;
}

const std::string& NoticeInputField::Value() const {
  static const std::string kEmpty;
  // The result is a reference, to the input's own text or to a shared empty string when there is
  // no input. Copy it before changing the field if the old text is still needed.
  return inputField ? inputField->text() : kEmpty;
}

void NoticeInputField::SetValueText(std::string text) {
  if (inputField) inputField->SetText(std::move(text));
}

void NoticeInputField::ValueNoNotify(std::string text) {
  if (inputField) inputField->SetTextWithoutNotify(std::move(text));
}

void NoticeInputField::SetValue(std::string text) {
  if (!text.empty()) SetValueText(std::move(text));
}

void NoticeInputField::Wipe() {
  // No change handler runs for this edit, so the state it would have kept is reset by hand. With
  // 19 left in lastLength, a 16-digit number pasted next would pass for a deletion and stay
  // ungrouped.
  ValueNoNotify({});
  lastLength = 0;
  temp_value.clear();
  refused_.clear();
  refusedChars_.clear();
  refusedText_.clear();
  lastExpiry_.clear();
  lengthSeen_ = 0;
  ClearNotice();
}

int NoticeInputField::LimitLength() const { return inputField ? inputField->characterLimit() : 0; }

void NoticeInputField::SetLimitLength(int limit) {
  if (inputField) inputField->SetCharacterLimit(limit);
}

bool NoticeInputField::ReadOnly() const { return inputField && inputField->readOnly; }

void NoticeInputField::SetReadOnly(bool readOnly) {
  if (inputField) inputField->readOnly = readOnly;
}

std::string NoticeInputField::ToCardNumber() const {
  std::string digits;
  // Spaces are the only separator to remove, as the card filter has turned dashes into spaces.
  for (char c : Value())
    if (c != ' ') digits += c;
  return digits;
}

void NoticeInputField::ClearNotice() {
  if (noticePanel) noticePanel->Clear();
}

void NoticeInputField::OnValueChanged(std::string_view) {
  // A refusal stays until the player corrects the text (deletes from it, or empties it).
  if (!refused_.empty() && inputField->Length() < lengthSeen_) {
    refused_.clear();
    refusedChars_.clear();
  }
  lengthSeen_ = inputField->Length();
  if (InputClearNotice && refused_.empty()) ClearNotice();
  // Formatting comes after the notice is cleared, so a month message set by FormatDate stays
  // visible.
  if (Mode == NIFType::CardNumber)
    FormatCardNumber();
  else if (Mode == NIFType::CreditDate)
    FormatDate();
}

void NoticeInputField::FormatCardNumber() {
  const int length = inputField->Length();
  if (length == 0) return;
  // Text that did not grow is left alone. Otherwise deleting the space of "1234 " would put it
  // straight back, and the player could not delete past a group.
  if (lastLength >= length) {
    lastLength = length;
    return;
  }
  const int caret = inputField->caretPosition();
  const std::string digits = ToCardNumber();
  temp_value.clear();
  // Groups are rebuilt from the bare digits, so an insertion in the middle shifts the later ones
  // too. A full group gets its space at once: "1234" becomes "1234 ", and "12345" becomes "1234
  // 5".
  for (size_t i = 0; i < digits.size(); ++i) {
    temp_value += digits[i];
    if ((i + 1) % kCardNumberGroup == 0) temp_value += ' ';
  }
  inputField->SetTextWithoutNotify(temp_value);
  temp_value.clear();
  const int now = inputField->Length();
  // The caret moves by as much as the text grew. After the fourth digit it goes from 4 to 4 + 5 -
  // 4 = 5, behind the new space.
  inputField->SetCaretPosition(caret + now - length);
  lastLength = now;
}

void NoticeInputField::FormatDate() {
  const std::string before = Value();
  // Spaces and a slash after the one the field put in are how people type dates: left out.
  std::string text;
  bool slash = false;
  // "12 / 30" becomes "12/30", and a slash typed after an automatic "12/" disappears. The cases
  // below can therefore count on at most one slash and no spaces.
  for (const char c : before) {
    if (c == ' ' || (c == '/' && slash)) continue;
    slash = slash || c == '/';
    text += c;
  }
  switch (text.size()) {
    case 1:
      if (text[0] == '/')
        text.clear();
      else if (text[0] >= '2' && text[0] <= '9')
        text = "0" + text + "/";
      break;
    case 2:
      if (text[1] == '/') {
        // A slash typed after one digit closes the month: "1/" becomes "01/". After "0" there is
        // no month yet, so the slash is dropped.
        text = text[0] == '0' ? std::string("0") : "0" + text;
      } else if (AllDigits(text) && lastLength == 1) {
        if (std::stoi(text) < 13)
          text += '/';
        else
          text.resize(1);
      }
      break;
    case 3:
      // Reached when a digit follows a month whose slash was deleted: "123" becomes "12/3".
      if (text[2] != '/' && text.find('/') == std::string::npos) text = text.substr(0, 2) + "/" + text[2];
      break;
    default:
      // Pasted or typed in one go: the slash after the month.
      if (text.find('/') == std::string::npos && AllDigits(text)) text = text.substr(0, 2) + "/" + text.substr(2);
      break;
  }
  // Whatever is typed or pasted, wherever the caret is, the month stays 01 to 12: an addition
  // that would make it anything else is undone and told. (What a deletion leaves the check
  // refuses until it is a month again.)
  const bool grew = text.size() > lastExpiry_.size();
  // Pasting "13/25" into an empty field ends here and leaves it empty again. "00" does too: it
  // became "00/" above and goes back to "0".
  if (grew && !IsExpiryPrefix(text)) {
    text = lastExpiry_;
    refused_ = TextTable::Translate(kMonthMessage);
    refusedText_ = text;
    // OnValueChanged has already stored the length of the rejected text. Left at 5 after "13/25",
    // it would make the next single digit look like a deletion and end the refusal.
    lengthSeen_ = static_cast<int32_t>(text.size());
    if (noticePanel) noticePanel->ShowWrong(refused_);
  }
  lastExpiry_ = text;
  // Text that needed no rewriting keeps its caret, so the player can edit in the middle; a
  // rewritten one puts the caret at the end.
  if (text != before) {
    inputField->SetTextWithoutNotify(text);
    inputField->SetCaretPosition(inputField->Length());
  }
  lastLength = inputField->Length();
}

bool NoticeInputField::Report(bool valid, std::string_view message, bool showR) {
  // A pending refusal ends here only when the text is both valid and different from what it was
  // when the refusal came.
  if (!refused_.empty() && (!valid || Value() == refusedText_)) {
    // The refusal is what the player must see first, until the text is put right.
    if (noticePanel) noticePanel->ShowWrong(refused_);
    return false;
  }
  refused_.clear();
  refusedChars_.clear();
  // A valid result without showR leaves the notice as it stands.
  if (noticePanel) {
    if (!valid)
      noticePanel->SetW(message);
    else if (showR)
      noticePanel->SetR("");
  }
  return valid;
}

bool NoticeInputField::CheckNotEmpty(std::string_view message, bool showR) {
  // Any non-empty text passes. The checks built on this differ just in their message and leave the
  // characters to the mode's filter.
  return Report(!Value().empty(), message, showR);
}

bool NoticeInputField::CheckCardNumber(bool showR) {
  const std::string digits = ToCardNumber();
  // Digits are counted without the grouping spaces. Too many get a message of their own, before
  // the Luhn test.
  if (digits.size() > kMaxCardNumberLength) return Report(false, kCardNumberLengthMessage, showR);
  return Report(digits.size() >= kMinCardNumberLength && CreditCard::IsLuhnValid(digits), kCardNumberMessage, showR);
}

bool NoticeInputField::CheckDateLen7(bool showR) {
  const std::tm today = Today();
  // tm_year counts from 1900 and tm_mon from 0, while the overload takes a calendar year and a
  // month from 1 to 12.
  return CheckDateLen7(showR, today.tm_year + 1900, today.tm_mon + 1);
}

bool NoticeInputField::CheckDateLen7(bool showR, int currentYear, int currentMonth) {
  const std::string& text = Value();
  const size_t slash = text.find('/');
  // The tests go from shape to value so that the message fits the first problem: "12/" fails here,
  // "1/30" on its month and "12/3" on its year digits.
  if (text.size() < 4 || slash == std::string::npos) return Report(false, kDateMessage, showR);
  const std::string monthText = text.substr(0, slash);
  if (monthText.size() != 2 || !AllDigits(monthText)) return Report(false, kMonthMessage, showR);
  const int month = std::stoi(monthText);
  if (month < 1 || month > 12) return Report(false, kMonthMessage, showR);
  // The month is known to be two digits here, so 5 or 7 characters mean a year of two or four.
  if (text.size() != 5 && text.size() != 7) return Report(false, kYearDigitsMessage, showR);
  const std::string yearText = text.substr(slash + 1);
  if (!AllDigits(yearText)) return Report(false, kYearMessage, showR);
  int year = std::stoi(yearText);
  // Two-digit years belong to this century: "30" is read as 2030.
  if (year <= 99) year += 2000;
  if (year > kMaxYear || year < currentYear) return Report(false, kYearMessage, showR);
  // A card is good to the end of its month.
  return Report(year > currentYear || month >= currentMonth, kExpiredMessage, showR);
}

bool NoticeInputField::CheckDateLen5(bool showR) {
  // A looser test than CheckDateLen7: length and a slash, with no look at the month, the year or
  // today's date.
  return Report(Value().size() >= 5 && Contains(Value(), '/'), kDateMessage, showR);
}

bool NoticeInputField::CheckCVC(bool showR) { return Report(Value().size() >= kMinCVCLength, kCVCMessage, showR); }
bool NoticeInputField::CheckFirstName(bool showR) { return CheckNotEmpty(kFirstNameMessage, showR); }
bool NoticeInputField::CheckLastName(bool showR) { return CheckNotEmpty(kLastNameMessage, showR); }

bool NoticeInputField::CheckEmail(bool showR) {
  // Compiled once and kept for later calls. The domain is one label, an ending of two or three
  // letters and optionally two more, as in "co" followed by "uk".
  static const std::regex kEmail(R"(^([0-9A-Za-z\-_\.]+)@([0-9a-z]+\.[a-z]{2,3}(\.[a-z]{2})?)$)");
  // The pattern takes lower case alone in the domain, so a lowered copy is matched and the field's
  // own text keeps its case.
  std::string lower = Value();
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Report(std::regex_match(lower, kEmail), kEmailMessage, showR);
}

bool NoticeInputField::CheckCountry(bool showR) { return CheckNotEmpty(kCountryMessage, showR); }
bool NoticeInputField::CheckCountryCode(bool showR) { return CheckNotEmpty(kCountryMessage, showR); }
bool NoticeInputField::CheckProvince(bool showR) { return CheckNotEmpty(kProvinceMessage, showR); }
bool NoticeInputField::CheckCity(bool showR) { return CheckNotEmpty(kCityMessage, showR); }
bool NoticeInputField::CheckAddress(bool showR) { return CheckNotEmpty(kAddressMessage, showR); }
bool NoticeInputField::CheckZipCode(bool showR) { return CheckNotEmpty(kZipCodeMessage, showR); }
bool NoticeInputField::CheckZipCodeUS(bool showR) { return CheckNotEmpty(kZipCodeMessage, showR); }
bool NoticeInputField::CheckBirthday(bool showR) { return CheckNotEmpty(kBirthdayMessage, showR); }
bool NoticeInputField::CheckPhoneNumber(bool showR) { return CheckNotEmpty(kPhoneNumberMessage, showR); }
bool NoticeInputField::CheckInviteCode(bool showR) { return CheckNotEmpty(kInviteCodeMessage, showR); }
bool NoticeInputField::CheckPassword(bool showR) { return CheckNotEmpty(kPasswordMessage, showR); }
bool NoticeInputField::CheckCash(bool showR) { return CheckNotEmpty(kCashMessage, showR); }
bool NoticeInputField::CheckCashNoMark(bool showR) { return CheckNotEmpty(kCashMessage, showR); }
bool NoticeInputField::CheckDefault(bool showR) { return CheckNotEmpty(kDefaultMessage, showR); }

}  // namespace qm

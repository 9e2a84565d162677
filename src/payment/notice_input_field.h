#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/life_token.h"
#include "payment/base_cell.h"
#include "payment/nif_type.h"
#include "payment/notice_panel.h"

namespace qm {

class InputField;

// A text input with a title, a character filter chosen by its mode, live formatting of card
// numbers and expiry dates, and a notice line showing what is wrong with the text.
class NoticeInputField : public BaseCell {
 public:
  static constexpr std::string_view kCardNumberMessage = "Please enter the correct credit card number";
  static constexpr std::string_view kDateMessage = "Please enter the correct credit card date";
  static constexpr std::string_view kYearDigitsMessage = "Please enter 2 or 4 digit year";
  static constexpr std::string_view kYearMessage = "Please enter the correct year";
  static constexpr std::string_view kMonthMessage = "Please enter a month from 01 to 12";
  static constexpr std::string_view kExpiredMessage = "This card has expired";
  static constexpr std::string_view kCardNumberLengthMessage = "A card number has at most 19 digits";
  // Shown when a typed or pasted character is refused: "{0}" is the character.
  static constexpr std::string_view kRefusedMessage = "\"{0}\" cannot be used here";
  static constexpr std::string_view kCVCMessage = "Please enter the correct credit card CVC";
  static constexpr std::string_view kFirstNameMessage = "Please enter the correct First Name";
  static constexpr std::string_view kLastNameMessage = "Please enter the correct Last Name";
  static constexpr std::string_view kEmailMessage = "Email format is not correct";
  static constexpr std::string_view kCountryMessage = "Please enter the correct country!";
  static constexpr std::string_view kProvinceMessage = "Please enter the correct province/state!";
  static constexpr std::string_view kCityMessage = "Please enter the correct town/city!";
  static constexpr std::string_view kAddressMessage = "Please enter correct address!";
  static constexpr std::string_view kZipCodeMessage = "Please enter the correct zip code!";
  static constexpr std::string_view kBirthdayMessage = "Please enter correct birthday!";
  static constexpr std::string_view kPhoneNumberMessage = "Please enter correct phone number!";
  static constexpr std::string_view kInviteCodeMessage = "Code format is not correct";
  static constexpr std::string_view kPasswordMessage = "Password format is not correct";
  static constexpr std::string_view kCashMessage = "Please enter the correct amount!";
  static constexpr std::string_view kDefaultMessage = "Please enter correct format!";
  static constexpr int kZipCodeUSLength = 5;
  static constexpr int kCardNumberGroup = 4;
  static constexpr int kMinCardNumberLength = 14;
  static constexpr int kMaxCardNumberLength = 19;
  static constexpr int kMinCVCLength = 3;
  static constexpr int kMaxYear = 2099;

  // `object` holds the InputField; a non-empty title goes to its child "Title", in the language
  // of the texts (ShowTitle again after a change of language).
  NoticeInputField(View& object, std::string_view title, NIFType mode);
  InputField* inputField = nullptr;
  std::unique_ptr<NoticePanel> noticePanel;
  NIFType Mode = NIFType::Null;
  int32_t lastLength = 0;
  bool AlwaysCheckError = false;
  bool InputClearNotice = false;
  std::string temp_value;

  void Init(NIFType mode);
  void InitMode();
  void ShowTitle();

  [[nodiscard]] const std::string& Value() const;
  void SetValueText(std::string text);
  void ValueNoNotify(std::string text);
  // Sets the text only when it is not empty.
  void SetValue(std::string text);
  // Empties the text without formatting and forgets the formatting state (secrets leave the field).
  void Wipe();
  [[nodiscard]] int LimitLength() const;
  void SetLimitLength(int limit);
  [[nodiscard]] bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  [[nodiscard]] std::string ToCardNumber() const;
  void ClearNotice();

  bool CheckCardNumber(bool showR);
  bool CheckDateLen7(bool showR);
  // With a given calendar year and month (1 to 12).
  bool CheckDateLen7(bool showR, int currentYear, int currentMonth);
  bool CheckDateLen5(bool showR);
  bool CheckCVC(bool showR);
  bool CheckFirstName(bool showR);
  bool CheckLastName(bool showR);
  bool CheckEmail(bool showR);
  bool CheckCountry(bool showR);
  bool CheckCountryCode(bool showR);
  bool CheckProvince(bool showR);
  bool CheckCity(bool showR);
  bool CheckAddress(bool showR);
  bool CheckZipCode(bool showR);
  bool CheckZipCodeUS(bool showR);
  bool CheckBirthday(bool showR);
  bool CheckPhoneNumber(bool showR);
  bool CheckInviteCode(bool showR);
  bool CheckPassword(bool showR);
  bool CheckCash(bool showR);
  bool CheckCashNoMark(bool showR);
  bool CheckDefault(bool showR);

  // The mode's filter: the character to insert, or 0 to drop it.
  static char32_t FilterChar(NIFType mode, std::string_view text, char32_t ch);
  // Whether `text` can be the start of an expiry: a month 01 to 12 (or its first digit), then
  // "/" and up to four digits of the year.
  static bool IsExpiryPrefix(std::string_view text);

  // The message of a refused edit (characters it cannot take, a month out of range), in the
  // player's language, until the player deletes from the text or changes it into a valid one;
  // while there is one, the field's check fails with it.
  [[nodiscard]] const std::string& refused() const { return refused_; }

 private:
  std::string title_;

  void OnValueChanged(std::string_view text);
  void FormatCardNumber();
  void FormatDate();
  bool Report(bool valid, std::string_view message, bool showR);
  void Refuse(char32_t ch);
  bool CheckNotEmpty(std::string_view message, bool showR);

  std::string refused_;  // the message of a refusal still to be corrected
  std::string refusedChars_;
  std::string refusedText_;  // the text when the refusal came: a refusal outlives no change
  std::string lastExpiry_;   // the last expiry text that was a possible expiry
  int32_t lengthSeen_ = 0;   // a shorter text is a correction: it ends a refusal
  // The input may outlive this field or go first (its view's children go before their parent's
  // components): its handlers check that the field is still there.
  LifeToken life_;
};

}  // namespace qm

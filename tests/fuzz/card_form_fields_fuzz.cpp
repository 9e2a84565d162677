// What a player types into the card form's fields: the first byte picks the field's kind, the
// rest is typed into it (in pieces split at NUL bytes), then every check of the field runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "payment/nif_type.h"
#include "payment/notice_input_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  if (size == 0) return 0;
  // The remainder keeps the kind within 0 to 17, so a byte of 200 gives 200 - 198 = 2. A kind
  // numbered 18 or more is not reached unless the divisor grows.
  const auto mode = static_cast<qm::NIFType>(data[0] % 18);
  const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
  qm::Scene scene;
  scene.SetScreenSize(540, 960);
  qm::View& v = scene.Root().AddChild("Field");
  v.SetSizeDelta({800, 110});
  v.AddComponent<qm::Image>().raycastTarget = true;
  v.AddComponent<qm::InputField>();
  v.AddChild("Title").AddComponent<qm::Label>();
  qm::View& notice = v.AddChild("Notice");
  notice.AddChild("Text").AddComponent<qm::Label>();
  notice.AddChild("W");
  notice.AddChild("R");
  {
    qm::NoticeInputField field(v, "Field", mode);
    // Text and keys are sent to the scene, not to the field, so the field has to be active first.
    field.inputField->ActivateInputField();
    size_t start = 0;
    // The bound is inclusive so that empty input, or a NUL at the end, still yields an empty
    // piece: "12" and a NUL give "12", then "" at start 3, and start 4 ends the loop.
    while (start <= typed.size()) {
      size_t end = typed.find('\0', start);
      if (end == std::string_view::npos) end = typed.size();
      scene.TextInput(typed.substr(start, end - start));
      scene.KeyInput(qm::Key::Backspace);
      start = end + 1;
    }
    for (const char32_t c : qm::Utf8::Decode(typed)) (void)qm::NoticeInputField::FilterChar(mode, field.Value(), c);
    // Sets the whole input at once, NULs included, since the backspaces above have cut into what
    // was typed.
    field.SetValueText(std::string(typed));
    (void)field.ToCardNumber();
    // The checks run whatever kind was picked, so each also meets text meant for another field.
    for (const bool show : {false, true}) {
      field.CheckCardNumber(show);
      field.CheckDateLen7(show);
      field.CheckDateLen7(show, 2026, 12);
      field.CheckDateLen5(show);
      field.CheckCVC(show);
      field.CheckFirstName(show);
      field.CheckLastName(show);
      field.CheckEmail(show);
      field.CheckCountry(show);
      field.CheckCountryCode(show);
      field.CheckProvince(show);
      field.CheckCity(show);
      field.CheckAddress(show);
      field.CheckZipCode(show);
      field.CheckZipCodeUS(show);
      field.CheckBirthday(show);
      field.CheckPhoneNumber(show);
      field.CheckInviteCode(show);
      field.CheckPassword(show);
      field.CheckCash(show);
      field.CheckCashNoMark(show);
      field.CheckDefault(show);
    }
    // Wiping comes after the checks, which need the value.
    field.Wipe();
  }
  qm::Log::Clear();
  return 0;
}

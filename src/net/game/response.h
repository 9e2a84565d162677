#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/common/json.h"
#include "net/common/json_text.h"
#include "net/game/http_notification.h"
#include "net/game/http_resp_code.h"
#include "net/game/popup_notice.h"

namespace qm {

// The envelope every game-server reply shares; the reply records extend it with `data`.
class Response {
 public:
  // Out of line: `tag` holds JSON values, which only the .cpp knows whole.
  Response();
  Response(const Response&);
  Response& operator=(const Response&);
  virtual ~Response();

  int32_t code = 0;
  std::optional<int32_t> time;
  std::string message;
  std::string error;
  std::vector<std::string> errors;
  std::map<std::string, Json> tag;
  std::optional<PopupNotice> popup_notice;
  std::vector<HttpNotification> notification;

  [[nodiscard]] int32_t TimeSpan() const { return time.value_or(0); }
  [[nodiscard]] const std::string& Error() const { return error; }
  [[nodiscard]] bool HasPopupNotice() const { return popup_notice.has_value(); }
  static bool IsActivityEndCode(int32_t value);

  // The record as JSON text, for logs.
  [[nodiscard]] virtual std::string ToJson() const;

  // The text read into T; a text that does not read gives a default T with code 100000 and
  // the reason in `error`.
  template <typename T>
  static T ToObject(std::string_view text) {
    try {
      return JsonText::ToObject<T>(text);
    } catch (const std::exception& e) {
      T failed{};
      failed.code = static_cast<int32_t>(HttpRespCode::SerializeFail);
      failed.error = e.what();
      return failed;
    }
  }

  // The reply as the record of its API, or nullptr when it is of another kind.
  template <typename T>
  [[nodiscard]] const T* As() const {
    return dynamic_cast<const T*>(this);
  }
};
QM_JSON_DECLARE(Response)

}  // namespace qm

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/common/form_field.h"
#include "net/common/java_script.h"
#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/common/monitor.h"
#include "net/game/response.h"

namespace qm {

// Reply to a card charge on the game server.
class ChargeCreateCreditResponse : public JsonRecord<ChargeCreateCreditResponse, Response> {
 public:
  struct Data {
    std::string step;
    int32_t charge_id = 0;
    std::string order_id;
    std::string url;
    std::string js;
    Monitor monitor;
    std::vector<JavaScript> javascript;
    std::vector<FormField> fields;
    std::string _channel;
    int64_t user_id = 0;
    std::optional<int32_t> id;
    std::optional<int32_t> error_handle;
    std::optional<int32_t> error_code;
    std::optional<int32_t> charge_activity_id;
    std::string error;
    std::string channel;

    // `_channel`, or else the part of `order_id` before its last "_" when that "_" is not its
    // first character (kept in `_channel`); empty otherwise.
    const std::string& ChannelName();
    [[nodiscard]] bool WaitForm() const { return step == "wait_form" && !fields.empty(); }
    [[nodiscard]] bool Failed() const { return error_code.has_value(); }
    [[nodiscard]] const std::string& Error() const { return error; }
    [[nodiscard]] int32_t ErrorCode() const { return error_code.value_or(0); }
    // Empty without an error code, "Fail" for 400, else the error.
    [[nodiscard]] std::string ErrorEx() const;
  };

  Data data;
};
QM_JSON_DECLARE(ChargeCreateCreditResponse::Data)
QM_JSON_DECLARE(ChargeCreateCreditResponse)

}  // namespace qm

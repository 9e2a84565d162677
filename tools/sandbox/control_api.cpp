/*
 * Turns the control requests into calls on the shared fault switch and answers in JSON. A fault
 * reaches the switch only after its whole description has been accepted.
 */
#include "control_api.h"

#include "json_text.h"
#include "sandbox_log.h"

namespace qm::sandbox {

void ControlApi::ArmFault(const httplib::Request& req, httplib::Response& res) {
  // Stands for a body that fails to parse; FromJson replaces it when the JSON itself is refused.
  std::string error = "the body is not JSON";
  const std::optional<nlohmann::json> spec = JsonText::Parse(req.body);
  std::optional<Fault> fault = spec ? Fault::FromJson(*spec, error) : std::nullopt;
  if (!fault) {
    res.status = 400;
    res.set_content(JsonText::Dump({{"error", error}}), "application/json");
    return;
  }
  // Taken before the move below, since the reply and the log still need it.
  const nlohmann::ordered_json armed = fault->ToJson();
  faults_.Arm(std::move(*fault));
  res.set_content(JsonText::Dump({{"armed", armed}}), "application/json");
  SandboxLog::Info("fault armed " + JsonText::Dump(armed));
}

void ControlApi::ClearFaults(const httplib::Request&, httplib::Response& res) {
  faults_.Clear();
  res.set_content(JsonText::Dump({{"cleared", true}}), "application/json");
  SandboxLog::Info("faults cleared");
}

}  // namespace qm::sandbox

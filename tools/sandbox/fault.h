#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// One armed fault, as posted to /sandbox/fault:
// {"fault": "slow|500|cut|notjson|zlib|oversize|risk", "seconds": N, "bytes": N,
//  "path": "/api/...", "count": N}
class Fault {
 public:
  enum class Kind { Slow, Status500, Cut, NotJson, Zlib, Oversize, Risk };

  static constexpr double kSlowSeconds = 2;            // default delay of "slow"
  static constexpr double kRiskSeconds = 600;          // default hold of "risk"
  static constexpr size_t kOversizeBytes = 16u << 20;  // default size of "oversize"
  static constexpr size_t kMaxBytes = 1u << 30;
  static constexpr int kMaxCount = 1000;
  static constexpr const char* kApiPrefix = "/api/";
  static constexpr const char* kChargeCreatePrefix = "/api/charge/create/";

  Kind kind = Kind::Status500;
  double seconds = 0;  // slow: delay before answering; risk: how long the hold lasts
  size_t bytes = 0;    // oversize: at least this many bytes of body
  std::string path;    // requests whose path starts with this take the fault
  int count = 1;       // how many matching requests take it

  // Nothing, with the reason, for a bad request.
  [[nodiscard]] static std::optional<Fault> FromJson(const nlohmann::json& spec, std::string& error);
  static const char* KindName(Kind kind);
  nlohmann::ordered_json ToJson() const;
};

}  // namespace qm::sandbox

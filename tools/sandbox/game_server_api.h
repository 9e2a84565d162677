#pragma once

#include "fault_switch.h"
#include "order_book.h"
#include "sandbox_options.h"
#include "site_links.h"
#include "wire_params.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace qm::sandbox {

// The game server under /api: charge create and the payment page's commit. Requests come as
// a signed query (GET), signed form fields, a signed JSON body or the encrypted envelope
// around one; a bad signature or a timestamp more than 300 s off is refused. gz_compress=1
// asks for a zlib-packed reply.
class GameServerApi {
 public:
  static constexpr int64_t kTimestampWindow = 300;

  GameServerApi(const SandboxOptions& options, const SiteLinks& links, OrderBook& orders, FaultSwitch& faults);

  void ChargeCreate(const httplib::Request& req, httplib::Response& res);   // charge/create/<method>
  void WebviewCommit(const httplib::Request& req, httplib::Response& res);  // charge/webview/commit
  void Unknown(const httplib::Request& req, httplib::Response& res);

 private:
  struct Admitted {
    WireParams params;
    bool packed = false;
  };

  // The request's parameters once its signature and timestamp passed; otherwise the refusal
  // is written.
  std::optional<Admitted> Admit(const httplib::Request& req, httplib::Response& res);
  std::optional<WireParams> Decode(const httplib::Request& req, httplib::Response& res);
  std::optional<WireParams> FromJsonBody(const httplib::Request& req, httplib::Response& res);
  static std::optional<WireParams> FromJsonObject(const nlohmann::json& body);
  static bool Fresh(int64_t timestamp);

  const SandboxOptions& options_;
  const SiteLinks& links_;
  OrderBook& orders_;
  FaultSwitch& faults_;
};

}  // namespace qm::sandbox

#pragma once

#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// Asks the game server for the result of a payment page once it ended. Retried up to five
// times at once on failures, reporting only the last.
class ChargeWebviewCommitRequest : public HttpRequest {
 public:
  ChargeWebviewCommitRequest(std::string order_id, std::string end_url, std::string url_params, ResultCallback onResult)
      : HttpRequest(std::move(onResult), "charge/webview/commit") {
    AddParam("order_id", std::move(order_id));
    if (!end_url.empty()) AddParam("end_url", std::move(end_url));
    if (!url_params.empty()) AddParam("url_params", std::move(url_params));
    repeat = 5;
    repeatSpace = 0;
    timeout = 150;
    CallOnceWhenError = true;
  }
};

}  // namespace qm

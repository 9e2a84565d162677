#pragma once

#include <string>
#include <string_view>

namespace qm {

// How the transport part of one call ended. Only Finished means an HTTP answer arrived (whatever
// its status); the others carry no body.
//
// The server dispatchers turn every outcome but Finished into their negative client codes with
// one plain switch:
//   Error              -> -4   refused or broken connection, name lookup, TLS, protocol,
//                              reply body over the client's limit, a call that could not be sent
//   Aborted            -> -5   HttpClient::Cancel
//   ConnectionTimedOut -> -6   no connection within the client's connect time limit
//   TimedOut           -> -7   the call's whole-request time limit ran out
// The codes -1 to -3 name states of a call that has not completed; a reply never has them.
// HttpOutcomeName gives the text the dispatchers put in their "result=" log and error texts.
enum class HttpOutcome { Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

std::string_view HttpOutcomeName(HttpOutcome outcome);

// The completion of one HttpCall, handed to its callback on the frame-loop thread.
struct HttpReply {
  HttpOutcome outcome = HttpOutcome::Error;
  // The last status line received (0 when none was); kept on failures for diagnostics.
  int status = 0;
  // The reason phrase of that status line ("Not Found"); empty when the server sent none (HTTP/2).
  std::string statusMessage;
  // The reply body bytes as received; empty unless outcome is Finished.
  std::string body;
  // The transport's own words about a failure; empty for Finished and Aborted.
  std::string error;

  [[nodiscard]] bool StatusIsSuccess() const { return status >= 200 && status < 300; }
};

}  // namespace qm

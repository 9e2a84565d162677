#pragma once

#include <cstdint>

namespace qm {

// Result codes of game-server replies; the 1000 range comes from the server, 100000 and up and
// the negative ones are made by the client.
enum class HttpRespCode : int32_t {
  Succ = 0,
  ServerError = 1000,
  SignError = 1099,
  ReLogin = 1100,
  BonusNotEnough = 1102,
  GemNotEnough = 1103,
  ReInvoteCode = 1113,
  ErrorInvoteCode = 1114,
  WithdrawCannotBeCancelled = 1119,
  Withdrawaling = 1126,
  WillStopServer = 1128,
  ServerStopped = 1129,
  LimitLogin = 1130,
  RepeatWithdrawal = 1138,
  ActivityEnd = 1140,
  LimitInvoteTimes = 1142,
  SelfInvoteCode = 1143,
  BothInvoteCode = 1144,
  ProgressionRecharge_ActivityEnd = 1145,
  Black = 1200,
  Frozen = 1203,
  NoAccount = 1204,
  CommonErrorCode = 20001,
  SerializeFail = 100000,    // no parser, or the parser failed
  UnZipFail = 100001,        // empty reply text (also after a failed unpacking)
  HttpStatusFail = 100002,   // the HTTP status was not a success
  SerializeFailEx = 100003,  // the parser returned nothing
  // From the transport outcome.
  Queued = -1,
  Processing = -2,
  Initial = -3,
  Error = -4,
  Aborted = -5,
  ConnectionTimedOut = -6,
  TimedOut = -7,
};

}  // namespace qm

/*
 * Turns the pay centre's reply into an OrderAnswer: the journal settles the order first, and the
 * error text and log line are made only when nothing was granted.
 */
#include "payment/order_answer.h"

#include "net/paycenter/query_order_response.h"
#include "net/util/debug_log.h"

namespace qm {

OrderAnswer OrderAnswer::Settle(const std::string& order_no, const QueryOrderResponse& response) {
  OrderAnswer answer;
  // The journal grants a paid order, once, and refuses an answer about another one.
  answer.outcome = OrderJournal::Settle(order_no, response.data.order_no, response.data.status);
  answer.status = response.data.status;
  if (answer.Granted()) return answer;
  const std::string code = response.error ? std::to_string(response.error->error_code) : std::string();
  if (response.error) answer.message = response.error->error_msg;
  DebugLog::Log(std::string(DebugLog::DepositError) + "ConfirmResult: status=" + std::to_string(answer.status) +
                " error_code=" + code + " tips_msg=" + answer.message + std::string(DebugLog::End));
  return answer;
}

bool OrderAnswer::Granted() const {
  // An order granted earlier counts as well, so a repeated answer about a paid order is not logged
  // as an error.
  return outcome == OrderJournal::Outcome::Granted || outcome == OrderJournal::Outcome::AlreadyGranted;
}

}  // namespace qm

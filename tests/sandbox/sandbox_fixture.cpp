/*
 * Holds the ready-made requests that the sandbox tests share. The launch helpers return the raw
 * reply, from which a test takes the order number to pass on to the query helpers.
 */
#include "sandbox_fixture.h"

namespace qm {

HttpReply SandboxFixture::LaunchPaypal() {
  return PayCenterCall(sandbox, "payments/paypal")
      .Add("app_order_id", "10001_1")
      .Add("amount", "4.99")
      .Add("callback_url", "http://")
      .Add("currency", "USD")
      .Post();
}

// The card number is the one thing that varies, so a difference between two launches comes from
// the card.
HttpReply SandboxFixture::LaunchCard(const std::string& number) {
  return PayCenterCall(sandbox, "payments/credit_card")
      .Add("app_order_id", "10001_2")
      .Add("amount", "9.99")
      .Add("callback_url", "http://127.0.0.1/card-callback")
      .Add("currency", "USD")
      .Add("country", "US")
      .Add("card_number", number)
      .Add("cvc", "123")
      .Add("year", "2030")
      .Add("month", "07")
      .Add("first_name", "Ada")
      .Add("last_name", "Lovelace")
      .Add("email", "ada@example.com")
      .Add("white_list", "")
      .Post();
}

HttpReply SandboxFixture::QueryOrder(const std::string& orderNo) {
  return PayCenterCall(sandbox, "client/orders/query").Add("order_no", orderNo).Get();
}

HttpReply SandboxFixture::ChargeCreate() {
  return GameServerCall(sandbox, "charge/create/")
      .Add("name", "paypal")
      .Add("charge_id", "7")
      .Send(GameServerCall::Form::FORM);
}

int SandboxFixture::OrderStatus(const std::string& orderNo) {
  const HttpReply reply = QueryOrder(orderNo);
  // Two statuses are involved: the reply's own, where 1 means the query worked, and the order's
  // inside the data. A failed transport also ends in -1, as its json is null.
  return reply.Status() == 1 ? reply.Data()["status"].get<int>() : -1;
}

httplib::Client SandboxFixture::Client() const { return httplib::Client("127.0.0.1", sandbox.Port()); }

}  // namespace qm

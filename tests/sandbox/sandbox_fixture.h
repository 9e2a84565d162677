#pragma once

#include "game_server_call.h"
#include "http_reply.h"
#include "pay_center_call.h"
#include "support/sandbox_process.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {

// A fresh sandbox per test, and the few requests most tests start from.
class SandboxFixture : public ::testing::Test {
 protected:
  // PayPal launch for 4.99 USD.
  HttpReply LaunchPaypal();
  // Card launch for 9.99 USD with a valid expiry, CVC and holder.
  HttpReply LaunchCard(const std::string& number);
  HttpReply QueryOrder(const std::string& orderNo);
  // Game-server charge create for paypal, charge 7, sent as form fields.
  HttpReply ChargeCreate();
  // The order's status as the payment-center query reports it; -1 when the query fails.
  int OrderStatus(const std::string& orderNo);
  // A plain HTTP client on the sandbox's port.
  httplib::Client Client() const;

  SandboxProcess sandbox;
};

}  // namespace qm

/*
 * Runs the sandbox with its output captured in a file, then searches that file for values that
 * must not appear there. The first test drives many kinds of request through one sandbox to make
 * it log as much as possible; the second looks at a rejected command line. The process has to end
 * before its log is read.
 */
#include "game_server_call.h"
#include "pay_center_call.h"
#include "support/sandbox_process.h"
#include "test_crypto.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace qm {
namespace {

std::string LogPath(const char* name) {
  // The process id keeps test runs that share a temporary directory from writing to the same file.
  return ::testing::TempDir() + "sandbox_" + name + "_" + std::to_string(getpid()) + ".log";
}

// Removes the file after reading, so a log can be read once. A file that cannot be opened gives an
// empty string, which is why the callers also look for a text that must be present.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

TEST(SandboxLogging, TheLogHoldsNoKeyAndNoCardData) {
  const std::string path = LogPath("secrets");
  const SandboxProcess::Keys keys = SandboxProcess::GenerateKeys();
  const char* cards[] = {"4242424242424242", "4000000000003220", "4000000000009995",
                         "4000000000000077", "4000000000000101", "4242424242424241"};
  std::string code;
  {
    // Lives in a block of its own, so the sandbox is stopped and destroyed before the log is
    // examined.
    SandboxProcess sandbox(keys, path);
    for (const char* card : cards) {
      const HttpReply reply = PayCenterCall(sandbox, "payments/credit_card")
                                  .Add("app_order_id", "10001_5")
                                  .Add("amount", "9.99")
                                  .Add("currency", "USD")
                                  .Add("card_number", card)
                                  .Add("cvc", "987")
                                  .Add("first_name", "Ada")
                                  .Add("last_name", "Lovelace")
                                  .Post();
      // Cards whose launch brings no helper script have no code to enter and are finished at this
      // point.
      if (reply.Data().is_object() && !reply.Data()["helpers"].empty()) {
        const std::string content = reply.Data()["helpers"][0]["content"];
        const std::string script = TestCrypto::Unbase64(
            TestCrypto::AesCbc(false, keys.appSecret, content.substr(0, 16), TestCrypto::Unbase64(content.substr(17))));
        // The code is in the last value the script fills in. The text searched for is 7 characters
        // long, so adding 7 lands on the first of the six digits.
        code = script.substr(script.rfind("value=\"") + 7, 6);
        httplib::Client client("127.0.0.1", sandbox.Port());
        const std::string page = reply.Data()["url"].get<std::string>().substr(sandbox.Root().size());
        // A wrong code goes first and the right one second, so that both outcomes have a chance to
        // be logged.
        client.Post(page + "/pay", httplib::Params{{"card_holder", "Ada Lovelace"}, {"otp", "000001"}});
        client.Post(page + "/pay", httplib::Params{{"card_holder", "Ada Lovelace"}, {"otp", code}});
      }
    }
    // From here on come a bad signature, an encrypted call, a refused call and an armed fault, to
    // reach further logging.
    PayCenterCall(sandbox, "pay/merchant").SignWith("wrong-wrong-wrong-wrong-wrong-00").Get();
    GameServerCall(sandbox, "charge/create/")
        .Add("name", "paypal")
        .Add("charge_id", "7")
        .Send(GameServerCall::Form::ENVELOPE);
    GameServerCall(sandbox, "charge/create/").Add("name", "paypal").SignWith("wrong").Send(GameServerCall::Form::FORM);
    sandbox.Fault("500");
    PayCenterCall(sandbox, "pay/merchant").Get();
    EXPECT_EQ(sandbox.Stop(), 0);
  }
  // Makes sure that a card really reached the code step. An empty code would be "found" in any log
  // and fail the search below misleadingly.
  ASSERT_EQ(code.size(), 6u);
  const std::string log = ReadAll(path);
  EXPECT_NE(log.find("credit_card launch"), std::string::npos) << "the log was not captured";
  for (const std::string& secret : {keys.appSecret, keys.authKey, keys.encryptKey, code}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
  for (const char* card : cards) {
    EXPECT_EQ(log.find(card), std::string::npos) << card;
    // The last eight digits are searched for too, so a number with just its first half masked
    // would be caught.
    EXPECT_EQ(log.find(std::string(card).substr(8)), std::string::npos) << "last digits of " << card;
  }
}

TEST(SandboxLogging, ABadCommandLineDoesNotEchoAValue) {
  const std::string path = LogPath("args");
  const std::string secret = "s3cr3t-s3cr3t-s3cr3t-s3cr3t-abcd";
  // The secret stands where an option name is expected, the spot where an error message would be
  // most likely to quote the argument.
  EXPECT_EQ(SandboxProcess::RunToExit({"--port", "0", "--app-key", "k", secret, "--auth-key", "a"}, path), 2);
  const std::string log = ReadAll(path);
  EXPECT_NE(log.find("usage:"), std::string::npos);
  EXPECT_EQ(log.find(secret), std::string::npos);
}

}  // namespace
}  // namespace qm

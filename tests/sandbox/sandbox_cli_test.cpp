/*
 * Checks the sandbox program as a process: which command lines it refuses, and how it ends. The
 * tests read exit codes through SandboxProcess and use a plain HTTP client to see whether the port
 * still answers.
 */
#include "support/sandbox_process.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

TEST(SandboxCli, BadArgumentsExitWithTwo) {
  // Long enough to be accepted, as the other cases rely on it; the case with "short" tests the
  // length itself.
  const std::string secret(32, 's');
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--port", "0", "--app-secret", secret, "--auth-key", "a"},                        // no app key
      {"--port", "0", "--app-key", "k", "--auth-key", "a"},                              // no secret
      {"--port", "0", "--app-key", "k", "--app-secret", secret},                         // no auth key
      {"--app-key", "k", "--app-secret", secret, "--auth-key", "a"},                     // no port
      {"--port", "70000", "--app-key", "k", "--app-secret", secret, "--auth-key", "a"},  // bad port
      {"--port", "x", "--app-key", "k", "--app-secret", secret, "--auth-key", "a"},
      {"--port", "0", "--app-key", "k", "--app-secret", "short", "--auth-key", "a"},
      {"--port", "0", "--app-key", "k", "--app-secret", secret, "--auth-key", "a", "--encrypt-key", "short"},
      {"--port", "0", "--app-key", "k", "--app-secret", secret, "--auth-key", "a", "--colour", "red"},
      {"--port", "0", "--app-key", "k", "--app-secret", secret, "--auth-key"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(SandboxProcess::RunToExit(args), 2);
  }
  EXPECT_EQ(SandboxProcess::RunToExit({"--help"}), 0);
}

TEST(SandboxCli, StopsOnSigtermAndWhenStdinCloses) {
  SandboxProcess byStdin;
  httplib::Client client("127.0.0.1", byStdin.Port());
  // The result is true for an HTTP answer of whatever status, so this shows that the server is
  // listening, not that the path exists.
  EXPECT_TRUE(client.Get("/pay/elsewhere"));
  EXPECT_EQ(byStdin.CloseStdinAndWait(), 0);
  // Once the process has exited nothing answers on the port, so the transport itself fails.
  EXPECT_FALSE(client.Get("/pay/elsewhere"));

  SandboxProcess bySignal;
  EXPECT_EQ(bySignal.Root(), "http://127.0.0.1:" + std::to_string(bySignal.Port()));
  EXPECT_EQ(bySignal.Stop(), 0);
  // Stopping a stopped sandbox must report the same exit code again.
  EXPECT_EQ(bySignal.Stop(), 0);
}

TEST(SandboxCli, StopEndsASlowAnswerEarly) {
  SandboxProcess sandbox;
  sandbox.Fault("slow", 600);
  httplib::Client client("127.0.0.1", sandbox.Port());
  client.set_read_timeout(1, 0);
  // The client gives up after 1 second of a 600-second delay, which leaves the answer still
  // pending when Stop is called.
  EXPECT_FALSE(client.Get("/api/v1/pay/merchant"));
  // Well inside the harness's kill grace: the sleeping answer does not hold the stop.
  EXPECT_EQ(sandbox.Stop(), 0);
}

}  // namespace
}  // namespace qm

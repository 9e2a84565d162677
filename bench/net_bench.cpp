// Building, signing and encoding the server requests of a purchase, and reading a reply.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/services/http_call.h"
#include "net/common/charge_hub_link.h"
#include "net/game/messages/charge_create_response.h"
#include "net/game/messages/charge_webview_commit_request.h"
#include "net/game/response_parser.h"
#include "net/paycenter/launch_credit_card_request.h"
#include "net/util/helper_funcs.h"
#include "net/util/server_time_tool.h"

namespace qm {
namespace {

// The configuration a deployment gives the clients (throwaway values).
struct BenchHub : ChargeHubLink {
  // Linked before any request is built, since the requests get their server address, keys and
  // build code through the linked hub. The constructor also changes process-wide state, so a
  // benchmark keeps one hub alive for the whole of its run.
  BenchHub() {
    Link(this);
    Log::SetEcho(false);
    ServerTimeTool::Set(1700000000);
    HelperFuncs::SetUserIdSource([] { return 23456; });
  }
  // Clears the user id source and turns log echo back on, whatever they were before the hub was
  // made. The server time set by the constructor is not put back here.
  ~BenchHub() override {
    HelperFuncs::SetUserIdSource({});
    Log::SetEcho(true);
  }
  std::string ServerRoot() const override { return "https://pay.example.com"; }
  std::string PayCenterAppKey() const override { return "app_bench0001"; }
  std::string PayCenterAppSecret() const override { return "0123456789abcdef0123456789abcdef"; }
  bool IsOpenMessageEncrypt() const override { return false; }
  std::string MessageEncryptKey() const override { return {}; }
  std::string AuthKey() const override { return "fedcba9876543210fedcba9876543210"; }
  std::string BuildCode() const override { return "100"; }
};

// One payment page commit as a form POST: parameters, timestamp, signature, URL-encoded body.
void BM_GameRequestBuild(benchmark::State& state) {
  // Made outside the loop, so linking and setting the time are not part of the measurement.
  BenchHub hub;
  for (auto _ : state) {
    // A new request each time round, so nothing added for one iteration is carried into the next,
    // and construction counts towards the time.
    ChargeWebviewCommitRequest request("gs_000123", "https://pay.example.com/pay/paid/gs_000123",
                                       "token=abc123&PayerID=XYZ", nullptr);
    HttpCall call;
    // The fields must be in the call before the body is encoded, because the encoder works from
    // the call alone.
    request.SetRequestFields(call);
    std::string body = call.UrlEncodedForm();
    // Keeps the compiler from dropping the encoding as work whose result nobody uses.
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_GameRequestBuild);

// One card launch with every parameter the card form sends, as a signed form POST.
void BM_PayCenterRequestBuild(benchmark::State& state) {
  BenchHub hub;
  for (auto _ : state) {
    LaunchCreditCardRequest request(nullptr);
    // The thirteen parameters go in within the timed loop, so adding them is measured along with
    // building and encoding.
    request.AddParam("app_order_id", "2026-12-22-1766440000000-123456-23456");
    // The only parameter given as a number; the others are string literals.
    request.AddParam("amount", 9.99);
    request.AddParam("callback_url", "http://");
    request.AddParam("currency", "USD");
    request.AddParam("country", "US");
    request.AddParam("card_number", "4242424242424242");
    request.AddParam("cvc", "123");
    request.AddParam("year", "2030");
    request.AddParam("month", "12");
    request.AddParam("first_name", "Ada");
    request.AddParam("last_name", "Lovelace");
    request.AddParam("email", "ada@example.com");
    request.AddParam("white_list", "");
    HttpCall call;
    request.SetRequestFields(call);
    std::string body = call.UrlEncodedForm();
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_PayCenterRequestBuild);

// One charge-create reply through its registered parser.
void BM_ReplyParse(benchmark::State& state) {
  // Must run before the lookup below, which finds the parser by its path.
  ResponseParser::RegisterDefaults();
  const std::string text =
      R"({"code":0,"time":1700000000,"message":"","error":"","data":{"step":"webview","charge_id":7,)"
      R"("order_id":"gs_000123","url":"https://pay.example.com/pay/page/gs_000123","monitor":)"
      R"({"sub_string":["/pay/paid/gs_000123","/pay/cancelled/gs_000123"]}}})";
  // Looked up once before the loop, so an iteration times the parsing and not the search. A null
  // result has to return early, as the loop dereferences the pointer.
  const ResponseParser::Parser* parser = ResponseParser::ToObjectEx("charge/create/");
  if (!parser) {
    state.SkipWithError("no parser for charge/create/");
    return;
  }
  for (auto _ : state) {
    // The reply is freed at the end of each iteration, so the time covers destroying it as well as
    // parsing it.
    std::unique_ptr<Response> reply = (*parser)("charge/create/", text);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_ReplyParse);

}  // namespace
}  // namespace qm

// Stays outside the namespaces, because it defines main, which must be global to be the program's
// entry point.
BENCHMARK_MAIN();

/*
 * Checks, without any network, how a request turns its parameters into signed form fields, a GET
 * query, a JSON body or an encrypted envelope. The three plain forms share one path: a timestamp
 * is settled, the parameters are sorted and joined, the key is appended and the result is hashed.
 * Sorting changes the request's own list, so a second build can send another order than the first
 * while the signature stays equal. The server clock is pinned, which is what allows exact hashes
 * to be written down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/common/json_helper.h"
#include "net/game/http_request.h"
#include "net/game/messages/charge_create_request.h"
#include "net/game/messages/charge_webview_commit_request.h"
#include "net/game/server_clock.h"
#include "net/game/test_hub.h"
#include "net/util/aes_utils.h"
#include "net/util/helper_funcs.h"
#include "net/util/utf8_text.h"
#include "support/http_call_fields.h"

namespace qm {
namespace {

// The expected hashes depend on this value, so changing it means computing them again.
constexpr double kNow = 1700000000;

using test::FieldNames;
using test::FieldValue;

// The short key shows up at the end of every signed text below, directly after the last value and
// without a separator.
struct RequestTest : ::testing::Test {
  RequestTest() { hub.authKey = "k3y"; }
  test::TestHub hub;
  test::ServerClock clock{kNow};
};

TEST_F(RequestTest, SignsTheSortedParametersWithTheKeyAndSendsFormFieldsInInsertionOrder) {
  ChargeCreateRequest request("", "paypal", 7, nullptr);
  EXPECT_EQ(request.api, "charge/create/");
  HttpCall call;
  request.SetRequestFields(call);
  // The two names are easy to mix up: signature holds the readable text that was signed,
  // signatured the lowercase hex hash of it. The field sent as "signature" carries the hash.
  EXPECT_EQ(request.signature, "charge_id=7&name=paypal&timestamp=1700000000k3y");
  EXPECT_EQ(request.signatured, "ac26c9fba20773282eeef748ae95c852ac572b71");
  EXPECT_EQ(FieldNames(call), (std::vector<std::string>{"name", "charge_id", "timestamp", "signature"}));
  EXPECT_EQ(FieldValue(call, "signature"), request.signatured);

  // A retry sends the list as the first signature left it: sorted.
  clock.Advance(30);
  HttpCall retry;
  request.SetRequestFields(retry);
  EXPECT_EQ(FieldNames(retry), (std::vector<std::string>{"charge_id", "name", "timestamp", "signature"}));
  // Thirty seconds later the timestamp is still the first one, because refreshing it is opt-in
  // through updateTimestamp. The hash therefore repeats as well.
  EXPECT_EQ(FieldValue(retry, "timestamp"), "1700000000");
  EXPECT_EQ(FieldValue(retry, "signature"), "ac26c9fba20773282eeef748ae95c852ac572b71");
}

TEST_F(RequestTest, ARequestWithoutParametersStillCarriesATimestamp) {
  HttpRequest request(nullptr);
  request.api = "charge/mall";
  HttpCall call;
  request.SetRequestFields(call);
  // The timestamp is added by signing itself, so even an empty list gives the hash something
  // besides the key.
  EXPECT_EQ(request.signature, "timestamp=1700000000k3y");
  EXPECT_EQ(request.signatured, "af617b724f21ccfdfc3a173f8ee47e809e056593");
}

TEST_F(RequestTest, AnUnsetKeySignsTheParametersAlone) {
  hub.authKey.clear();
  HttpRequest request(nullptr);
  request.GenGetParams();
  EXPECT_EQ(request.signature, "timestamp=1700000000");
  EXPECT_EQ(request.signatured, "6756ddc5bbcff9541d0a3d4c858b03b5a14b1b3f");
}

TEST_F(RequestTest, TimestampRule) {
  HttpRequest fixed(nullptr);
  // Pins the timestamp to the given number; building again 50 seconds later leaves it at 100.
  fixed.SetNotUpdateTimestamp(100);
  fixed.GenGetParams();
  clock.Advance(50);
  fixed.GenGetParams();
  EXPECT_EQ(fixed.Params.Find("timestamp")->Text(), "100");
  EXPECT_EQ(fixed.GetParamTimeStamp(), 100);

  HttpRequest fresh(nullptr);
  // With this set, each build takes the server time anew: 1700000050 first, then 1700000052 after
  // the clock moves on.
  fresh.updateTimestamp = true;
  fresh.GenGetParams();
  EXPECT_EQ(fresh.GetParamTimeStamp(), 1700000050);
  clock.Advance(2.5);  // 1700000052.5 rounds to even
  fresh.GenGetParams();
  EXPECT_EQ(fresh.GetParamTimeStamp(), 1700000052);
  // A refresh replaces the value in place and adds no second timestamp.
  EXPECT_EQ(fresh.Params.Size(), 1u);

  // Without a timestamp parameter the getter falls back to the current server time and leaves the
  // list empty.
  HttpRequest none(nullptr);
  EXPECT_EQ(none.GetParamTimeStamp(), 1700000052);
  EXPECT_EQ(none.Params.Size(), 0u);
}

TEST_F(RequestTest, GetQueryEscapesValuesButSignsOnlyPictureValuesEscaped) {
  struct Case {
    const char* key;
    const char* signedText;
    const char* sentParams;
  };
  // Both values go out as a%26b. For picture_url that escaped form is also what is signed, while
  // title is signed as the raw a&b, so the server has to check the two differently.
  for (const Case& c :
       {Case{"picture_url", "picture_url=a%26b&timestamp=1700000000k3y",
             "&file=bytes&picture_url=a%26b&timestamp=1700000000"},
        Case{"title", "timestamp=1700000000&title=a&bk3y", "&file=bytes&timestamp=1700000000&title=a%26b"}}) {
    HttpRequest request(nullptr);
    request.isGet = true;
    request.AddParam(c.key, "a&b");
    request.AddParam("file", "bytes");
    const std::string query = request.GenGetParams();
    EXPECT_EQ(request.signature, c.signedText) << c.key;
    // "file" is sent but never signed.
    EXPECT_EQ(query, "signature=" + request.signatured + c.sentParams) << c.key;
  }
}

TEST_F(RequestTest, GetQueryKeepsValuesIntactThatWouldOtherwiseChangeTheUrl) {
  HttpRequest request(nullptr);
  request.isGet = true;
  request.AddParam("end_url", "http://h/p?a=1&b=50% #x+y");
  const std::string query = request.GenGetParams();
  // Only characters that would break the query apart are escaped: & % space # and +. The colon,
  // slashes, question mark and equals sign pass through.
  EXPECT_NE(query.find("&end_url=http://h/p?a=1%26b=50%25%20%23x%2By"), std::string::npos) << query;
}

TEST_F(RequestTest, JsonBodyListsInsertionOrderFirstAndSortedOrderOnRetry) {
  HttpRequest request(nullptr);
  request.AddParam("name", "paypal");
  request.AddParam("charge_id", 7);
  const std::string first = request.GenPostJsonData();
  // Values are written as JSON strings, so the number 7 becomes "7".
  EXPECT_EQ(first,
            R"({"name":"paypal","charge_id":"7","timestamp":"1700000000","signature":")" + request.signatured + "\"}");
  clock.Advance(10);
  const std::string retry = request.GenPostJsonData();
  EXPECT_EQ(retry,
            R"({"charge_id":"7","name":"paypal","timestamp":"1700000000","signature":")" + request.signatured + "\"}");
  // The same hash as in the form test: parameters, key and time agree, so neither the body format
  // nor the order of the fields enters the signature.
  EXPECT_EQ(request.signatured, "ac26c9fba20773282eeef748ae95c852ac572b71");
}

TEST_F(RequestTest, EncryptedEnvelopeOpensBackToTheSignedBody) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  HttpRequest request(nullptr);
  request.AddParam("order_id", "gs_1");
  const std::string body = request.GenPostJsonData();

  const auto cipher = AESUtils::AESEncrypt(key, body);
  ASSERT_TRUE(cipher);
  HttpRequest::EncryptedEnvelope envelope;
  // The order is encrypt, then compress into text. Opening has to run backwards: unpack first,
  // then decrypt, as done below.
  envelope.encrypted = HelperFuncs::ZipCompress(*cipher);
  envelope.timestamp = request.GetParamTimeStamp();
  const std::string signature = request.GenEncryptSignature(envelope);
  // The call both stores the signature in the envelope and returns it. Its text covers only the
  // packed body and the timestamp, so those two must be filled in beforehand.
  EXPECT_EQ(envelope.signature, signature);
  EXPECT_EQ(request.encryptSignature, "encrypted=" + envelope.encrypted + "&timestamp=1700000000k3y");
  EXPECT_EQ(signature, [&] {
    std::string lower = HelperFuncs::Hash(request.encryptSignature);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  }());

  const std::string unpacked = HelperFuncs::ZipDecompress(envelope.encrypted);
  const auto plain = AESUtils::AESDecryptBytes(key, Utf8Text::AsBytes(unpacked));
  ASSERT_TRUE(plain);
  // The fill stays on a decrypted envelope; the body is what comes before it.
  const std::string opened(plain->begin(), plain->end());
  // Compares just the first body.size() bytes, because the decrypted text can be longer by its
  // fill.
  EXPECT_EQ(opened.substr(0, body.size()), body);

  // The same body under the same key gives the same text.
  EXPECT_EQ(HelperFuncs::ZipCompress(*AESUtils::AESEncrypt(key, body)), envelope.encrypted);
}

TEST_F(RequestTest, ParametersWithoutKeyOrValueAreNamedAsProblemsAndSkippedInBodies) {
  HttpRequest noValue(nullptr);
  noValue.api = "charge/webview/commit";
  noValue.AddParam("order_id", ParamValue());
  // Problem returns a text when something is wrong and nothing when the request is fine. Building
  // the fields regardless does not fail; it leaves the bad parameter out.
  EXPECT_EQ(noValue.Problem(), " error:Value=null");
  HttpCall call;
  noValue.SetRequestFields(call);
  EXPECT_EQ(FieldNames(call), (std::vector<std::string>{"timestamp", "signature"}));

  HttpRequest noKey(nullptr);
  noKey.AddParam("", "x");
  EXPECT_EQ(noKey.Problem(), " error:Key=null");

  HttpRequest badTimestamp(nullptr);
  // A timestamp given by hand has to be numeric: "soon" is a problem, "123" further down is not.
  badTimestamp.AddParam("timestamp", "soon");
  EXPECT_TRUE(badTimestamp.Problem());

  HttpRequest fine(nullptr);
  fine.AddParam("timestamp", "123");
  // Zero is a value, not a missing one.
  fine.AddParam("n", 0);
  EXPECT_FALSE(fine.Problem());
}

TEST_F(RequestTest, MessageRecordsFixTheirPathsParametersAndOptions) {
  ChargeCreateRequest withMethod("x", "paypal", 3, nullptr);
  EXPECT_EQ(withMethod.api, "charge/create/x");

  ChargeWebviewCommitRequest bare("gs_9", "", "", nullptr);
  HttpCall call;
  bare.SetRequestFields(call);
  // The two empty arguments are not sent as empty fields; they are left out, and so out of the
  // signature too.
  EXPECT_EQ(FieldNames(call), (std::vector<std::string>{"order_id", "timestamp", "signature"}));
  // This message replaces the default of a single send with five attempts without a pause,
  // reporting failures once.
  EXPECT_EQ(bare.repeat, 5);
  EXPECT_EQ(bare.repeatSpace, 0);
  EXPECT_EQ(bare.timeout, 150);
  EXPECT_TRUE(bare.CallOnceWhenError);

  ChargeWebviewCommitRequest full("gs_9", "http://end", "a=1", nullptr);
  HttpCall fullCall;
  full.SetRequestFields(fullCall);
  EXPECT_EQ(FieldNames(fullCall),
            (std::vector<std::string>{"order_id", "end_url", "url_params", "timestamp", "signature"}));
}

TEST_F(RequestTest, LoginParametersAndGzipFlag) {
  HttpRequest request(nullptr);
  request.UseGZipCompress();
  request.AddLoginParams("dev42");
  EXPECT_TRUE(request.zip);
  std::vector<std::string> keys;
  for (const auto& item : request.Params.Items()) keys.push_back(item.first);
  // No timestamp is listed, because nothing has been signed yet and signing is what adds it.
  EXPECT_EQ(keys, (std::vector<std::string>{"gz_compress", "timezone", "language", "distinct_id"}));
  // The zone and language depend on the machine running the test, so only their form is checked.
  const std::string zone = request.Params.Find("timezone")->Text();
  EXPECT_FALSE(zone.empty());
  EXPECT_EQ(zone.find(':'), std::string::npos);  // whole hours only
  EXPECT_FALSE(request.Params.Find("language")->Text().empty());
}

}  // namespace
}  // namespace qm

/*
 * Plays the browser's part on the sandbox's payment page. A launch reply supplies the page URL,
 * the end markers and, for some cards, an encrypted helper script. The tests press buttons on that
 * page, follow the redirect, and compare the URL they land on with the markers. They then query
 * the order to confirm that page and API agree on its state.
 */
#include "sandbox_fixture.h"
#include "test_crypto.h"

#include <gtest/gtest.h>

#include <regex>

namespace qm {
namespace {

// Adds the browser's steps to the shared requests: finding the page and pressing its buttons.
class SandboxPage : public SandboxFixture {
 protected:
  // The page path of a launch answer's url.
  std::string PagePath(const HttpReply& launch) {
    const std::string url = launch.Data()["url"];
    EXPECT_EQ(url.rfind(sandbox.Root(), 0), 0u) << url;
    return url.substr(sandbox.Root().size());
  }

  // Presses a page button as a browser would and follows the redirect; returns the URL it ends
  // at (empty when there was no redirect) and the final status.
  std::pair<std::string, int> Press(const std::string& pagePath, const char* button, const httplib::Params& form = {}) {
    httplib::Client client = Client();
    const httplib::Result pressed = client.Post(pagePath + "/" + button, form);
    EXPECT_TRUE(pressed);
    // Tests that expect a refusal come through here and get the status as it is, such as 409 or
    // 400; 0 stands for no answer.
    if (!pressed || pressed->status != 303) {
      return {"", pressed ? pressed->status : 0};
    }
    const std::string location = pressed->get_header_value("Location");
    // Followed by hand, so that the Location is at hand for building the final URL.
    const httplib::Result landed = client.Get(location);
    EXPECT_TRUE(landed);
    return {sandbox.Root() + location, landed ? landed->status : 0};
  }
};

// Plain substring search, true at the first marker that occurs. With no markers the loop does not
// run and the result is false.
bool HasAnyMarker(const std::string& url, const nlohmann::json& markers) {
  for (const auto& marker : markers) {
    if (url.find(marker.get<std::string>()) != std::string::npos) return true;
  }
  return false;
}

TEST_F(SandboxPage, PayEndsAtAnEndMarkerAndTheQueryThenReportsPaid) {
  const HttpReply launch = LaunchPaypal();
  const std::string orderNo = launch.Data()["order_no"];
  const nlohmann::json markers = launch.Data()["monitor"]["sub_string"];
  const std::string page = PagePath(launch);

  httplib::Client client = Client();
  const httplib::Result shown = client.Get(page);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->status, 200);
  EXPECT_NE(shown->body.find("id=\"pay\""), std::string::npos);
  EXPECT_NE(shown->body.find("id=\"cancel\""), std::string::npos);
  EXPECT_NE(shown->body.find("4.99 USD"), std::string::npos);
  EXPECT_FALSE(HasAnyMarker(sandbox.Root() + page, markers)) << "the page itself must not end the payment";

  const auto [endUrl, status] = Press(page, "pay");
  EXPECT_EQ(status, 200);
  EXPECT_TRUE(HasAnyMarker(endUrl, markers)) << endUrl;
  // The first marker stands for a completed payment; the cancel test expects the second.
  EXPECT_NE(endUrl.find(markers[0].get<std::string>()), std::string::npos);

  const HttpReply query = QueryOrder(orderNo);
  EXPECT_EQ(query.Data()["status"], 3);
  EXPECT_FALSE(query.Data()["pay_at"].get<std::string>().empty());

  // An ended order shows its state and can be neither paid nor cancelled again.
  const httplib::Result again = client.Get(page);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body.find("id=\"pay\""), std::string::npos);
  // Neither button works on a paid order, and the final query confirms that the refused presses
  // left it at 3.
  EXPECT_EQ(Press(page, "cancel").second, 409);
  EXPECT_EQ(Press(page, "pay").second, 409);
  EXPECT_EQ(OrderStatus(orderNo), 3);
}

TEST_F(SandboxPage, CancelEndsAtTheOtherMarkerAndTheOrderIsCancelled) {
  for (const char* card : {"", "4000000000000077"}) {  // PayPal, then a browser-step card
    SCOPED_TRACE(card);
    const HttpReply launch = *card ? LaunchCard(card) : LaunchPaypal();
    const std::string orderNo = launch.Data()["order_no"];
    const nlohmann::json markers = launch.Data()["monitor"]["sub_string"];
    const auto [endUrl, status] = Press(PagePath(launch), "cancel");
    EXPECT_EQ(status, 200);
    EXPECT_NE(endUrl.find(markers[1].get<std::string>()), std::string::npos) << endUrl;
    // A cancelled order ends at 9, distinct from 1 for open and 3 for paid.
    EXPECT_EQ(OrderStatus(orderNo), 9);
  }
}

TEST_F(SandboxPage, HelperScriptFillsTheCardFormWithTheRightCode) {
  const HttpReply launch = LaunchCard("4000000000003220");
  ASSERT_EQ(launch.Status(), 1) << launch.body;
  const std::string orderNo = launch.Data()["order_no"];
  const std::string page = PagePath(launch);
  const auto& helper = launch.Data()["helpers"][0];
  // The helper's own sub_string has to occur in the page URL, as that is how the script is matched
  // to its page.
  EXPECT_NE((sandbox.Root() + page).find(helper["sub_string"].get<std::string>()), std::string::npos);

  // content = IV text "#" Base64(AES-CBC under the app secret) of Base64 of the script.
  const std::string content = helper["content"];
  const size_t mark = content.find('#');
  // With the mark at 16 the IV is exactly one AES block, and the ciphertext starts at 17. A second
  // "#" would make the split ambiguous.
  ASSERT_EQ(mark, 16u);
  ASSERT_EQ(content.find('#', mark + 1), std::string::npos);
  const std::string script = TestCrypto::Unbase64(
      TestCrypto::AesCbc(false, sandbox.AppSecret(), content.substr(0, 16), TestCrypto::Unbase64(content.substr(17))));
  EXPECT_EQ(script.rfind("function all(){", 0), 0u) << script;

  // Captures field name and value: the script text f.elements["otp"].value="123456" yields "otp"
  // and "123456".
  const std::regex fill(R"re(f\.elements\["([a-z_]+)"\]\.value="([^"]*)")re");
  httplib::Params filled;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), fill); it != std::sregex_iterator(); ++it) {
    filled.emplace((*it)[1], (*it)[2]);
  }
  // Stops here if a field was missed, since the lookups below dereference find() without checking
  // it.
  ASSERT_EQ(filled.size(), 2u) << script;
  EXPECT_EQ(filled.find("card_holder")->second, "Ada Lovelace");
  EXPECT_TRUE(std::regex_match(filled.find("otp")->second, std::regex("[0-9]{6}")));

  // The page holds the form and fields the script fills.
  const httplib::Result shown = Client().Get(page);
  ASSERT_TRUE(shown);
  for (const char* name : {"id=\"sandbox-pay-form\"", "name=\"card_holder\"", "name=\"otp\""}) {
    EXPECT_NE(shown->body.find(name), std::string::npos) << name;
  }

  httplib::Params wrong = filled;
  // Picks a code that is sure to differ: "000000" normally, and "111111" if the real one happens
  // to be "000000".
  wrong.find("otp")->second = filled.find("otp")->second == "000000" ? "111111" : "000000";
  EXPECT_EQ(Press(page, "pay", wrong).second, 400);
  // No form at all is refused like a wrong code. Both leave the order open, so the right code can
  // still be entered afterwards.
  EXPECT_EQ(Press(page, "pay").second, 400);
  EXPECT_EQ(OrderStatus(orderNo), 1);

  const auto [endUrl, status] = Press(page, "pay", filled);
  EXPECT_EQ(status, 200);
  EXPECT_TRUE(HasAnyMarker(endUrl, launch.Data()["monitor"]["sub_string"])) << endUrl;
  EXPECT_EQ(OrderStatus(orderNo), 3);
}

TEST_F(SandboxPage, UnknownOrdersHaveNoPage) {
  httplib::Client client = Client();
  // An unknown order is tried on the payment page and on the paid page, followed by a path that
  // belongs to neither.
  for (const char* path : {"/pay/page/PC00000000", "/pay/paid/PC00000000", "/pay/elsewhere"}) {
    SCOPED_TRACE(path);
    const httplib::Result result = client.Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
  const httplib::Result pay = client.Post("/pay/page/PC00000000/pay", httplib::Params{});
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->status, 404);
}

TEST_F(SandboxPage, OutsideTextIsEscapedOnThePage) {
  const HttpReply launch = PayCenterCall(sandbox, "payments/paypal")
                               .Add("app_order_id", "x")
                               .Add("amount", "1")
                               .Add("currency", "<script>alert(1)</script>")
                               .Post();
  ASSERT_EQ(launch.Status(), 1) << launch.body;
  const httplib::Result shown = Client().Get(PagePath(launch));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->body.find("<script>alert"), std::string::npos);
  // The escaped form must be present as well; otherwise a page that simply dropped the currency
  // would pass.
  EXPECT_NE(shown->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

}  // namespace
}  // namespace qm

/*
 * Reads reply texts into typed records and checks the small decisions those records make about
 * themselves. Response::ToObject does not throw on bad text; it returns a record with code 100000
 * and a filled error, so callers look at the code before the data. Several tests write a record
 * back with ToJson and read it again to show that no field gets lost. Nothing here touches the
 * network, and the time-dependent rules run on a test clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "net/game/commodity.h"
#include "net/game/kyc_info.h"
#include "net/game/kyc_optional_info_data.h"
#include "net/game/messages/charge_channel_pay_c_response.h"
#include "net/game/messages/charge_create_credit_response.h"
#include "net/game/messages/charge_create_response.h"
#include "net/game/messages/charge_form_commit_response.h"
#include "net/game/messages/charge_mall_response.h"
#include "net/game/messages/craete_order_pay_c_request.h"
#include "net/game/messages/craete_order_pay_c_response.h"
#include "net/game/messages/query_order_pay_c_response.h"
#include "net/game/response.h"
#include "net/game/server_clock.h"

namespace qm {
namespace {

TEST(Records, EnvelopeReadsWhatItHasAndKeepsDefaultsForTheRest) {
  // Mixes the awkward inputs in one reply: a null message reads as an empty string, an unknown key
  // is passed over, and fields that are absent keep their defaults.
  const auto reply = Response::ToObject<ChargeCreateResponse>(
      R"({"code":0,"time":1700000000,"message":null,"unknown":[1,2],"tag":{"a":{"b":1}},)"
      R"("popup_notice":{"id":3,"title":"Maintenance"},"notification":[{"name":"n"}],)"
      R"("data":{"step":"webview","charge_id":7,"order_id":"gs_1","monitor":{"sub_string":["/pay/paid/gs_1"]}}})");
  EXPECT_EQ(reply.code, 0);
  EXPECT_EQ(reply.TimeSpan(), 1700000000);
  EXPECT_EQ(reply.message, "");
  EXPECT_EQ(reply.Error(), "");
  ASSERT_TRUE(reply.HasPopupNotice());
  EXPECT_EQ(reply.popup_notice->title, "Maintenance");
  EXPECT_EQ(reply.tag.at("a").at("b"), 1);
  EXPECT_EQ(reply.notification.at(0).name, "n");
  EXPECT_EQ(reply.data.order_id, "gs_1");
  EXPECT_EQ(reply.data.monitor.sub_string.at(0), "/pay/paid/gs_1");
  // Absent from the text, so the optional stays unset instead of becoming 0, which would look like
  // a real time.
  EXPECT_FALSE(reply.data.risk_charge_end_time);

  // An empty object is a valid reply with code 0, unlike the empty text and the array in the next
  // test.
  const auto bare = Response::ToObject<Response>("{}");
  EXPECT_EQ(bare.TimeSpan(), 0);
  EXPECT_FALSE(bare.HasPopupNotice());

  // The record's own text carries its data too.
  const auto again = Response::ToObject<ChargeCreateResponse>(reply.ToJson());
  EXPECT_EQ(again.data.order_id, "gs_1");
  EXPECT_EQ(again.popup_notice->id, 3);
  // The code is written even when it still has its default of 0.
  EXPECT_NE(ChargeFormCommitResponse().ToJson().find(R"("code":0)"), std::string::npos);
}

TEST(Records, TextsThatDoNotReadGiveTheSerializeCode) {
  // The numeric cases fail for different reasons: 5000000000 is above the 32-bit maximum of
  // 2147483647, 1.5e20 and -1e300 are beyond 64 bits, and 7.5 has a fraction. None of them is
  // clipped or rounded to fit.
  for (const char* text :
       {"", "not json", "[]", R"({"code":"zero"})", R"({"code":5000000000})", R"({"data":{"charge_id":1.5e20}})",
        R"({"data":{"charge_id":7.5}})", R"({"data":{"risk_charge_end_time":-1e300}})"}) {
    const auto reply = Response::ToObject<ChargeCreateResponse>(text);
    EXPECT_EQ(reply.code, 100000) << text;
    EXPECT_FALSE(reply.error.empty()) << text;
  }
  // A number written with a decimal point is accepted as long as it is whole.
  EXPECT_EQ(Response::ToObject<ChargeCreateResponse>(R"({"data":{"charge_id":7.0}})").data.charge_id, 7);
  EXPECT_TRUE(Response::IsActivityEndCode(1140));
  EXPECT_TRUE(Response::IsActivityEndCode(1145));
  // 1144 lies between the two accepted codes, so the check cannot be a plain range from 1140 to
  // 1145.
  EXPECT_FALSE(Response::IsActivityEndCode(1144));
}

TEST(Records, RiskHoldLastsUntilTheServerClockReachesItsEnd) {
  test::ServerClock clock(1000);
  // A hold needs both the risk_control step and an end time later than the server clock. At clock
  // 1000 an end of 1001 holds; one second later the two are equal and the hold is over.
  ChargeCreateResponse::Data data;
  data.step = "risk_control";
  EXPECT_TRUE(data.IsRiskStep());
  EXPECT_FALSE(data.IsInRisk());  // no end time
  data.risk_charge_end_time = 1001;
  EXPECT_TRUE(data.IsInRisk());
  clock.Advance(1);
  EXPECT_FALSE(data.IsInRisk());  // equal counts as over
  data.risk_charge_end_time = 2000;
  // The end time is still well ahead here, so it is the step alone that lifts the hold.
  data.step = "webview";
  EXPECT_FALSE(data.IsInRisk());

  CraeteOrderPayCResponse::Data order;
  order.step = "risk_control";
  order.risk_charge_end_time = 2000;
  EXPECT_TRUE(order.IsInRisk());
  // An order has one more way out: this flag cancels a hold that its step and end time would
  // otherwise keep.
  order.except_risk_control = true;
  EXPECT_FALSE(order.IsInRisk());
  order.step = "risk_user";
  EXPECT_TRUE(order.IsRiskUser());
}

TEST(Records, CommodityExtrasTruncateTowardZero) {
  Commodity pack;
  EXPECT_EQ(pack.PackId(), 0);
  EXPECT_EQ(pack.RewardCash(), 0);
  EXPECT_FALSE(pack.IsFirstBuy());
  // The extras are doubles under string keys. Ids and counts are cut toward zero, so 3.9 gives 3
  // and -3.9 gives -3, where rounding down would give -4. The cash reward keeps its fraction.
  pack.extra_items = {{"1", 2.5}, {"2", 30}, {"pack_id", 3.9}, {"card_number", -3.9}, {"start_time", 9}};
  EXPECT_EQ(pack.PackId(), 3);
  EXPECT_EQ(pack.CardNum(), -3);
  EXPECT_EQ(pack.RewardCash(), 2.5);
  EXPECT_EQ(pack.RewardDiamond(), 30);
  EXPECT_EQ(pack.StartTime(), 9);
  // Too large for a 32-bit integer, so it reads as 0, the same answer as for a missing entry.
  pack.extra_items["pack_id"] = 1e12;
  EXPECT_EQ(pack.PackId(), 0);
  // Unset and 0 both mean no; the flag has to be present and 1 to count.
  pack.first_buy = 0;
  EXPECT_FALSE(pack.IsFirstBuy());
  pack.first_buy = 1;
  EXPECT_TRUE(pack.IsFirstBuy());
  pack.extra_recommend = 1;
  EXPECT_TRUE(pack.UseChannelRecommend());

  const auto mall = Response::ToObject<ChargeMallResponse>(
      R"({"data":{"list":[{"id":5,"amount":4.99,"extra_items":{"pack_id":2},"first_buy":null}],"config":{"diamond":"d"}}})");
  ASSERT_EQ(mall.data.list.size(), 1u);
  EXPECT_EQ(mall.data.list[0].PackId(), 2);
  // A null leaves the optional unset, just as if the key were missing.
  EXPECT_FALSE(mall.data.list[0].first_buy);
  EXPECT_EQ(mall.data.config.diamond, "d");
}

TEST(Records, ChannelNamesAndErrorsOfCardCharges) {
  struct Case {
    const char* orderId;
    const char* channel;
  };
  // The channel is whatever precedes the last underscore, so "a_b_c" gives "a_b". An id without an
  // underscore, or with nothing before it, gives an empty name.
  for (const Case& c : {Case{"pp_123", "pp"}, Case{"_123", ""}, Case{"abc", ""}, Case{"a_b_c", "a_b"}}) {
    ChargeCreateCreditResponse::Data data;
    data.order_id = c.orderId;
    EXPECT_EQ(data.ChannelName(), c.channel) << c.orderId;
    // ChannelName also stores its result in _channel, so the getter changes the record.
    EXPECT_EQ(data._channel, c.channel) << c.orderId;
  }
  ChargeCreateCreditResponse::Data data;
  data._channel = "set";
  data.order_id = "pp_1";
  // A channel that is already set wins, and the order id is not looked at.
  EXPECT_EQ(data.ChannelName(), "set");
  EXPECT_EQ(data.ErrorEx(), "");
  EXPECT_FALSE(data.Failed());
  data.error_code = 400;
  data.error = "declined";
  // Code 400 hides the server's text behind a fixed "Fail"; 401 passes "declined" through.
  EXPECT_EQ(data.ErrorEx(), "Fail");
  data.error_code = 401;
  EXPECT_EQ(data.ErrorEx(), "declined");
  EXPECT_TRUE(data.Failed());
  data.step = "wait_form";
  // The step alone is not enough: there must also be at least one field to fill in.
  EXPECT_FALSE(data.WaitForm());
  data.fields.push_back({});
  EXPECT_TRUE(data.WaitForm());

  QueryOrderPayCResponse::Data query;
  query.error_msg = "e";
  // The error text is only a fallback and gives way as soon as tips_msg is filled.
  EXPECT_EQ(query.TipsMsg(), "e");
  query.tips_msg = "t";
  EXPECT_EQ(query.TipsMsg(), "t");
}

// The identity-check state an order's replies carry: every field read, and written back as read.
TEST(Records, OrderRepliesCarryTheirIdentityCheckState) {
  const auto order = Response::ToObject<CraeteOrderPayCResponse>(
      R"({"code":0,"data":{"app_order_id":"o1","kyc_info":{"kyc_level":"L2","status":1,"need_kyc":2,)"
      R"("token":"t","kyc_source":3,"is_artificial":true}}})");
  ASSERT_EQ(order.code, 0) << order.error;
  const KycInfo& kyc = order.data.kyc_info;
  EXPECT_EQ(kyc.kyc_level, "L2");
  EXPECT_EQ(kyc.status, 1);
  EXPECT_EQ(kyc.need_kyc, 2);
  EXPECT_EQ(kyc.token, "t");
  EXPECT_EQ(kyc.kyc_source, 3);
  EXPECT_TRUE(kyc.is_artificial);
  // Comparing texts covers the whole record at once: a field that was read but not written, or the
  // reverse, would make the two differ.
  EXPECT_EQ(Response::ToObject<CraeteOrderPayCResponse>(order.ToJson()).ToJson(), order.ToJson());

  // The eight numbers are all different, so two fields swapped by mistake would be caught in the
  // comparison below.
  const auto query = Response::ToObject<QueryOrderPayCResponse>(
      R"({"code":0,"data":{"order_no":"n1","kyc_info_optional":{"token":"t","kyc_level":"L1","status":1,)"
      R"("need_kyc":2,"reward_bonus":3,"kyc_type":4,"kyc_source":5,"is_artificial":true,)"
      R"("kyc_trigger_source":6,"real_certification":7,"need_certification":8}}})");
  ASSERT_EQ(query.code, 0) << query.error;
  const KYCOptionalInfoData& offer = query.data.kyc_info_optional;
  EXPECT_EQ(offer.token, "t");
  EXPECT_EQ(offer.kyc_level, "L1");
  EXPECT_EQ((std::vector<int32_t>{offer.status, offer.need_kyc, offer.reward_bonus, offer.kyc_type, offer.kyc_source,
                                  offer.kyc_trigger_source, offer.real_certification, offer.need_certification}),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(offer.is_artificial);
  EXPECT_EQ(Response::ToObject<QueryOrderPayCResponse>(query.ToJson()).ToJson(), query.ToJson());

  // A field of the wrong type is a reply that does not read.
  EXPECT_EQ(Response::ToObject<CraeteOrderPayCResponse>(R"({"data":{"kyc_info":{"status":"one"}}})").code, 100000);
  // A single bad value deep inside fails the whole reply; 1.5 is not cut to 1 here, in contrast to
  // the commodity extras.
  EXPECT_EQ(Response::ToObject<QueryOrderPayCResponse>(R"({"data":{"kyc_info_optional":{"reward_bonus":1.5}}})").code,
            100000);
}

TEST(Records, ChannelListKeepsTheServersOrder) {
  const auto reply = Response::ToObject<ChargeChannelPayCResponse>(
      R"({"data":{"white_list":["w"],"channel_list":{"zeta":["a"],"alpha":[],"mid":["b","c"]}}})");
  const auto channels = reply.data.ToChargeChannels();
  ASSERT_EQ(channels.size(), 3u);
  // The names are deliberately not alphabetical: a sorted map would put alpha first. A channel
  // with an empty list still keeps its place.
  EXPECT_EQ(channels[0].name, "zeta");
  EXPECT_EQ(channels[1].name, "alpha");
  EXPECT_EQ(channels[2].name, "mid");
  // The channel list has to be an object keyed by name, so an array makes the reply unreadable.
  EXPECT_EQ(Response::ToObject<ChargeChannelPayCResponse>(R"({"data":{"channel_list":[1]}})").code, 100000);
}

TEST(Records, ExtraParamsAreAddedOnce) {
  CraeteOrderPayCResponse::Data data;
  // The first call fills extra_params with seven entries and returns them as JSON. A second call
  // finds them present and returns an empty string, so the caller must keep the first result.
  const std::string json = data.GetExtraParamJson();
  EXPECT_NE(json.find(R"("app_vesion":)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("mobile_uid":0)"), std::string::npos) << json;
  EXPECT_EQ(data.extra_params->size(), 7u);
  EXPECT_EQ(data.GetExtraParamJson(), "");

  CraeteOrderPayCRequest request("paypal", 5, 1, nullptr);
  const std::string session = request.Params.Find("session_id")->Text();
  EXPECT_EQ(session.size(), 32u);
  // Each constructed request gets a session id of its own, even when all arguments are equal.
  // Building a new request instead of reusing one therefore changes the session.
  EXPECT_NE(CraeteOrderPayCRequest("paypal", 5, 1, nullptr).Params.Find("session_id")->Text(), session);
}

}  // namespace
}  // namespace qm

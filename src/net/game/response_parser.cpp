#include "net/game/response_parser.h"

#include "net/game/messages/charge_channel_pay_c_response.h"
#include "net/game/messages/charge_channel_response.h"
#include "net/game/messages/charge_create_credit_response.h"
#include "net/game/messages/charge_create_response.h"
#include "net/game/messages/charge_form_commit_response.h"
#include "net/game/messages/charge_mall_response.h"
#include "net/game/messages/charge_recommend_channel_response.h"
#include "net/game/messages/charge_webview_commit_response.h"
#include "net/game/messages/craete_order_pay_c_response.h"
#include "net/game/messages/query_order_pay_c_response.h"

namespace qm {

std::map<std::string, ResponseParser::Parser, std::less<>>& ResponseParser::responseParsers() {
  // Built on the first call, so registration does not depend on the order in which static objects
  // are initialised. The transparent std::less<> lets find take a string_view without building a
  // std::string.
  static std::map<std::string, Parser, std::less<>> parsers;
  return parsers;
}

void ResponseParser::RegisterDefaults() {
  Register<ChargeCreateResponse>("charge/create/");
  Register<ChargeWebviewCommitResponse>("charge/webview/commit");
  Register<ChargeChannelResponse>("charge/channel");
  Register<ChargeMallResponse>("charge/mall");
  Register<ChargeCreateCreditResponse>("charge/create/credit_card");
  Register<ChargeRecommendChannelResponse>("charge/recommend/channel");
  Register<ChargeFormCommitResponse>("charge/form/commit");
  Register<ChargeChannelPayCResponse>("payment/user/channel");
  Register<CraeteOrderPayCResponse>("payment/order");
  Register<QueryOrderPayCResponse>("payment/query");
}

const ResponseParser::Parser* ResponseParser::ToObjectEx(std::string_view api) {
  const auto& parsers = responseParsers();
  const auto it = parsers.find(api);
  // Points into the map: adding other entries leaves it valid, erasing this entry does not, and
  // registering the path again changes the parser behind it.
  return it == parsers.end() ? nullptr : &it->second;
}

}  // namespace qm

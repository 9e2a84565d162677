#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/callback_list.h"
#include "net/game/commodity.h"
#include "net/game/response.h"
#include "net/game/response_parser.h"

namespace qm {

class View;

// The callback kinds the payment code passes around. The multicast ones are callback lists
// (several subscribers, called in subscription order); the ones that return a reply record
// are single functions.
struct CallbackDef {
  // OnFailedOK of both request kinds.
  using OnCallBackParams0 = CallbackList<>;
  using OnCallBackParams1 = CallbackList<int32_t>;
  using OnCallBackParams1_F = CallbackList<float>;
  using OnCallBackParams2 = CallbackList<View*>;
  using OnCallBack1String = CallbackList<std::string_view>;
  // The charge events of the charge hub.
  using OnCallBackParams1_Commodity = CallbackList<const Commodity&>;
  using OnCallBackResp = std::function<std::unique_ptr<Response>(std::string_view)>;
  // The reply parsers of the game-server registry: (API name, reply text) -> record.
  using OnCallBackResp2 = ResponseParser::Parser;
  using OnCallBackParamResp = CallbackList<const Response&>;
};

}  // namespace qm

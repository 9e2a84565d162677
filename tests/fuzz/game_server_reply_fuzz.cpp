// A game-server reply as a server or a man in the middle may send it: the first byte picks the
// API (every registered parser) and the reply's form (status, packed or not), the rest is the
// body. It goes through the dispatcher's own reply handling: unpacking, the text check, the
// parser and the result codes; the record that reaches the caller is copied and printed.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "net/game/api_http_manager.h"
#include "net/game/http_request.h"
#include "net/game/response.h"
#include "net/game/response_parser.h"
#include "net/util/helper_funcs.h"

namespace {

class ReplyReader : public qm::ApiHttpManager {
 public:
  using ApiHttpManager::DoResponse;
};

ReplyReader& Reader() {
  static qm::Scene scene;
  static ReplyReader& reader = scene.Root().AddChild("Services").AddComponent<ReplyReader>();
  return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  ReplyReader& reader = Reader();
  qm::ResponseParser::RegisterDefaults();
  if (size == 0) return 0;
  const uint8_t form = data[0];
  const auto& parsers = qm::ResponseParser::responseParsers();
  auto api = parsers.begin();
  std::advance(api, (form & 0x1f) % parsers.size());

  qm::HttpReply reply;
  reply.outcome = qm::HttpOutcome::Finished;
  reply.status = (form & 0x80) ? 500 : 200;
  reply.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  // Packed replies are Base64 of zlib: pack the body so the parser is reached through it too.
  if (form & 0x40) reply.body = qm::HelperFuncs::ZipCompress(reply.body);

  qm::HttpRequest request([](const qm::Response& response) {
    const qm::Response copy = response;
    (void)copy.ToJson();
    (void)copy.Error();
    (void)copy.TimeSpan();
  });
  request.api = api->first;
  request.zip = (form & 0x20) != 0;
  request.needLog = 1;
  reader.DoResponse(request, reply);
  reader.uniqueAPIs.clear();
  qm::Log::Clear();
  return 0;
}

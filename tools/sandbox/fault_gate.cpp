/*
 * Wraps request handlers so that an armed fault can delay, replace or alter their answer. For each
 * request Serve takes at most one fault from the shared switch; with none it just runs the
 * handler. Where the handler does run, its side effects are real even if the answer is then
 * spoiled.
 */
#include "fault_gate.h"

#include "base64.h"
#include "sandbox_log.h"
#include "zlib_codec.h"

namespace qm::sandbox {

httplib::Server::Handler FaultGate::Wrap(httplib::Server::Handler inner) {
  // The returned handler keeps a pointer to this gate, so the gate must outlive the server that
  // calls it.
  return
      [this, inner = std::move(inner)](const httplib::Request& req, httplib::Response& res) { Serve(req, res, inner); };
}

void FaultGate::Serve(const httplib::Request& req, httplib::Response& res, const httplib::Server::Handler& inner) {
  // Passing false leaves risk faults in the switch for charge create to take.
  const std::optional<Fault> fault = faults_.Take(req.path, false);
  if (!fault) {
    inner(req, res);
    return;
  }
  SandboxLog::Info(std::string("fault ") + Fault::KindName(fault->kind) + " on " + req.path);
  switch (fault->kind) {
    case Fault::Kind::Slow:
      // Pause returns false when the sandbox is stopping; the request then ends here without
      // reaching the handler.
      if (!faults_.Pause(fault->seconds)) {
        res.status = 503;
        res.set_content("sandbox stopping", "text/plain");
        return;
      }
      inner(req, res);
      return;
    case Fault::Kind::Status500:
      res.status = 500;
      res.set_content("sandbox fault: internal server error", "text/plain");
      return;
    case Fault::Kind::Cut:
      // The headers promise a body that never comes: the connection closes mid-answer.
      res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    case Fault::Kind::NotJson:
      res.set_content("<html><body>sandbox fault: this answer is not JSON</body></html>", "text/html");
      return;
    case Fault::Kind::Zlib:
      inner(req, res);
      res.set_content(Base64::Encode(ZlibCodec::Deflate(res.body)), "text/plain");
      return;
    case Fault::Kind::Oversize:
      inner(req, res);
      Oversize(res, fault->bytes);
      return;
    case Fault::Kind::Risk:
      // Charge create takes risk faults itself; Take never hands one out here.
      break;
  }
  inner(req, res);
}

void FaultGate::Oversize(httplib::Response& res, size_t bytes) {
  if (res.body.size() >= bytes) {
    return;
  }
  // Measured against the old body, so the wrapping comes on top: {"a":1} has 7 bytes, and a target
  // of 10 gives 3 fill characters and a result of 23 bytes.
  const size_t fill = bytes - res.body.size();
  if (res.body.size() >= 2 && res.body.front() == '{' && res.body.back() == '}') {
    // An empty object has no member to follow the padding, so a comma would break the JSON.
    const bool empty = res.body == "{}";
    std::string body = "{\"padding\":\"" + std::string(fill, 'x') + (empty ? "\"" : "\",");
    // Starts at 1 because the new text already opened the object.
    body.append(res.body, 1, std::string::npos);
    res.body = std::move(body);
  } else {
    // Trailing blanks are legal after any JSON value.
    res.body.append(fill, ' ');
  }
}

}  // namespace qm::sandbox

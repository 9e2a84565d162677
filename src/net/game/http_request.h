#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/callback_list.h"
#include "engine/services/http_call.h"
#include "net/common/param_list.h"

namespace qm {

class Response;
class View;

// One call to the game server: the API, its ordered parameters, the transport options, the
// waiting overlay and the callback that gets the parsed reply. It makes every wire form: the
// signed query of a GET, signed form fields, a signed JSON body and the encrypted envelope.
// The message records extend it, fixing the API and parameters in their constructors.
class HttpRequest {
 public:
  using ResultCallback = std::function<void(const Response&)>;

  // The body that replaces a JSON body when message encryption is on.
  struct EncryptedEnvelope {
    std::string encrypted;
    int32_t timestamp = 0;
    std::string signature;
  };

  static constexpr std::string_view SignatureName = "signature";
  static constexpr int32_t defTimeOut = 15;
  static constexpr int32_t userLoginTimeOut = 30;
  // Put in front of the system-language name of the login parameters.
  static constexpr std::string_view crackCommon = "";

  explicit HttpRequest(ResultCallback onResult);
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  ResultCallback OnResult;
  std::string api;  // below the base URL, no leading "/"
  bool isGet = false;
  std::string postContentType;
  bool useRawData = false;         // POST the JSON body (or the envelope) instead of form fields
  float delayReq = 0;              // seconds before each send
  int32_t repeat = 1;              // sends still allowed
  float repeatSpace = 1.0f;        // seconds before a retry
  bool CallOnceWhenError = false;  // report a failure only from the last allowed attempt
  int32_t failType = 0;
  std::string failDesc = "fail";
  CallbackList<> OnFailedOK;
  int32_t needLog = 2;  // 1 or more: request and reply traces in the log
  ParamList Params;
  std::optional<std::string> fileData;  // a byte part named "file" (form POST only)
  // The last texts signed and their signatures. The signed texts end in the signing key:
  // never log them.
  std::string signature;
  std::string signatured;
  std::string encryptSignature;
  std::string encryptSignatured;
  bool needToken = true;
  int32_t timeout = defTimeOut;  // whole request, seconds
  bool isUnique = true;
  // While its API is in flight: true waits for its turn, false drops it.
  bool waitForTurn = false;
  bool doWithNoToken = true;  // false: neither sent nor retried
  std::string waitName;
  View* waitParent = nullptr;    // must outlive the request
  View* waitParentEx = nullptr;  // takes precedence over waitName; must outlive the request
  std::string waitDesc;
  bool updateTimestamp = false;  // a fresh "timestamp" on every attempt
  bool zip = false;              // the reply may come zlib-packed
  bool isEncrypt = false;
  int64_t UserId = 0;

  void AddParam(std::string key, ParamValue value) { Params.Add(std::move(key), std::move(value)); }
  void UseEncrypt();
  void UseGZipCompress();
  void AddLoginParams(std::string_view distinct_id);
  void AddFile(std::string bytes) { fileData = std::move(bytes); }

  void AutoTimestampParam();
  void SetNotUpdateTimestamp(int32_t timestamp);
  // The first "timestamp" parameter, or the current server time when there is none.
  [[nodiscard]] int32_t GetParamTimeStamp() const;

  // Sorts the parameters and signs them: sets `signature` and `signatured`.
  void GenSignature();
  // Signs the envelope (its `signature` is set) and returns the signature.
  std::string GenEncryptSignature(EncryptedEnvelope& envelope);
  // "signature=..." and every parameter: the query of a GET.
  std::string GenGetParams();
  // The signed JSON body, compact.
  std::string GenPostJsonData();
  // The signed form fields.
  void SetRequestFields(HttpCall& call);

  // Why this request cannot be sent (a parameter without a key or a value, a timestamp that is
  // not a whole number); nothing when it can.
  [[nodiscard]] std::optional<std::string> Problem() const;

  // SHA-1 of the UTF-8 bytes, 40 upper-case hex digits.
  static std::string Hash(std::string_view text);
  // The local time zone's whole hours from UTC ("5" for +05:30, "-3" for -03:30), cached.
  static const std::string& Timezone();
  static const std::string& crackTimezone() { return Timezone(); }
  // The bearer token; none in this system.
  static std::string Authorization() { return {}; }

  // Hand the request to the game-server dispatcher.
  static void Post(std::unique_ptr<HttpRequest> request);
  static void Get(std::unique_ptr<HttpRequest> request);

 protected:
  HttpRequest(ResultCallback onResult, std::string apiPath);

 private:
  static std::string SigningKey();
};

}  // namespace qm

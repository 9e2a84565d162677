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

class View;

// One call to the payment center: a random nonce, the application key and user id, a fresh
// timestamp on every attempt and an MD5 signature under the application secret. The reply
// reaches OnResult as text (a synthesized failure text when the HTTP status failed).
class PayCenterRequest {
 public:
  using ResultCallback = std::function<void(const std::string&)>;

  static constexpr std::string_view SignatureName = "signature";
  static constexpr std::string_view nonceChars = "abcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr int kNonceLength = 16;
  static constexpr int32_t defTimeOut = 30;

  // Adds "nonce", "app_key" and "app_user_id".
  explicit PayCenterRequest(ResultCallback onResult);
  virtual ~PayCenterRequest() = default;
  PayCenterRequest(const PayCenterRequest&) = delete;
  PayCenterRequest& operator=(const PayCenterRequest&) = delete;

  ResultCallback OnResult;
  // Called when the last allowed attempt could not reach the server (no reply text then).
  std::function<void()> OnUnreachable;
  std::string api;
  bool isGet = false;
  std::string postContentType;
  bool useRawData = false;  // POST a typed JSON body instead of form fields
  float delayRe = 0;        // seconds before each attempt
  int32_t repeat = 1;       // attempts still allowed
  float repeatSpace = 0;    // seconds before a retry
  int32_t failType = 0;
  std::string failDesc = "Fail";
  CallbackList<> OnFailedOK;
  ParamList Params;
  std::string signature;  // the last signature (the signed text holds the secret: never kept)
  bool needToken = true;
  int32_t timeout = defTimeOut;  // whole request, seconds
  bool isUnique = true;
  // While its API is in flight: true waits for its turn, false drops it.
  bool waitForTurn = false;
  View* waitParent = nullptr;    // must outlive the request
  View* waitParentEx = nullptr;  // must outlive the request
  std::string waitDesc;

  // The overlay name; setting it stores "PayC_" + name.
  [[nodiscard]] const std::string& waitName() const { return _waitName; }
  void SetWaitName(std::string_view name);

  void AddParam(std::string key, ParamValue value) { Params.Add(std::move(key), std::move(value)); }
  // 16 characters of nonceChars.
  static std::string CreateNoncestr();

  // A fresh "timestamp", replacing an existing one.
  void AutoTimestampParam();
  void GenSignature();
  std::string GenGetParams();
  void SetRequestFields(HttpCall& call);
  // The typed JSON body: numbers as numbers, flags as booleans, texts as strings.
  std::string GenPostJsonData();

  // Why this request cannot be sent; nothing when it can.
  [[nodiscard]] std::optional<std::string> Problem() const { return Params.Problem(); }

  // Hand the request to the payment-center dispatcher.
  static void Post(std::unique_ptr<PayCenterRequest> request);
  static void Get(std::unique_ptr<PayCenterRequest> request);

 protected:
  PayCenterRequest(ResultCallback onResult, std::string apiPath);

 private:
  std::string _waitName;
};

}  // namespace qm

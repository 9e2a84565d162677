#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/callback_list.h"
#include "engine/core/single_instance_base.h"
#include "engine/ui/component.h"
#include "net/common/charge_hub_link.h"
#include "net/game/commodity.h"

namespace qm {

class Settings;

// The charge hub: the payment configuration the server clients and payment screens read
// (deployment settings), the two charge events through which the payment screens tell the shop
// how a purchase ended, and this installation's user id.
class FunctionDefine : public SingleInstanceBase<FunctionDefine, Component>, public ChargeHubLink {
 public:
  using ChargeEvent = CallbackList<const Commodity&>;

  // The deployment settings read at creation.
  static constexpr const char* kServerRootKey = "server_root";
  static constexpr const char* kPayCenterAppKeyKey = "pay_center_app_key";
  static constexpr const char* kPayCenterAppSecretKey = "pay_center_app_secret";
  static constexpr const char* kMessageEncryptKey = "message_encrypt";
  static constexpr const char* kMessageEncryptKeyKey = "message_encrypt_key";
  static constexpr const char* kAuthKeyKey = "auth_key";
  static constexpr const char* kBuildCodeKey = "build_code";
  static constexpr const char* kIsPayCenterKey = "is_pay_center";
  static constexpr const char* kServerEmailKey = "support_email";

  static constexpr const char* kUserIdPreference = "Quillomar_UserId";
  static constexpr int32_t kMinUserId = 10000;
  static constexpr int32_t kMaxUserId = 50000;  // excluded

  // Runtime permissions of the phone build; a desktop grants them all.
  static constexpr std::array<std::string_view, 2> permissionStr = {"android.permission.READ_PHONE_STATE",
                                                                    "android.permission.ACCESS_NETWORK_STATE"};

  ~FunctionDefine() override;

  // Configuration (from the settings; never written by the game itself).
  std::string payCenterUrl;
  std::string payCenterAppKey;
  std::string payCenterAppSecret;
  bool isOpenMessageEncrypt = false;
  std::string messageEncryptKey;
  std::string authKey;
  std::string buildCode;
  bool isPayCenter = false;  // PayPal through the payment center instead of the game server
  std::string serverEmail;

  // Raised with the commodity when a charge is confirmed paid / fails.
  ChargeEvent chargeSuccessCallBackParams1;
  ChargeEvent chargeFailCallBackParams1;

  int32_t userId = 0;
  // The order whose grant the success event is raising now (for the receipt); empty otherwise.
  std::string grantingOrder;

  // Reads the configuration from `settings`; missing values are empty (switches off).
  void ApplySettings(const Settings& settings);

  // Whether there is a shop server to pay at (without one no payment screen opens).
  static bool HasShopServer() { return Instance && !Instance->payCenterUrl.empty(); }

  void OnChargeSucc(const Commodity& commodity);
  // Logs the commodity id and raises the failure event; the other arguments are not used.
  void OnChargeFailed(const Commodity& commodity, int32_t errorCode, std::string_view errorMsg, bool isCallBack);

  // ChargeHubLink
  [[nodiscard]] std::string ServerRoot() const override { return payCenterUrl; }
  [[nodiscard]] std::string PayCenterAppKey() const override { return payCenterAppKey; }
  [[nodiscard]] std::string PayCenterAppSecret() const override { return payCenterAppSecret; }
  [[nodiscard]] bool IsOpenMessageEncrypt() const override { return isOpenMessageEncrypt; }
  [[nodiscard]] std::string MessageEncryptKey() const override { return messageEncryptKey; }
  [[nodiscard]] std::string AuthKey() const override { return authKey; }
  [[nodiscard]] std::string BuildCode() const override { return buildCode; }

 protected:
  void _Awake() override;

 private:
  void ReadOrCreateUserId();
};

}  // namespace qm

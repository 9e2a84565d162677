/*
 * Sets up the charge hub and passes on how purchases ended. Waking copies the deployment settings,
 * links the hub for the server clients, seeds the server time and settles the user id, then offers
 * that id to the helper functions. Later the payment screens report a result, and the matching
 * event carries the commodity to its subscribers.
 */
#include "monetize/function_define.h"

#include <chrono>
#include <cstdint>

#include "engine/services/preference_store.h"
#include "engine/services/settings.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "net/util/random_center.h"
#include "net/util/server_time_tool.h"

namespace qm {

FunctionDefine::~FunctionDefine() {
  // Only the current instance withdraws the source, so destroying another copy does not cut it
  // off.
  if (Instance == this) HelperFuncs::SetUserIdSource({});
}

void FunctionDefine::_Awake() {
  if (const Settings* settings = Settings::Main()) ApplySettings(*settings);
  // Linked after the settings are applied, so readers coming through the link find them filled in.
  ChargeHubLink::Link(this);
  // permissionStr: a desktop has no runtime permissions to ask for; they count as granted.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  ServerTimeTool::Set(static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
  ReadOrCreateUserId();
  // Looks Instance up at each call instead of capturing this, and so answers 0 when there is no
  // hub.
  HelperFuncs::SetUserIdSource([] { return Instance ? Instance->userId : 0; });
}

void FunctionDefine::ApplySettings(const Settings& settings) {
  payCenterUrl = settings.GetString(kServerRootKey);
  payCenterAppKey = settings.GetString(kPayCenterAppKeyKey);
  payCenterAppSecret = settings.GetString(kPayCenterAppSecretKey);
  isOpenMessageEncrypt = settings.GetBool(kMessageEncryptKey);
  messageEncryptKey = settings.GetString(kMessageEncryptKeyKey);
  authKey = settings.GetString(kAuthKeyKey);
  buildCode = settings.GetString(kBuildCodeKey);
  isPayCenter = settings.GetBool(kIsPayCenterKey);
  serverEmail = settings.GetString(kServerEmailKey);
}

void FunctionDefine::ReadOrCreateUserId() {
  PreferenceStore* store = PreferenceStore::Main();
  const int64_t stored = store ? store->GetInt(kUserIdPreference, 0) : 0;
  // Zero means nothing is stored. A value such as 3000000000 would not survive the cast to 32
  // bits, so it is replaced by a new id from 10000 to 49999, which overwrites it in the store.
  if (stored != 0 && stored >= INT32_MIN && stored <= INT32_MAX) {
    userId = static_cast<int32_t>(stored);
    return;
  }
  if (stored != 0) DebugLog::LogWarning("the stored user id is not a 32-bit number; a new one is made");
  userId = RandomCenter::Instance().GetIntRange(kMinUserId, kMaxUserId);
  if (!store) {
    DebugLog::LogWarning("no preference store: the user id lasts for this run only");
    return;
  }
  store->SetInt(kUserIdPreference, userId);
}

void FunctionDefine::OnChargeSucc(const Commodity& commodity) {
  if (!chargeSuccessCallBackParams1.Empty()) chargeSuccessCallBackParams1.Invoke(commodity);
}

void FunctionDefine::OnChargeFailed(const Commodity& commodity, int32_t /*errorCode*/, std::string_view /*errorMsg*/,
                                    bool /*isCallBack*/) {
  DebugLog::Log("OnChargeFailed commondity id = " + std::to_string(commodity.id));
  if (!chargeFailCallBackParams1.Empty()) chargeFailCallBackParams1.Invoke(commodity);
}

}  // namespace qm

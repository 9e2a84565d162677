/*
 * Starts the charge hub in small scenes and checks what it takes from the preferences and
 * settings, what it passes on, and what it keeps out of the log. Settings have to be filled before
 * the hub component is added, because it copies them into its fields at start. The user id lives
 * in the preference store, so a second scene over the same folder stands for a later start. The
 * last test puts the hub under the real request code and lets a sandbox server judge the signature
 * and encryption.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/services/preference_store.h"
#include "engine/services/settings.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "net/game/messages/charge_create_request.h"
#include "net/game/messages/charge_create_response.h"
#include "net/game/net_world.h"
#include "net/util/helper_funcs.h"
#include "net/util/server_time_tool.h"
#include "support/sandbox_process.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// A scene holding only the charge hub, over a preference store in a folder of its own.
struct HubWorld {
  // The store is opened first, so the hub finds it when Start adds the component.
  explicit HubWorld(const TempFolder& folder) : store(folder.path().string()) {}
  FunctionDefine& Start() { return scene.Root().AddChild("FunctionDefine").AddComponent<FunctionDefine>(); }

  PreferenceStore store;
  Scheduler scheduler;
  Scene scene;
};

TEST(FunctionDefine, MakesTheUserIdOnceAndReadsItBackLater) {
  TempFolder folder;
  int32_t first = 0;
  {
    // The inner scope ends the first world, which closes its store before another one opens on the
    // same folder.
    HubWorld world(folder);
    EXPECT_FALSE(world.store.HasKey(FunctionDefine::kUserIdPreference));
    FunctionDefine& hub = world.Start();
    first = hub.userId;
    // A new id lies from 10000 up to and including 49999.
    EXPECT_GE(first, 10000);
    EXPECT_LT(first, 50000);
    EXPECT_EQ(world.store.GetInt(FunctionDefine::kUserIdPreference), first);
    EXPECT_EQ(HelperFuncs::GetUserId(), first);
  }
  // With the hub gone the helper answers 0; it reads the id from the living hub.
  EXPECT_EQ(HelperFuncs::GetUserId(), 0);
  HubWorld later(folder);
  EXPECT_EQ(later.Start().userId, first);
}

TEST(FunctionDefine, AStoredZeroCountsAsNoId) {
  TempFolder folder;
  HubWorld world(folder);
  // The key exists here but holds 0, so a check for the key alone would keep a useless id.
  world.store.SetInt(FunctionDefine::kUserIdPreference, 0);
  const int32_t id = world.Start().userId;
  EXPECT_GE(id, 10000);
  EXPECT_EQ(world.store.GetInt(FunctionDefine::kUserIdPreference), id);
}

TEST(FunctionDefine, ReadsItsConfigurationFromTheSettingsAndLinksItself) {
  TempFolder folder;
  Settings settings;
  settings.Set(FunctionDefine::kServerRootKey, "http://127.0.0.1:1");
  settings.Set(FunctionDefine::kAuthKeyKey, "auth-secret-value");
  settings.Set(FunctionDefine::kPayCenterAppSecretKey, "app-secret-value");
  settings.Set(FunctionDefine::kIsPayCenterKey, true);
  settings.Set(FunctionDefine::kServerEmailKey, "help@example.com");
  HubWorld world(folder);
  // Taken before the start as a lower bound for the server time span, which is compared with a
  // second of slack.
  const double before = static_cast<double>(std::time(nullptr));
  FunctionDefine& hub = world.Start();
  EXPECT_EQ(hub.payCenterUrl, "http://127.0.0.1:1");
  EXPECT_EQ(hub.authKey, "auth-secret-value");
  EXPECT_EQ(hub.payCenterAppSecret, "app-secret-value");
  EXPECT_TRUE(hub.isPayCenter);
  // Keys that were not set leave their fields at false or empty.
  EXPECT_FALSE(hub.isOpenMessageEncrypt);
  EXPECT_EQ(hub.payCenterAppKey, "");
  EXPECT_EQ(hub.serverEmail, "help@example.com");
  EXPECT_EQ(ChargeHubLink::Linked(), &hub);
  EXPECT_GE(ServerTimeTool::ServerTimeSpanSeconds(), before - 1);
  // Both secrets were given to the hub above, and no line it logs at start may contain them.
  for (const std::string& line : Log::Recent()) {
    EXPECT_EQ(line.find("auth-secret-value"), std::string::npos) << line;
    EXPECT_EQ(line.find("app-secret-value"), std::string::npos) << line;
  }

  // A later copy leaves the first in charge.
  world.scene.Root().AddChild("Second").AddComponent<FunctionDefine>();
  EXPECT_EQ(FunctionDefine::Instance, &hub);
  EXPECT_EQ(ChargeHubLink::Linked(), &hub);
}

TEST(FunctionDefine, ChargeEventsReachTheirSubscribersWithTheSameCommodity) {
  TempFolder folder;
  HubWorld world(folder);
  FunctionDefine& hub = world.Start();
  Commodity pack;
  pack.id = 42;
  pack.amount = 4.99;

  Log::Clear();
  hub.OnChargeFailed(pack, 500, "card declined", true);  // nobody listens: the log line only
  // The lists hold addresses, so comparing with &pack proves that the subscribers get the very
  // same object and not a copy.
  std::vector<const Commodity*> failed;
  std::vector<const Commodity*> paid;
  hub.chargeFailCallBackParams1.Add(&failed, [&](const Commodity& c) { failed.push_back(&c); });
  hub.chargeSuccessCallBackParams1.Add(&paid, [&](const Commodity& c) { paid.push_back(&c); });
  hub.OnChargeFailed(pack, 7, "secret message", false);
  hub.OnChargeSucc(pack);
  EXPECT_EQ(failed, std::vector<const Commodity*>{&pack});
  EXPECT_EQ(paid, std::vector<const Commodity*>{&pack});
  // Two failures were reported, one without a listener and one with, and each logs the commodity's
  // id. The message text stays out of the log for both values of the last argument.
  EXPECT_EQ(test::NetWorld::LogLinesWith("OnChargeFailed commondity id = 42"), 2);
  EXPECT_EQ(test::NetWorld::LogLinesWith("secret message"), 0);
  EXPECT_EQ(test::NetWorld::LogLinesWith("card declined"), 0);
}

TEST(FunctionDefine, IsTheConfigurationTheGameServerClientSignsWith) {
  SandboxProcess sandbox;
  TempFolder folder;
  Settings settings;
  // The root and both keys come from the running sandbox, so a code of 0 means that it accepted
  // what the hub's values signed and encrypted.
  settings.Set(FunctionDefine::kServerRootKey, sandbox.Root());
  settings.Set(FunctionDefine::kAuthKeyKey, sandbox.AuthKey());
  settings.Set(FunctionDefine::kMessageEncryptKey, true);
  settings.Set(FunctionDefine::kMessageEncryptKeyKey, sandbox.EncryptKey());
  PreferenceStore store(folder.path().string());
  test::NetWorld world;
  world.scene().Root().AddChild("FunctionDefine").AddComponent<FunctionDefine>();

  std::vector<int32_t> codes;
  std::string orderId;
  auto request = std::make_unique<ChargeCreateRequest>("", "paypal", 3, [&](const Response& r) {
    codes.push_back(r.code);
    if (const auto* created = r.As<ChargeCreateResponse>()) orderId = created->data.order_id;
  });
  request->UseEncrypt();
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int32_t>{0});
  // rfind with position 0 only tries the start of the string, so a result of 0 means that the
  // order id begins with gs_.
  EXPECT_EQ(orderId.rfind("gs_", 0), 0u);
}

}  // namespace
}  // namespace qm

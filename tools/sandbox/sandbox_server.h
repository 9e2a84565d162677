#pragma once

#include "control_api.h"
#include "fault_gate.h"
#include "fault_switch.h"
#include "game_server_api.h"
#include "nonce_registry.h"
#include "order_book.h"
#include "pay_center_api.h"
#include "provider_pages.h"
#include "sandbox_options.h"
#include "site_links.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace qm::sandbox {

// Both APIs, the provider pages and the fault switch on one loopback port.
class SandboxServer {
 public:
  // Binds 127.0.0.1 on the options' port (0: a free one); nothing, with the reason, on failure.
  [[nodiscard]] static std::unique_ptr<SandboxServer> Open(const SandboxOptions& options, std::string& error);
  ~SandboxServer();
  SandboxServer(const SandboxServer&) = delete;
  SandboxServer& operator=(const SandboxServer&) = delete;

  int Port() const { return port_; }
  // Serves on the server's own threads until Stop; returns once connections are accepted.
  void Start();
  // Ends slow answers early, closes the port and waits for the threads.
  void Stop();

 private:
  SandboxServer(const SandboxOptions& options, std::unique_ptr<httplib::Server> http, int port);
  void Route();

  SandboxOptions options_;
  std::unique_ptr<httplib::Server> http_;
  int port_;
  SiteLinks links_;
  OrderBook orders_;
  NonceRegistry nonces_;
  FaultSwitch faults_;
  FaultGate gate_;
  PayCenterApi payCenter_;
  GameServerApi gameServer_;
  ProviderPages pages_;
  ControlApi control_;
  std::thread listener_;
  std::atomic<bool> listenerDone_{false};
};

}  // namespace qm::sandbox

#include "sandbox_server.h"

#include "sandbox_log.h"

#include <chrono>

namespace qm::sandbox {

namespace {

constexpr const char* kHost = "127.0.0.1";

}  // namespace

std::unique_ptr<SandboxServer> SandboxServer::Open(const SandboxOptions& options, std::string& error) {
  auto http = std::make_unique<httplib::Server>();
  int port = options.port;
  if (port == 0) {
    port = http->bind_to_any_port(kHost);
  } else if (!http->bind_to_port(kHost, port)) {
    port = -1;
  }
  if (port <= 0) {
    error = "cannot listen on " + std::string(kHost) + ":" + std::to_string(options.port);
    return nullptr;
  }
  return std::unique_ptr<SandboxServer>(new SandboxServer(options, std::move(http), port));
}

SandboxServer::SandboxServer(const SandboxOptions& options, std::unique_ptr<httplib::Server> http, int port)
    : options_(options),
      http_(std::move(http)),
      port_(port),
      links_(port),
      gate_(faults_),
      payCenter_(options_, links_, orders_, nonces_),
      gameServer_(options_, links_, orders_, faults_),
      pages_(orders_),
      control_(faults_) {
  Route();
}

SandboxServer::~SandboxServer() { Stop(); }

void SandboxServer::Route() {
  using httplib::Request;
  using httplib::Response;
  httplib::Server& http = *http_;
  // Every API and page route goes through the fault gate.
  auto to = [this](auto& target, auto handler) {
    return gate_.Wrap([&target, handler](const Request& req, Response& res) { (target.*handler)(req, res); });
  };

  // Payment center: launches are POSTs; the query and the merchant lookup come either way.
  http.Post("/api/v1/payments/paypal", to(payCenter_, &PayCenterApi::LaunchPaypal));
  http.Post("/api/v1/payments/credit_card", to(payCenter_, &PayCenterApi::LaunchCreditCard));
  http.Get("/api/v1/client/orders/query", to(payCenter_, &PayCenterApi::QueryOrder));
  http.Post("/api/v1/client/orders/query", to(payCenter_, &PayCenterApi::QueryOrder));
  http.Get("/api/v1/pay/merchant", to(payCenter_, &PayCenterApi::Merchant));
  http.Post("/api/v1/pay/merchant", to(payCenter_, &PayCenterApi::Merchant));
  http.Get("/api/v1/.*", to(payCenter_, &PayCenterApi::Unknown));
  http.Post("/api/v1/.*", to(payCenter_, &PayCenterApi::Unknown));

  // Game server: every request form (signed query, form, JSON, envelope) on both paths.
  http.Get("/api/charge/create/([^/]*)", to(gameServer_, &GameServerApi::ChargeCreate));
  http.Post("/api/charge/create/([^/]*)", to(gameServer_, &GameServerApi::ChargeCreate));
  http.Get("/api/charge/webview/commit", to(gameServer_, &GameServerApi::WebviewCommit));
  http.Post("/api/charge/webview/commit", to(gameServer_, &GameServerApi::WebviewCommit));
  http.Get("/api/.*", to(gameServer_, &GameServerApi::Unknown));
  http.Post("/api/.*", to(gameServer_, &GameServerApi::Unknown));

  // Provider pages.
  http.Get("/pay/page/([0-9A-Za-z_]+)", to(pages_, &ProviderPages::Show));
  http.Post("/pay/page/([0-9A-Za-z_]+)/pay", to(pages_, &ProviderPages::Pay));
  http.Post("/pay/page/([0-9A-Za-z_]+)/cancel", to(pages_, &ProviderPages::Cancel));
  http.Get("/pay/paid/([0-9A-Za-z_]+)", to(pages_, &ProviderPages::Paid));
  http.Get("/pay/cancelled/([0-9A-Za-z_]+)", to(pages_, &ProviderPages::Cancelled));
  http.Get("/pay/.*", to(pages_, &ProviderPages::Unknown));
  http.Post("/pay/.*", to(pages_, &ProviderPages::Unknown));

  // The fault switch is never faulted itself.
  http.Post("/sandbox/fault", [this](const Request& req, Response& res) { control_.ArmFault(req, res); });
  http.Delete("/sandbox/fault", [this](const Request& req, Response& res) { control_.ClearFaults(req, res); });

  // Method, path and status only: queries and bodies carry nonces, signatures and card data.
  http.set_logger([](const Request& req, const Response& res) {
    SandboxLog::Info(req.method + " " + req.path + " -> " + std::to_string(res.status));
  });
}

void SandboxServer::Start() {
  listener_ = std::thread([this] {
    http_->listen_after_bind();
    listenerDone_ = true;
  });
  // stop() is a no-op until the accept loop runs, so a stop right after the start would be lost.
  while (!http_->is_running() && !listenerDone_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SandboxServer::Stop() {
  faults_.Stop();
  http_->stop();
  if (listener_.joinable()) {
    listener_.join();
  }
}

}  // namespace qm::sandbox

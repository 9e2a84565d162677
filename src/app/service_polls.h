#pragma once

namespace qm {

class Engine;

// The services the frame loop polls in its service phase: the HTTP client's completions, the
// embedded web views' events and the preferences waiting to be written again.
class ServicePolls {
 public:
  explicit ServicePolls(Engine& engine);
  ~ServicePolls();
  ServicePolls(const ServicePolls&) = delete;
  ServicePolls& operator=(const ServicePolls&) = delete;

 private:
  static void Poll();

  Engine& engine_;
};

}  // namespace qm

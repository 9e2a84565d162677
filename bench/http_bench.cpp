// The HTTP client's share of one frame while calls wait on a slow server.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/http_client.h"

namespace qm {
namespace {

// Ten calls in flight to a server that holds every request; one Poll() per iteration. The
// counter median_us is the median time of one Poll().
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
  constexpr int kInFlight = 10;
  std::mutex mutex;
  std::condition_variable releasedChanged;
  bool released = false;
  std::atomic<int> arrived{0};

  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kInFlight + 2); };
  server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    ++arrived;
    std::unique_lock lock(mutex);
    releasedChanged.wait_for(lock, std::chrono::seconds(120), [&] { return released; });
    res.set_content("late", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    state.SkipWithError("no free loopback port");
    return;
  }
  std::thread serving([&server] { server.listen_after_bind(); });

  {
    HttpClient client;
    int completions = 0;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/slow";
    // Measure the waiting state only: every call connected and sitting in the server. One at a
    // time, since the server's short accept queue drops a burst of connections.
    for (int i = 0; i < kInFlight; ++i) {
      HttpCall call;
      call.url = url;
      client.Send(std::move(call), [&completions](const HttpReply&) { ++completions; });
      for (int frame = 0; frame < 5000 && arrived <= i; ++frame) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    if (arrived < kInFlight) {
      state.SkipWithError("the calls did not reach the server");
    } else {
      std::vector<double> micros;
      for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client.Poll();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      }
      std::sort(micros.begin(), micros.end());
      state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
      state.counters["in_flight"] = static_cast<double>(client.InFlight());
      if (completions != 0) state.SkipWithError("a call completed while the server held it");
    }
  }

  {
    std::lock_guard lock(mutex);
    released = true;
  }
  releasedChanged.notify_all();
  server.stop();
  serving.join();
}
BENCHMARK(BM_FrameWithRequestsInFlight);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();

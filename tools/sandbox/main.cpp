// quillomar-sandbox: the game server, payment center and provider pages on loopback.
#include "sandbox_log.h"
#include "sandbox_options.h"
#include "sandbox_server.h"
#include "shutdown_watch.h"

#include <csignal>
#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
  using namespace qm::sandbox;
  SandboxOptions options;
  std::string error;
  if (!SandboxOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "quillomar-sandbox: " << error << "\n" << SandboxOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << SandboxOptions::Usage();
    return 0;
  }
  // A client hanging up mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  ShutdownWatch watch;
  std::unique_ptr<SandboxServer> server = SandboxServer::Open(options, error);
  if (!server) {
    std::cerr << "quillomar-sandbox: " << error << "\n";
    return 1;
  }
  server->Start();
  std::cout << "listening on 127.0.0.1:" << server->Port() << std::endl;
  const std::string reason = watch.Wait();
  SandboxLog::Info("stopping: " + reason);
  server->Stop();
  return 0;
}

#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The built quillomar-sandbox running for one test: started with posix_spawn on a free
// loopback port, stopped with SIGTERM in the destructor. Failures to start or to arm a fault
// throw std::runtime_error, which GoogleTest reports as the test's failure.
class SandboxProcess {
 public:
  struct Keys {
    std::string appKey;      // payment-center application key
    std::string appSecret;   // payment-center signing secret (16, 24 or 32 bytes)
    std::string authKey;     // game-server signature key
    std::string encryptKey;  // game-server message key (16, 24 or 32 bytes); empty: none
  };

  // One armed fault; see tools/sandbox/README.md. Negative numbers and an empty path leave the
  // sandbox's defaults.
  struct FaultSpec {
    std::string fault{};  // "slow", "500", "cut", "notjson", "zlib", "oversize" or "risk"
    double seconds = -1;
    long long bytes = -1;
    std::string path{};
    int count = 1;
  };

  // Fresh random keys, all four set.
  static Keys GenerateKeys();
  // QM_BINARY_DIR + "/tools/sandbox/quillomar-sandbox".
  static std::string BinaryPath();
  // Runs the sandbox with these arguments and stdin closed at once, and waits for it:
  // the exit code, or 128 + the signal that ended it. stderrPath as in the constructor.
  static int RunToExit(const std::vector<std::string>& args, const std::string& stderrPath = {});

  SandboxProcess();
  // stderrPath: a file for the sandbox's log (created or truncated); empty: the test's stderr.
  explicit SandboxProcess(Keys keys, const std::string& stderrPath = {});
  ~SandboxProcess();
  SandboxProcess(const SandboxProcess&) = delete;
  SandboxProcess& operator=(const SandboxProcess&) = delete;

  int Port() const { return port_; }
  const std::string& Root() const { return root_; }  // "http://127.0.0.1:PORT"
  const Keys& GetKeys() const { return keys_; }
  const std::string& AppKey() const { return keys_.appKey; }
  const std::string& AppSecret() const { return keys_.appSecret; }
  const std::string& AuthKey() const { return keys_.authKey; }
  const std::string& EncryptKey() const { return keys_.encryptKey; }
  pid_t Pid() const { return pid_; }

  // Arms a fault for the next matching request(s).
  void Fault(const FaultSpec& spec);
  void Fault(std::string_view fault, double seconds = -1);
  // Disarms every armed fault.
  void ClearFaults();

  // SIGTERM and wait; the exit code as RunToExit gives it. Later calls return the same.
  int Stop();
  // Closes the sandbox's stdin and waits for it to end on its own.
  int CloseStdinAndWait();

 private:
  int Wait();

  Keys keys_;
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
  std::string root_;
  int exitCode_ = -1;
};

}  // namespace qm

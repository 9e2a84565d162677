#pragma once

#include <sys/types.h>

#include <string>

namespace qm {

class Settings;

// The sandbox game server and payment center (quillomar-sandbox) run for one session of the
// program: started with fresh random keys on a free loopback port, the settings pointed at it,
// stopped when this object goes. It also stops by itself when the program dies, since its stdin
// is a pipe only the program holds.
class SandboxLauncher {
 public:
  static constexpr const char* kPathSetting = "sandbox_path";
  static constexpr const char* kBinaryName = "quillomar-sandbox";
  static constexpr const char* kListening = "listening on 127.0.0.1:";
  static constexpr int kStartSeconds = 30;
  static constexpr int kStopSeconds = 5;

  struct Keys {
    std::string appKey;
    std::string appSecret;  // 32 bytes: the sandbox also keys AES with it
    std::string authKey;
    std::string encryptKey;  // 32 bytes
  };

  SandboxLauncher() = default;
  ~SandboxLauncher();
  SandboxLauncher(const SandboxLauncher&) = delete;
  SandboxLauncher& operator=(const SandboxLauncher&) = delete;

  // Fresh keys from the cryptographic random source; false when it fails.
  static bool GenerateKeys(Keys& keys);
  // The "sandbox_path" setting, else the installed helper (libexec/quillomar beside the program's
  // bin), else tools/sandbox/quillomar-sandbox of the build this program belongs to (its folder's
  // parent), else beside the program.
  static std::string BinaryPath(const Settings& settings);

  // Starts `binary` and waits for its first line; false with `error` set when it cannot start.
  [[nodiscard]] bool Start(const std::string& binary, std::string& error);
  // Points the charge hub's settings at the running sandbox.
  void Configure(Settings& settings) const { Configure(settings, root_, keys_); }
  // Points them at the sandbox at `root` with `keys`. The sandbox serves both PayPal roads; the
  // payment center's is taken unless the player's settings chose one.
  static void Configure(Settings& settings, const std::string& root, const Keys& keys);
  // SIGTERM and wait (SIGKILL after kStopSeconds); the exit status, or -1 when none ran.
  int Stop();

  // Reaps a sandbox that ended by itself (its status logged); true once, when it did.
  bool ReapIfEnded();
  // Moves the lines the sandbox wrote since the last call into the program's log: the terminal
  // shows them only when the log's terminal level does.
  void Relay();

  [[nodiscard]] bool Running() const { return pid_ > 0; }
  [[nodiscard]] const std::string& Root() const { return root_; }
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] const Keys& keys() const { return keys_; }

 private:
  // After the sandbox ended: its last lines logged, its pipes closed.
  void Forget();

  Keys keys_;
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int stderrFd_ = -1;    // our end, non-blocking
  std::string partial_;  // a line not yet ended
  int port_ = 0;
  std::string root_;
};

}  // namespace qm

/*
 * Runs the sandbox as a child process joined to the program by three pipes: stdin is held open,
 * stdout is read once for the line that names the port, and stderr is relayed to the log. Start
 * makes the keys, spawns the child and waits for that line; Configure then copies address and keys
 * into the settings. After that Relay and ReapIfEnded need regular calls, so that the stderr pipe
 * does not fill and an unexpected end is noticed. A positive pid_ means a child not yet reaped;
 * both Stop and ReapIfEnded finish through Forget, which resets the shared state.
 */
#include "app/sandbox_launcher.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "build_info.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "monetize/function_define.h"

extern char** environ;

namespace qm {
namespace {

// The -1 makes a repeated call harmless. Closing the same number twice could otherwise close an
// unrelated file that was given it in between.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// `bytes` random bytes as lower-case hex text (twice as many characters).
bool RandomHex(size_t bytes, std::string& out) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  out.clear();
  for (const unsigned char b : raw) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return true;
}

// The first line the child writes, or what it wrote before it stopped or the time ran out.
std::string ReadFirstLine(int fd, int seconds) {
  std::string text;
  // One deadline covers the whole line, so a child that writes a byte at a time cannot stretch the
  // wait, and a retry after a signal only gets the time that is left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means every write end is closed, normally because the child exited, so a failed start
    // is reported at once instead of after the full time.
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  return text.substr(0, text.find('\n'));
}

// Follows the shell's convention for signals: a child killed by SIGKILL (9) gives 137, while one
// that exits with 3 gives 3.
int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

SandboxLauncher::~SandboxLauncher() { Stop(); }

bool SandboxLauncher::GenerateKeys(Keys& keys) {
  std::string app;
  // Each byte becomes two characters, so 16 bytes give the 32-character secrets and 6 bytes give
  // 12 digits after "app_". On failure `keys` may be partly filled.
  if (!RandomHex(6, app) || !RandomHex(16, keys.appSecret) || !RandomHex(16, keys.authKey) ||
      !RandomHex(16, keys.encryptKey)) {
    return false;
  }
  keys.appKey = "app_" + app;
  return true;
}

std::string SandboxLauncher::BinaryPath(const Settings& settings) {
  // The setting is returned without checking that the file exists; a wrong path shows up later as
  // an error from Start.
  if (settings.Has(kPathSetting)) return settings.GetString(kPathSetting);
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string("tools/sandbox/") + kBinaryName;
  // Installed it is a helper of the program; in a build tree it sits in its tool's folder.
  const std::filesystem::path installed = self.parent_path() / build::kLibexecFromBin / kBinaryName;
  if (std::filesystem::exists(installed, ec)) return installed.lexically_normal().string();
  // Two folders up: a program at build/app/prog looks in build/tools/sandbox.
  const std::filesystem::path inBuild = self.parent_path().parent_path() / "tools" / "sandbox" / kBinaryName;
  if (std::filesystem::exists(inBuild, ec)) return inBuild.string();
  return (self.parent_path() / kBinaryName).string();
}

bool SandboxLauncher::Start(const std::string& binary, std::string& error) {
  // An earlier child goes first, because keys_, pid_ and the pipe ends describe just one.
  Stop();
  if (!GenerateKeys(keys_)) {
    error = "the random source gave no keys for the sandbox";
    return false;
  }
  // Its stdin: the sandbox ends when the program holding the other end goes, however it goes.
  int input[2];
  int output[2];
  // With O_CLOEXEC the child keeps only the copies dup2 puts on descriptors 0 to 2. If it
  // inherited the write end of its own stdin, it would never see end of file there when the
  // program dies.
  if (pipe2(input, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(output, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    CloseFd(input[0]);
    CloseFd(input[1]);
    return false;
  }
  // Its event lines reach the log through us, not the terminal the person started us from.
  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    for (int* fd : {&input[0], &input[1], &output[0], &output[1]}) CloseFd(*fd);
    return false;
  }
  // Relay reads until the pipe is empty and would block without this. The flag is set on our end
  // alone, so the child's own writes still wait when the pipe is full.
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  std::vector<std::string> args = {binary,          "--port",        "0",          "--app-key",   keys_.appKey,
                                   "--app-secret",  keys_.appSecret, "--auth-key", keys_.authKey, "--encrypt-key",
                                   keys_.encryptKey};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into the strings of `args`, which must stay unchanged until the spawn is
  // done.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno, hence strerror(failed) below.
  const int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies. Keeping output[1] open here would hide the end of file
  // ReadFirstLine depends on.
  CloseFd(input[0]);
  CloseFd(output[1]);
  CloseFd(errors[1]);
  if (failed != 0) {
    error = "cannot start the sandbox " + binary + ": " + std::strerror(failed);
    CloseFd(input[1]);
    CloseFd(output[0]);
    CloseFd(errors[0]);
    return false;
  }
  // Stored before the wait, so that the failure path below can leave the child and both pipes to
  // Stop.
  pid_ = pid;
  stdinFd_ = input[1];
  stderrFd_ = errors[0];
  const std::string line = ReadFirstLine(output[0], kStartSeconds);
  CloseFd(output[0]);
  const std::string_view prefix = kListening;
  int port = 0;
  if (line.rfind(prefix, 0) == 0) port = std::atoi(line.c_str() + prefix.size());
  if (port <= 0 || port > 65535) {
    error = "the sandbox " + binary + " did not start (it wrote \"" + line + "\")";
    Stop();
    return false;
  }
  port_ = port;
  root_ = "http://127.0.0.1:" + std::to_string(port_);
  Log::Info("sandbox: running at " + root_);
  return true;
}

void SandboxLauncher::Configure(Settings& settings, const std::string& root, const Keys& keys) {
  settings.Set(FunctionDefine::kServerRootKey, root);
  settings.Set(FunctionDefine::kPayCenterAppKeyKey, keys.appKey);
  settings.Set(FunctionDefine::kPayCenterAppSecretKey, keys.appSecret);
  settings.Set(FunctionDefine::kAuthKeyKey, keys.authKey);
  settings.Set(FunctionDefine::kMessageEncryptKeyKey, keys.encryptKey);
  // Has looks for the presence of a choice, not its value: a stored false stays false.
  if (!settings.Has(FunctionDefine::kIsPayCenterKey)) settings.Set(FunctionDefine::kIsPayCenterKey, true);
}

bool SandboxLauncher::ReapIfEnded() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG returns 0 at once while the child runs, so this can be called from a frame loop.
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done != pid_) return false;
  Log::Error("sandbox: it ended by itself (status " + std::to_string(ExitStatus(status)) +
             "); the shop is unreachable");
  Forget();
  return true;
}

int SandboxLauncher::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  pid_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStopSeconds);
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    Relay();  // a full pipe would hold it up
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Still 0 only when the time ran out; a waitpid error (-1) skips the kill.
  if (done == 0) {
    Log::Warning("sandbox: it did not stop on SIGTERM; killing it");
    kill(pid_, SIGKILL);
    while ((done = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
  }
  Forget();
  return done > 0 ? ExitStatus(status) : -1;
}

void SandboxLauncher::Forget() {
  pid_ = -1;
  CloseFd(stdinFd_);
  // Read after the child has ended and before the pipe is closed, so its last lines are kept; an
  // unfinished one is logged as it stands.
  Relay();
  if (!partial_.empty()) Log::Info(partial_);
  partial_.clear();
  CloseFd(stderrFd_);
  port_ = 0;
  root_.clear();
}

void SandboxLauncher::Relay() {
  if (stderrFd_ < 0) return;
  char buffer[4096];
  ssize_t got = 0;
  // Ends on an empty pipe (-1 with EAGAIN) or on end of file (0); an interrupted read is repeated.
  while ((got = read(stderrFd_, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got < 0) continue;
    partial_.append(buffer, static_cast<size_t>(got));
    size_t end = 0;
    // Only whole lines are logged: "ab\ncd" logs "ab" and keeps "cd" for the next read to
    // complete.
    while ((end = partial_.find('\n')) != std::string::npos) {
      Log::Info(std::string_view(partial_).substr(0, end));
      partial_.erase(0, end + 1);
    }
  }
}

}  // namespace qm

/*
 * Runs the sandbox binary as a child process, learns its port from the first line on stdout, and
 * arms or clears faults over HTTP. The constructor makes two pipes, spawns the child and keeps
 * only the write end of its stdin. Stop and CloseStdinAndWait differ in how they ask the child to
 * end, but both finish in Wait, which reaps it once and stores the exit code. From then on pid_ is
 * -1, meaning there is no child to signal or wait for.
 */
#include "sandbox_process.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace qm {

namespace {

// Long enough for a sanitizer build on a busy machine.
constexpr int kStartMillis = 30000;
constexpr auto kStopGrace = std::chrono::seconds(10);

std::string RandomText(size_t length) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  // Both bounds are inclusive and sizeof counts the closing NUL: 62 characters make 63 bytes, so
  // the last index is 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text.push_back(kChars[pick(device)]);
  }
  return text;
}

void OpenPipe(int fds[2]) {
  // Close-on-exec keeps the test's pipe ends out of the child, which gets only the copies made by
  // dup2. A child holding the write end of its own stdin would never see end of input when the
  // test closes it.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  }
}

void CloseFd(int& fd) {
  if (fd >= 0) {
    close(fd);
    // Marking it closed makes a second call harmless, even if the number has since gone to another
    // file.
    fd = -1;
  }
}

// Starts the binary with stdin and stdout on the given pipe ends (stdout: the test's when -1)
// and stderr in the given file (the test's when empty).
pid_t Spawn(const std::vector<std::string>& args, int stdinFd, int stdoutFd, const std::string& stderrPath) {
  std::vector<std::string> argvText;
  argvText.push_back(SandboxProcess::BinaryPath());
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into argvText, so all strings must be in place first: a later push_back
  // could move them.
  for (std::string& arg : argvText) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
  if (stdoutFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  }
  if (!stderrPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno is not consulted here.
  if (failed != 0) {
    throw std::runtime_error("cannot start " + argvText[0] + ": " + std::strerror(failed));
  }
  return pid;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shell's convention: a child ended by SIGTERM, signal 15, gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int WaitPid(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return ExitCode(status);
}

// The first line the sandbox writes, or what it wrote before failing.
std::string ReadFirstLine(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMillis);
  while (line.find('\n') == std::string::npos) {
    // Recomputed each round, so a line arriving in small pieces shares one 30 second limit instead
    // of renewing it with each read.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd pfd = {fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
      break;
    }
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // Zero is end of file: the child closed stdout before finishing a line, and the part already
    // read is returned.
    if (got <= 0) {
      break;
    }
    line.append(buffer, static_cast<size_t>(got));
  }
  return line.substr(0, line.find('\n'));
}

}  // namespace

SandboxProcess::Keys SandboxProcess::GenerateKeys() {
  return Keys{"app_" + RandomText(12), RandomText(32), RandomText(32), RandomText(32)};
}

std::string SandboxProcess::BinaryPath() { return std::string(QM_BINARY_DIR) + "/tools/sandbox/quillomar-sandbox"; }

int SandboxProcess::RunToExit(const std::vector<std::string>& args, const std::string& stderrPath) {
  int input[2];
  OpenPipe(input);
  // Closed before the spawn, so the child finds end of input at its first read.
  CloseFd(input[1]);
  pid_t pid = -1;
  try {
    pid = Spawn(args, input[0], -1, stderrPath);
  } catch (...) {
    CloseFd(input[0]);
    throw;
  }
  CloseFd(input[0]);
  return WaitPid(pid);
}

SandboxProcess::SandboxProcess() : SandboxProcess(GenerateKeys()) {}

SandboxProcess::SandboxProcess(Keys keys, const std::string& stderrPath) : keys_(std::move(keys)) {
  std::vector<std::string> args = {"--port",        "0",          "--app-key",  keys_.appKey, "--app-secret",
                                   keys_.appSecret, "--auth-key", keys_.authKey};
  if (!keys_.encryptKey.empty()) {
    args.push_back("--encrypt-key");
    args.push_back(keys_.encryptKey);
  }
  int input[2];
  // Set to -1 so that the handler below can close all four ends even when the second pipe was
  // never made.
  int output[2] = {-1, -1};
  OpenPipe(input);
  try {
    OpenPipe(output);
    pid_ = Spawn(args, input[0], output[1], stderrPath);
  } catch (...) {
    for (int* fd : {&input[0], &input[1], &output[0], &output[1]}) CloseFd(*fd);
    throw;
  }
  CloseFd(input[0]);
  // While the test held this write end, a child that died early would give no end of file, and
  // ReadFirstLine would sit out its whole limit.
  CloseFd(output[1]);
  stdinFd_ = input[1];
  // Only the first line is read; the sandbox writes nothing else to stdout.
  const std::string line = ReadFirstLine(output[0]);
  CloseFd(output[0]);
  static constexpr std::string_view kPrefix = "listening on 127.0.0.1:";
  if (line.rfind(kPrefix, 0) == 0) {
    port_ = std::atoi(line.c_str() + kPrefix.size());
  }
  if (port_ <= 0) {
    // The destructor does not run for a constructor that throws, so the child and the stdin pipe
    // are released here.
    Stop();
    throw std::runtime_error("quillomar-sandbox did not start (first line: \"" + line + "\")");
  }
  root_ = "http://127.0.0.1:" + std::to_string(port_);
}

SandboxProcess::~SandboxProcess() { Stop(); }

void SandboxProcess::Fault(const FaultSpec& spec) {
  nlohmann::json body = {{"fault", spec.fault}, {"count", spec.count}};
  if (spec.seconds >= 0) body["seconds"] = spec.seconds;
  if (spec.bytes >= 0) body["bytes"] = spec.bytes;
  if (!spec.path.empty()) body["path"] = spec.path;
  httplib::Client client("127.0.0.1", port_);
  const httplib::Result result = client.Post("/sandbox/fault", body.dump(), "application/json");
  if (!result || result->status != 200) {
    throw std::runtime_error("the sandbox refused fault " + body.dump() + ": " +
                             (result ? result->body : httplib::to_string(result.error())));
  }
}

void SandboxProcess::Fault(std::string_view fault, double seconds) {
  FaultSpec spec;
  spec.fault = fault;
  spec.seconds = seconds;
  Fault(spec);
}

void SandboxProcess::ClearFaults() {
  httplib::Client client("127.0.0.1", port_);
  const httplib::Result result = client.Delete("/sandbox/fault");
  if (!result || result->status != 200) {
    throw std::runtime_error("the sandbox did not clear its faults");
  }
}

int SandboxProcess::Stop() {
  // The guard matters because kill with -1 would signal every process the user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
  }
  return Wait();
}

int SandboxProcess::CloseStdinAndWait() {
  CloseFd(stdinFd_);
  return Wait();
}

int SandboxProcess::Wait() {
  if (pid_ > 0) {
    // A sandbox that hangs on the way out is killed rather than hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    int status = 0;
    pid_t done = 0;
    // WNOHANG gives 0 while the child still runs, and an interrupted call counts as the same; the
    // loop looks again every 10 ms.
    while (((done = waitpid(pid_, &status, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done > 0) {
      exitCode_ = ExitCode(status);
    } else {
      // Reached after ten seconds without an exit, or when waitpid failed. The blocking wait can
      // follow because SIGKILL cannot be ignored; a child ended by it gives 137.
      kill(pid_, SIGKILL);
      exitCode_ = WaitPid(pid_);
    }
    // The system may reuse a reaped pid, so it is forgotten; later calls skip this block and
    // return the stored code.
    pid_ = -1;
  }
  CloseFd(stdinFd_);
  return exitCode_;
}

}  // namespace qm

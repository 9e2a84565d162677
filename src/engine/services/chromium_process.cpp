#include "engine/services/chromium_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"

extern char** environ;

namespace qm {
namespace {

constexpr const char* kNames[] = {"chromium", "chromium-browser", "google-chrome"};
// The blank page an app window opens with; the real page is navigated to once we listen, so its
// first load is seen like every other.
constexpr const char* kBlankAppPage = "data:text/html,";

bool IsProgram(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Descriptors the child moves into place are first lifted above the ones it fills (0 to 4).
constexpr int kLiftAbove = 10;

// The child, between fork and exec: only async-signal-safe calls. Never returns.
[[noreturn]] void RunChild(pid_t parent, int devNull, int pipe, int status, char* const* argv, char* const* envp,
                           int maxFd) {
  auto fail = [status]() {
    const int e = errno;
    ssize_t ignored = write(status, &e, sizeof e);
    (void)ignored;
    _exit(127);
  };
  // Dies with us, even if we are killed before the pipe is noticed.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
  if (getppid() != parent) _exit(1);  // we died before the line above
  // Its own process group, so stopping it reaches every process it starts.
  setpgid(0, 0);
  const int nul = fcntl(devNull, F_DUPFD_CLOEXEC, kLiftAbove);
  const int sock = fcntl(pipe, F_DUPFD_CLOEXEC, kLiftAbove);
  if (nul < 0 || sock < 0) fail();
  if (dup2(nul, 0) < 0 || dup2(nul, 1) < 0 || dup2(nul, 2) < 0 || dup2(sock, 3) < 0 || dup2(sock, 4) < 0) fail();
  // Nothing else of ours reaches the browser; `status` stays open until exec succeeds.
  if (close_range(5, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 5; fd < maxFd; ++fd) {
      const int flags = fcntl(fd, F_GETFD);
      if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
  }
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv, envp);
  fail();
  _exit(127);
}

// <folder>-chromium-<pid>-XXXXXX
std::string ProfilePrefix() { return AppIdentity::Current().folder + "-chromium-"; }

std::filesystem::path TempBase() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : base;
}

// Profile folders of ours whose program died without removing them (a crash): named
// ProfilePrefix()<pid>-XXXXXX, owned by us, real folders, and that process is gone.
void SweepOrphanedProfiles(const std::filesystem::path& base) {
  const std::string prefix = ProfilePrefix();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
    const long owner = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    struct stat st {};
    if (owner <= 0 || lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
    if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    std::filesystem::remove_all(entry.path(), removeError);
    if (!removeError)
      Log::Info("web view: removed the browser profile left by a program that ended: " + entry.path().string());
  }
}

std::string MakeProfileDir(std::string& error) {
  const std::filesystem::path base = TempBase();
  SweepOrphanedProfiles(base);
  std::string templ = (base / (ProfilePrefix() + std::to_string(getpid()) + "-XXXXXX")).string();
  if (mkdtemp(templ.data()) == nullptr) {
    error = "cannot make a profile folder in " + base.string() + ": " + std::strerror(errno);
    return {};
  }
  return templ;
}

// "/.org.chromium.Chromium.XXXXXX/SingletonSocket", and the room of a socket path.
constexpr size_t kSocketPathInTemp = 47;
constexpr size_t kMaxSocketPath = 108;

void CloseAll(std::initializer_list<int> fds) {
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

}  // namespace

std::string ChromiumProcess::Find() {
  if (const Settings* settings = Settings::Main()) {
    std::string path = settings->GetString(kPathSetting);
    if (!path.empty()) {
      if (IsProgram(path)) return path;
      Log::Warning(std::string("web view: the setting ") + kPathSetting + " names no program that can run (" + path +
                   "); looking on PATH");
    }
  }
  const char* pathVariable = std::getenv("PATH");
  if (pathVariable == nullptr) return {};
  const std::string_view dirs = pathVariable;
  for (const char* name : kNames) {
    size_t start = 0;
    while (start <= dirs.size()) {
      const size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::string_view dir = dirs.substr(start, end - start);
      // An empty entry would mean the working folder: never run a browser found there.
      if (!dir.empty() && dir.front() == '/') {
        std::string candidate = std::string(dir) + "/" + name;
        if (IsProgram(candidate)) return candidate;
      }
      start = end + 1;
    }
  }
  return {};
}

std::vector<std::string> ChromiumProcess::Arguments(const Options& options, const std::string& profile) {
  std::vector<std::string> args = {options.executable, "--remote-debugging-pipe",         "--user-data-dir=" + profile,
                                   "--no-first-run",   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync"};
  // Our own profile, thrown away afterwards: no desktop keyring, and no crash reports kept in
  // the user's own browser folders.
  args.emplace_back("--password-store=basic");
  args.emplace_back("--disable-breakpad");
  args.emplace_back("--disable-crash-reporter");
  // A failed page stays failed (the URL decides the payment), and going back loads the page again
  // with its events.
  args.emplace_back("--disable-auto-reload");
  args.emplace_back("--disable-features=BackForwardCache");
  // Chromium's own sandbox refuses to run as root.
  if (geteuid() == 0) args.emplace_back("--no-sandbox");
  if (options.headless) {
    args.insert(args.end(), {"--headless=new", "--disable-gpu", "--disable-quic",
                             "--window-size=" + std::to_string(options.width) + "," + std::to_string(options.height),
                             "about:blank"});
  } else {
    args.insert(args.end(), {std::string("--app=") + kBlankAppPage,
                             "--window-size=" + std::to_string(options.width) + "," + std::to_string(options.height)});
    if (options.left && options.top)
      args.push_back("--window-position=" + std::to_string(*options.left) + "," + std::to_string(*options.top));
  }
  return args;
}

std::unique_ptr<ChromiumProcess> ChromiumProcess::Start(const Options& options, std::string& error) {
  std::string profile = MakeProfileDir(error);
  if (profile.empty()) return nullptr;
  auto removeProfile = [&profile] {
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
  };
  // Everything the child needs is made before fork: after it only async-signal-safe calls.
  std::vector<std::string> args = Arguments(options, profile);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The browser's own temporary files go inside the profile, so they go with it; but its
  // singleton socket lives there too, and a socket path has at most 107 bytes.
  const std::string temp = profile + "/t";
  std::error_code tempError;
  if (temp.size() + kSocketPathInTemp < kMaxSocketPath)
    std::filesystem::create_directory(temp, tempError);
  else
    tempError = std::make_error_code(std::errc::filename_too_long);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (const std::string_view v(*e);
        !v.starts_with("TMPDIR=") && !v.starts_with("GSETTINGS_BACKEND=") && !v.starts_with("CHROME_CONFIG_HOME="))
      environment.emplace_back(*e);
  if (!tempError) environment.push_back("TMPDIR=" + temp);
  // The desktop's settings are only read; kept in memory they leave no cache in the user's home.
  environment.emplace_back("GSETTINGS_BACKEND=memory");
  // Its crash database is made in its default folder whatever the switches say: that folder
  // goes in the profile, and with it.
  environment.push_back("CHROME_CONFIG_HOME=" + profile + "/config");
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  int sockets[2] = {-1, -1};
  int status[2] = {-1, -1};
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0 ||
      pipe2(status, O_CLOEXEC) != 0) {
    error = std::string("cannot make the browser's pipe: ") + std::strerror(errno);
    CloseAll({devNull, sockets[0], sockets[1], status[0], status[1]});
    removeProfile();
    return nullptr;
  }
  const long openMax = sysconf(_SC_OPEN_MAX);
  const int maxFd = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) RunChild(parent, devNull, sockets[1], status[1], argv.data(), envp.data(), maxFd);
  const int forkErrno = errno;
  CloseAll({devNull, sockets[1], status[1]});
  if (pid < 0) {
    error = std::string("cannot start the browser: ") + std::strerror(forkErrno);
    CloseAll({sockets[0], status[0]});
    removeProfile();
    return nullptr;
  }
  setpgid(pid, pid);  // also here, so the group exists before Stop can aim at it
  // The status pipe closes unread when exec succeeds; otherwise it carries the child's errno.
  int childErrno = 0;
  ssize_t got = 0;
  do {
    got = read(status[0], &childErrno, sizeof childErrno);
  } while (got < 0 && errno == EINTR);
  close(status[0]);
  if (got == static_cast<ssize_t>(sizeof childErrno)) {
    int ignored = 0;
    while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
    close(sockets[0]);
    removeProfile();
    error = "cannot run " + options.executable + ": " + std::strerror(childErrno);
    return nullptr;
  }
  Log::Info("web view: started " + options.executable + (options.headless ? " (headless)" : " (app window)") +
            " as process " + std::to_string(pid));
  return std::unique_ptr<ChromiumProcess>(new ChromiumProcess(pid, sockets[0], std::move(profile)));
}

ChromiumProcess::ChromiumProcess(pid_t pid, int pipe, std::string profile)
    : pid_(pid), pipe_(pipe), profile_(std::move(profile)) {}

ChromiumProcess::~ChromiumProcess() { Stop(); }

int ChromiumProcess::TakePipe() {
  const int fd = pipe_;
  pipe_ = -1;
  return fd;
}

void ChromiumProcess::Stop() {
  if (pipe_ >= 0) {
    close(pipe_);
    pipe_ = -1;
  }
  if (pid_ > 0) {
    // Looked at without reaping: while an ended browser is a zombie its group id cannot be taken
    // by anyone else, so what is left of the group can still be killed safely.
    siginfo_t info{};
    const bool ended =
        waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
    // The browser's helpers (renderers, zygote) share its group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    pid_t done = 0;
    do {
      done = waitpid(pid_, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (!ended)
      Log::Info("web view: the browser was stopped");
    else if (WIFEXITED(status))
      Log::Info("web view: the browser had ended with exit status " + std::to_string(WEXITSTATUS(status)));
    else if (WIFSIGNALED(status))
      Log::Warning("web view: the browser had been ended by signal " + std::to_string(WTERMSIG(status)));
    pid_ = -1;
  }
  RemoveProfile();
}

void ChromiumProcess::RemoveProfile() {
  if (profile_.empty()) return;
  std::error_code ec;
  // A helper that was mid-write when killed can add a file while the folder goes: try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    ec.clear();
    std::filesystem::remove_all(profile_, ec);
    if (!ec) break;
  }
  if (ec) Log::Error("web view: could not remove the browser's profile folder " + profile_ + ": " + ec.message());
  profile_.clear();
}

}  // namespace qm

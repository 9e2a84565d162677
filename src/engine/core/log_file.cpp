#include "engine/core/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qm {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const std::string& path, size_t capBytes, std::string& error) {
  Close();
  const std::filesystem::path file(path);
  std::error_code ec;
  if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      error = "cannot make " + file.parent_path().string() + ": " + ec.message();
      return false;
    }
    chmod(file.parent_path().c_str(), 0700);
  }
  // A run still writing the file holds a shared lock on it: a second run adds its lines there
  // instead of moving the first one's log aside.
  const int held = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  const bool inUse = held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (held >= 0) ::close(held);
  if (!inUse && std::filesystem::exists(file, ec)) std::filesystem::rename(file, path + ".1", ec);
  // Appending: two runs writing one file each add their lines at its end.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (inUse ? 0 : O_TRUNC), 0644);
  file_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (!file_ && fd >= 0) ::close(fd);
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  ::flock(::fileno(file_), LOCK_SH | LOCK_NB);
  path_ = path;
  cap_ = capBytes;
  written_ = 0;
  full_ = false;
  return true;
}

void LogFile::Close() {
  if (file_) std::fclose(file_);
  // Cleared so that a second Close, such as the destructor's, does not close the handle twice.
  file_ = nullptr;
}

void LogFile::WriteLine(std::string_view line) {
  if (!file_ || full_) return;
  // The 1 is the newline. With a cap of 100 and 95 bytes written, a line of 4 still fits and one
  // of 5 ends the log.
  if (written_ + line.size() + 1 > cap_) {
    std::fputs("[log] the log file is full; later lines went to the terminal only\n", file_);
    std::fflush(file_);
    full_ = true;
    return;
  }
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  // Kept on disk line by line: a crash must not eat the lines that explain it.
  std::fflush(file_);
  written_ += line.size() + 1;
}

}  // namespace qm

#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace qm {

// The log of one run on disk, for bug reports: opening moves the previous run's file to
// "<file>.1" (replacing an older one) and starts afresh, unless a run still writes it (then the
// lines are added to it); past `capBytes` one closing line says the rest went to the terminal
// only.
class LogFile {
 public:
  static constexpr size_t kDefaultCap = size_t{2} * 1024 * 1024;

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Makes the folder (mode 0700) when missing; false with `error` set when the file cannot be had.
  [[nodiscard]] bool Open(const std::string& path, size_t capBytes, std::string& error);
  void Close();
  [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
  [[nodiscard]] const std::string& Path() const { return path_; }
  void WriteLine(std::string_view line);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  size_t cap_ = kDefaultCap;
  size_t written_ = 0;
  bool full_ = false;
};

}  // namespace qm

#pragma once

#include <memory>
#include <string>

namespace qm {

class TempFolder;

// The tree as a package puts it: `cmake --install` of the build into a fresh DESTDIR with the
// prefix /usr, stripped. Made once per test program, on first use; removed at its exit.
class InstalledGame {
 public:
  // Throws std::runtime_error (the install's output in the text) when the install fails.
  static const InstalledGame& Get();

  // DESTDIR/usr/bin/quillomar.
  [[nodiscard]] const std::string& Program() const { return program_; }
  // DESTDIR/usr.
  [[nodiscard]] const std::string& Prefix() const { return prefix_; }

  ~InstalledGame();
  InstalledGame(const InstalledGame&) = delete;
  InstalledGame& operator=(const InstalledGame&) = delete;

 private:
  InstalledGame();

  std::unique_ptr<TempFolder> root_;
  std::string prefix_;
  std::string program_;
};

}  // namespace qm

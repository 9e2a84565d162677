/*
 * Runs the install as a child process into a temporary folder and keeps the resulting paths for
 * later callers.
 */
#include "desktop/installed_game.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/child_process.h"
#include "support/temp_folder.h"

namespace qm {

const InstalledGame& InstalledGame::Get() {
  // If the constructor throws, this stays unset and the next call installs again.
  static const InstalledGame installed;
  return installed;
}

InstalledGame::InstalledGame() : root_(std::make_unique<TempFolder>()) {
  const std::string stage = root_->File("stage");
  const std::string output = root_->File("install.txt");
  ChildProcess install({"cmake", "--install", QM_BINARY_DIR, "--prefix", "/usr", "--strip"}, {{"DESTDIR", stage}},
                       output);
  if (install.WaitExit(std::chrono::minutes(5)) != 0) {
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    throw std::runtime_error("cmake --install failed: " + text.str());
  }
  // DESTDIR goes in front of the prefix, so /usr lands in stage/usr.
  prefix_ = stage + "/usr";
  program_ = prefix_ + "/bin/quillomar";
}

// Defined here because unique_ptr needs the complete TempFolder to delete it.
InstalledGame::~InstalledGame() = default;

}  // namespace qm

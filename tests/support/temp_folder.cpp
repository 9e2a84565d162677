/*
 * Makes a uniquely named directory under the system's temporary path and deletes it with the
 * object.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace qm {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm_test_XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = buffer.data();
}

TempFolder::~TempFolder() {
  // The error_code form reports a failed removal without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
  const std::string file = File(name);
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

}  // namespace qm

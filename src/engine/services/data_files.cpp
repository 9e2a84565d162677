#include "engine/services/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "build_info.h"
#include "engine/core/app_identity.h"
#include "engine/services/settings.h"

namespace qm {
namespace fs = std::filesystem;

std::string DataFiles::ProgramFolder() {
  std::error_code ec;
  // On Linux this link names the running executable; if it can't be read, the empty result drops
  // the program's own folder from the search.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::vector<std::string> DataFiles::SearchFolders() {
  const std::string& ours = AppIdentity::Current().folder;
  std::vector<std::string> folders;
  if (const std::string program = ProgramFolder(); !program.empty())
    folders.push_back((fs::path(program) / build::kDataFromBin / ours).lexically_normal().string());
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // The <= lets the last entry through: "/a:/b" yields "/a", then "/b", and start becomes 6, past
  // the size of 5.
  while (start <= list.size()) {
    const size_t end = std::min(list.find(':', start), list.size());
    const std::string dir = list.substr(start, end - start);
    // Relative entries are invalid there and would depend on the working folder.
    if (!dir.empty() && dir.front() == '/') folders.push_back((fs::path(dir) / ours).lexically_normal().string());
    start = end + 1;
  }
  return folders;
}

std::string DataFiles::Find(std::string_view relative) {
  for (const std::string& folder : SearchFolders()) {
    std::error_code ec;
    const fs::path candidate = fs::path(folder) / relative;
    if (fs::exists(candidate, ec)) return candidate.string();
  }
  return {};
}

std::string DataFiles::Locate(std::string_view settingKey, std::string_view relative) {
  const Settings* settings = Settings::Main();
  const std::string set = settings ? settings->GetPath(settingKey) : std::string();
  return set.empty() ? Find(relative) : set;
}

}  // namespace qm

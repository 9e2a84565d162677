// quillomar-texts: the game's text table from the gettext catalogues, and their check.
//   quillomar-texts table OUT.json TEMPLATE.pot LANG.po...
//   quillomar-texts check TEMPLATE.pot LANG.po...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_check.h"
#include "po_catalogue.h"
#include "word_table.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quillomar-texts table OUT.json TEMPLATE.pot LANG.po...\n"
               "       quillomar-texts check TEMPLATE.pot LANG.po...\n");
  return 2;
}

// Prints the reason itself, so callers only have to choose what a failure means for them.
bool Load(const std::string& path, qm::PoCatalogue& catalogue) {
  std::string error;
  if (catalogue.Load(path, error)) return true;
  std::fprintf(stderr, "quillomar-texts: %s\n", error.c_str());
  return false;
}

int Table(const std::string& out, const std::string& potPath, const std::vector<std::string>& poPaths) {
  qm::PoCatalogue pot;
  if (!Load(potPath, pot)) return 1;
  // Held by pointer so that a catalogue stays at the same address while the vector grows; the
  // references given to the table remain valid until Json has run.
  std::vector<std::unique_ptr<qm::PoCatalogue>> catalogues;
  qm::WordTable table(pot);
  for (const std::string& path : poPaths) {
    catalogues.push_back(std::make_unique<qm::PoCatalogue>());
    if (!Load(path, *catalogues.back())) return 1;
    table.AddLanguage(qm::WordTable::KeyOf(*catalogues.back(), path), *catalogues.back());
  }
  // The JSON is built in full before the output is opened, so a catalogue or table error leaves an
  // existing file as it was.
  std::string json;
  std::string error;
  if (!table.Json(json, error)) {
    std::fprintf(stderr, "quillomar-texts: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path target(out);
  std::error_code ec;
  // The error code is not looked at: without the folder the stream cannot open, and the check
  // after the flush reports it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file << json;
  // Flushing first makes a failed write of buffered bytes show up in this test.
  if (!file.flush()) {
    std::fprintf(stderr, "quillomar-texts: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int Check(const std::string& potPath, const std::vector<std::string>& poPaths) {
  qm::PoCatalogue pot;
  if (!Load(potPath, pot)) return 1;
  size_t faults = 0;
  for (const std::string& path : poPaths) {
    qm::PoCatalogue catalogue;
    if (!Load(path, catalogue)) {
      // An unreadable catalogue counts as one fault and the others are still checked; without the
      // template there is nothing to compare, so that ends the run.
      ++faults;
      continue;
    }
    for (const std::string& fault : qm::CatalogueCheck::Faults(pot, catalogue, path)) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      ++faults;
    }
  }
  if (faults == 0) return 0;
  std::fprintf(stderr, "quillomar-texts: %zu fault(s) in the catalogues\n", faults);
  return 1;
}

}  // namespace

// Exits with 0 on success, 1 on a failure or fault and 2 on wrong usage. Both commands accept an
// empty list of catalogues.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "table") return Table(args[1], args[2], {args.begin() + 3, args.end()});
  if (args.size() >= 2 && args[0] == "check") return Check(args[1], {args.begin() + 2, args.end()});
  return Usage();
}

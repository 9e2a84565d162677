#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/open_url.h"

namespace qm {

// Opens links with xdg-open (or another program given the link as its one argument), started
// through posix_spawnp with an argument array: no shell ever reads the link. The program gets
// /dev/null as input and none of our other descriptors. Poll() collects the programs that have
// ended and logs those that failed; the frame loop calls it.
class XdgOpenUrl final : public OpenUrl {
 public:
  static constexpr const char* kProgram = "xdg-open";

  explicit XdgOpenUrl(std::string program = kProgram);
  ~XdgOpenUrl() override;

  void Poll();
  // Started programs that have not been seen to end.
  [[nodiscard]] size_t Running() const { return children_.size(); }

 protected:
  bool Launch(const std::string& url) override;

 private:
  struct Child {
    pid_t pid = 0;
    std::string what;  // the link as the log may name it
  };

  std::string program_;
  std::vector<Child> children_;
};

}  // namespace qm

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/sound_link.h"

namespace qm::test {

// Keeps every effect the board plays, one-shot effects marked as such.
class RecordingSound : public SoundLink {
 public:
  void playEffect(std::string_view name) override { played.emplace_back(name); }
  void PlayOneShotEffect(std::string_view name) override { played.push_back("one-shot " + std::string(name)); }
  std::vector<std::string> played;
};

}  // namespace qm::test

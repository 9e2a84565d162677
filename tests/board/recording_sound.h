#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/sound_link.h"

namespace qm::test {

// Keeps every effect the board plays, one-shot effects marked as such. Linked while it lives.
class RecordingSound : public SoundLink {
 public:
  RecordingSound() { Link(this); }
  RecordingSound(const RecordingSound&) = delete;
  RecordingSound& operator=(const RecordingSound&) = delete;

  void playEffect(std::string_view name) override { played.emplace_back(name); }
  void PlayOneShotEffect(std::string_view name) override { played.push_back("one-shot " + std::string(name)); }
  std::vector<std::string> played;
};

}  // namespace qm::test

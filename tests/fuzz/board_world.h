#pragma once

#include <memory>
#include <string_view>

namespace qm {
class AudioOutput;
class Engine;
class GameSession;
class GameUser;
class PreferenceStore;
class ReplayRunner;
}  // namespace qm

namespace qm::fuzz {

// The game screen and its board offscreen, started as a run starts them: from a preference
// store (in a folder of the process's own, emptied for each world) that holds `storedRecord` as
// the player record, when it is not empty. One at a time.
class BoardWorld {
 public:
  explicit BoardWorld(std::string_view storedRecord = {});
  ~BoardWorld();
  BoardWorld(const BoardWorld&) = delete;
  BoardWorld& operator=(const BoardWorld&) = delete;

  Engine& engine() { return *engine_; }
  GameSession& session() { return *session_; }
  ReplayRunner& replay() { return *replay_; }
  // The record in use.
  GameUser& user();

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<GameUser> user_;
  GameSession* session_ = nullptr;
  std::unique_ptr<ReplayRunner> replay_;
};

}  // namespace qm::fuzz

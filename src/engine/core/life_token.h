#pragma once

#include <memory>

namespace qm {

// Tells a callback that may run after its owner is gone whether the owner still lives, so it
// returns instead of touching freed memory. The owner holds a LifeToken; the callback captures
// a watcher and checks it before using the owner:
//   http.Send(call, [this, life = life_.Watch()](const HttpReply& r) { if (life.Alive()) Done(r); });
// The token ends with its owner. A copy of an owner is another owner: a copied or moved token
// is a fresh one, and the watchers of the source keep watching the source.
class LifeToken {
 public:
  class Watcher {
   public:
    Watcher() = default;
    [[nodiscard]] bool Alive() const { return !life_.expired(); }
    // Whether this watches `token`; never once the token is gone.
    [[nodiscard]] bool Watches(const LifeToken& token) const {
      return !life_.owner_before(token.life_) && !token.life_.owner_before(life_);
    }

   private:
    friend class LifeToken;
    explicit Watcher(const std::shared_ptr<const char>& life) : life_(life) {}
    std::weak_ptr<const char> life_;
  };

  LifeToken() = default;
  LifeToken(const LifeToken& /*other*/) {}
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it keeps its own life, so nothing is copied.
  LifeToken& operator=(const LifeToken& /*other*/) { return *this; }
  ~LifeToken() = default;

  [[nodiscard]] Watcher Watch() const { return Watcher(life_); }

 private:
  std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace qm

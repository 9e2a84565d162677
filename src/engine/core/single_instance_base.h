#pragma once

#include <type_traits>

#include "engine/core/behaviour.h"

namespace qm {

// Base of single-instance scene objects: the first one created wins and is reachable as
// `Instance`; a later copy removes itself from the scene at once. `Instance` is cleared when
// the winner is destroyed. `Base` is the behaviour kind it sits on (a view component).
template <typename T, typename Base>
class SingleInstanceBase : public Base {
  static_assert(std::is_base_of_v<Behaviour, Base>);

 public:
  static inline T* Instance = nullptr;

  void Awake() final {
    if (Instance && Instance != static_cast<T*>(this)) {
      duplicate_ = true;
      this->DestroyOwner();
      return;
    }
    Instance = static_cast<T*>(this);
    winner_ = this;
    _Awake();
  }

  ~SingleInstanceBase() override {
    // Compared as the base: by now the object is no longer a T, so it must not be cast to one.
    if (winner_ == this) {
      winner_ = nullptr;
      Instance = nullptr;
    }
  }

 protected:
  virtual void _Awake() {}
  [[nodiscard]] bool IsDuplicate() const { return duplicate_; }

 private:
  static inline const SingleInstanceBase* winner_ = nullptr;
  bool duplicate_ = false;
};

}  // namespace qm

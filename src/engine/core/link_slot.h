#pragma once

namespace qm {

// The static slot through which a lower folder reaches the one implementation of its link
// interface `Interface` (declared as `class X : public LinkSlot<X>`). The implementation links
// itself when it comes to life and is unlinked by its own destruction, so a user never sees a
// dangling link and a test gets a fresh world by building one.
template <class Interface>
class LinkSlot {
 public:
  // Null while nothing is linked; every user copes with that.
  [[nodiscard]] static Interface* Linked() { return linked_; }
  // Replaces whatever was linked before.
  static void Link(Interface* implementation) {
    linked_ = implementation;
    owner_ = implementation;
  }

 protected:
  LinkSlot() = default;
  LinkSlot(const LinkSlot&) = default;
  LinkSlot& operator=(const LinkSlot&) = default;
  // Compared as the slot: by now the object is no longer an `Interface`.
  ~LinkSlot() {
    if (owner_ != this) return;
    linked_ = nullptr;
    owner_ = nullptr;
  }

 private:
  static inline Interface* linked_ = nullptr;
  static inline const LinkSlot* owner_ = nullptr;
};

}  // namespace qm

#pragma once

#include <memory>

namespace qm {

// A lazily created single instance of a plain class.
template <typename T>
class CSingleton {
 public:
  static T& Instance() {
    if (!Slot()) Slot() = std::make_unique<T>();
    return *Slot();
  }
  static bool Exists() { return Slot() != nullptr; }
  // Drops the instance so the next use builds a fresh one (a new world in tests).
  static void Release() { Slot().reset(); }

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};

}  // namespace qm

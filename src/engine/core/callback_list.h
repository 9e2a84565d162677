#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

// A multicast callback list. Callbacks are added and removed by identity (an object and one of
// its member functions, or an owner token and a callable) and called in the order added.
// Adding or removing during a call is safe: callbacks added then wait for the next call, and a
// callback removed before its turn is skipped.
template <typename... Args>
class CallbackList {
 public:
  template <typename T>
  void Add(T* object, void (T::*method)(Args...)) {
    Entry e;
    e.owner = object;
    e.key = KeyOf(method);
    e.trampoline = [](void* o, const Key& k, Args... args) {
      void (T::*m)(Args...);
      std::memcpy(&m, k.data(), sizeof m);
      (static_cast<T*>(o)->*m)(args...);
    };
    entries_.push_back(std::move(e));
  }

  template <typename T>
  void Remove(T* object, void (T::*method)(Args...)) {
    RemoveWhere([&](const Entry& e) { return e.owner == object && e.key == KeyOf(method); });
  }

  // A free callable, identified by `owner` for removal.
  void Add(const void* owner, std::function<void(Args...)> fn) {
    Entry e;
    e.owner = const_cast<void*>(owner);
    e.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
    entries_.push_back(std::move(e));
  }

  void RemoveOwner(const void* owner) {
    RemoveWhere([&](const Entry& e) { return e.owner == owner; });
  }

  void Clear() {
    RemoveWhere([](const Entry&) { return true; });
  }

  [[nodiscard]] bool Empty() const { return Count() == 0; }

  [[nodiscard]] size_t Count() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.live ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const size_t n = entries_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
      if (!entries_[i].live) continue;
      // Index access: a callback may append and reallocate the vector.
      if (entries_[i].trampoline) {
        Entry& e = entries_[i];
        e.trampoline(e.owner, e.key, args...);
      } else {
        std::shared_ptr<std::function<void(Args...)>> fn = entries_[i].fn;  // survives removal
        (*fn)(args...);
      }
    }
    if (--depth_ == 0 && dirty_) Compact();
  }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    void* owner = nullptr;
    Key key{};
    void (*trampoline)(void*, const Key&, Args...) = nullptr;
    std::shared_ptr<std::function<void(Args...)>> fn;
    bool live = true;
  };

  template <typename M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key k{};
    std::memcpy(k.data(), &method, sizeof method);
    return k;
  }

  template <typename Pred>
  void RemoveWhere(Pred pred) {
    for (Entry& e : entries_) {
      if (e.live && pred(e)) {
        e.live = false;
        dirty_ = true;
      }
    }
    if (depth_ == 0 && dirty_) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    dirty_ = false;
  }

  std::vector<Entry> entries_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace qm

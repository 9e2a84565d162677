#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/game/commodity.h"

namespace qm {

// What the player bought, for the shop's "Your purchases" list: every order that was sent, with
// its pack, price and state, newest first, kept in the preference store. The order journal
// writes it as its orders open, get their number and close.
class PurchaseHistory {
 public:
  static constexpr const char* kPreference = "Purchases";
  static constexpr size_t kMaxEntries = 50;

  enum class State { Waiting, Paid, Failed };

  struct Entry {
    std::string order;  // the order number (the app's own id until the server gave one)
    int64_t time = 0;   // Unix seconds when it was sent
    std::string productId;
    int32_t count = 0;
    double amount = 0;
    int32_t state = static_cast<int32_t>(State::Waiting);
    [[nodiscard]] State GetState() const;
  };

  // A sent order, waiting; one already listed under `order` is replaced.
  static void Opened(const std::string& order, const Commodity& commodity, int64_t time);
  // The order `from` is now known as `to`.
  static void Renamed(std::string_view from, const std::string& to);
  static void Closed(std::string_view order, State state);
  // Newest first; an unreadable list is logged and starts again.
  static std::vector<Entry> Entries();
  // The table key of a state's word ("Purchase_paid", ...).
  static std::string StateKey(State state);

 private:
  static void Write(const std::vector<Entry>& entries);
};

}  // namespace qm

#pragma once

#include <functional>
#include <string>

namespace qm {

// The platform's app store, which the game only initialises and asks to restore purchases.
// Answers come later on the frame loop, never from inside the call.
class AppStore {
 public:
  enum class Status { Ok, Unavailable };
  struct Answer {
    Status status = Status::Unavailable;
    std::string message;
  };
  struct RestoredProduct {
    std::string productId;
    bool ok = false;
    std::string message;
  };

  AppStore();
  virtual ~AppStore();
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  // The store made last, until it goes; nullptr when there is none.
  static AppStore* Main() { return main_; }
  // "Ok", "Unavailable".
  static const char* StatusName(Status status);

  virtual void Initialize(std::function<void(const Answer&)> done) = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  // `product` runs for each product the store gives back, then `done` once.
  virtual void RestorePurchases(std::function<void(const RestoredProduct&)> product,
                                std::function<void(const Answer&)> done) = 0;

 private:
  static inline AppStore* main_ = nullptr;
};

}  // namespace qm

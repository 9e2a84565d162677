/*
 * Exercises an app store that can sell nothing: both requests answer with an unavailable status
 * and a fixed message once the world has run a frame, in the order they were made. The second test
 * ends the store's life while a request is pending.
 */
#include "engine/services/unavailable_app_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/core_world.h"

namespace qm {
namespace {

TEST(UnavailableAppStore, InitialiseAndRestoreAnswerUnavailableOnTheNextFrame) {
  test::CoreWorld world;
  UnavailableAppStore store;
  EXPECT_EQ(AppStore::Main(), &store);
  std::vector<std::string> answers;
  int products = 0;
  store.Initialize([&](const AppStore::Answer& a) {
    answers.push_back(std::string("init ") + AppStore::StatusName(a.status) + " " + a.message);
  });
  store.RestorePurchases(
      [&](const AppStore::RestoredProduct&) { ++products; },
      [&](const AppStore::Answer& a) {
        answers.push_back(std::string("restore ") + AppStore::StatusName(a.status) + " " + a.message);
      });
  EXPECT_TRUE(answers.empty());  // never from inside the call
  world.Frame();
  const std::string says = std::string(" ") + UnavailableAppStore::kMessage;
  EXPECT_EQ(answers, (std::vector<std::string>{"init Unavailable" + says, "restore Unavailable" + says}));
  EXPECT_EQ(products, 0);
  EXPECT_FALSE(store.IsInitialized());
}

TEST(UnavailableAppStore, AnswersStillWaitingGoWithTheStore) {
  test::CoreWorld world;
  bool answered = false;
  {
    UnavailableAppStore store;
    // The lambda holds a reference to `answered`, which outlives the store, so a late call would
    // be seen after the frames below instead of passing unnoticed.
    store.Initialize([&](const AppStore::Answer&) { answered = true; });
  }
  EXPECT_EQ(AppStore::Main(), nullptr);
  world.Frames(2);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace qm

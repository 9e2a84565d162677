/*
 * Calls a list's listeners and compares the log they write with the expected order, above all when
 * a listener changes the list in the middle of a call. Listeners are either an object paired with
 * a member function or a free callable filed under an owner's address.
 */
#include "engine/core/callback_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Logs its name and the value passed. The list and victim pointers are needed only by the two
// operations that change the list during a call.
struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  CallbackList<int>* list = nullptr;
  Recorder* victim = nullptr;

  void Hit(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "o" + std::to_string(v)); }
  void RemoveVictim(int v) {
    // Logs before removing, so the log proves that this listener ran.
    Hit(v);
    list->Remove(victim, &Recorder::Hit);
  }
  void AddVictim(int v) {
    Hit(v);
    list->Add(victim, &Recorder::Hit);
  }
};

TEST(CallbackList, CallsInOrderAddedAndRemovesByIdentity) {
  std::vector<std::string> log;
  CallbackList<int> list;
  Recorder a{&log, "a"}, b{&log, "b"};
  list.Add(&a, &Recorder::Hit);
  list.Add(&b, &Recorder::Hit);
  list.Add(&a, &Recorder::Other);
  list.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "ao1"}));

  // Same object, other operation: only the named pair goes.
  list.Remove(&a, &Recorder::Hit);
  log.clear();
  list.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "ao2"}));
  EXPECT_EQ(list.Count(), 2u);
}

TEST(CallbackList, RemovalDuringCallSkipsTheRemovedOne) {
  std::vector<std::string> log;
  CallbackList<int> list;
  Recorder victim{&log, "v"};
  Recorder killer{&log, "k", &list, &victim};
  list.Add(&killer, &Recorder::RemoveVictim);
  list.Add(&victim, &Recorder::Hit);
  list.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"k1"}));
  // Only the remover is left, so the skipped listener is really gone from the list.
  EXPECT_EQ(list.Count(), 1u);
}

TEST(CallbackList, AdditionDuringCallWaitsForTheNextCall) {
  std::vector<std::string> log;
  CallbackList<int> list;
  Recorder added{&log, "n"};
  Recorder adder{&log, "a", &list, &added};
  list.Add(&adder, &Recorder::AddVictim);
  list.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
  // Without this the adder would run again and add its victim a second time.
  list.Remove(&adder, &Recorder::AddVictim);
  log.clear();
  list.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"n2"}));
}

TEST(CallbackList, FreeCallablesRemovedByOwnerEvenFromInsideTheirCall) {
  CallbackList<> list;
  int owner = 0;
  int calls = 0;
  list.Add(&owner, [&] {
    ++calls;
    list.RemoveOwner(&owner);  // the callable must survive its own removal
  });
  list.Invoke();
  list.Invoke();
  // The second call finds the list empty.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace qm

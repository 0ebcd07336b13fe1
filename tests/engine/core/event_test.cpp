// Multicast events: order, unsubscribing the same callback, changes while raising.
#include <gtest/gtest.h>

#include <thread>

#include "platform/event.h"

namespace {

// Checks that an event calls its listeners in subscription order and that a subscription can be
// removed by the key, or key and member function, it was made with. Listener packs who heard what
// into one number: id 2 hearing 1 writes 201, while Other writes the negated value.
struct Listener {
  std::vector<int>* seen;
  int id;
  void On(int v) { seen->push_back(id * 100 + v); }
  void Other(int v) { seen->push_back(-v); }
};

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesTheSameCallback) {
  kl::Event<int> e;
  std::vector<int> seen;
  Listener a{&seen, 1}, b{&seen, 2};
  EXPECT_FALSE(e.HasListeners());
  e.Raise(5);  // nobody listens: nothing happens
  e.Subscribe(&a, &Listener::On);
  e.Subscribe(&b, &Listener::On);
  e.Subscribe(&a, &Listener::Other);
  e.Raise(1);
  EXPECT_EQ(seen, (std::vector<int>{101, 201, -1}));
  e.Unsubscribe(&a, &Listener::On);
  seen.clear();
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{202, -2}));
}

TEST(Event, ACallbackMayUnsubscribeWhileTheEventIsRaised) {
  kl::Event<int> e;
  int calls = 0;
  e.Subscribe(&calls, [&](int) {
    ++calls;
    // The callback removes itself, so the first Raise makes two calls and the second only one: 3
    // in all.
    e.Unsubscribe(&calls);
  });
  e.Subscribe(&e, [&](int) { ++calls; });
  e.Raise(0);
  e.Raise(0);
  EXPECT_EQ(calls, 3);
}

TEST(Event, ConcurrentSubscribersAreNeverLost) {
  kl::Event<> e;
  std::vector<std::thread> threads;
  // Sized before the threads start, so each of the 400 subscriptions has its own stable address as
  // key.
  std::vector<int> keys(400);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i)
        e.Subscribe(&keys[static_cast<size_t>(t * 100 + i)], [] {});
    });
  }
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(e.ListenerCount(), 400u);
}

}  // namespace

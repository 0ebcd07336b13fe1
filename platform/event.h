#pragma once
// Multicast events: an ordered list of callbacks, raised in subscription order. Subscribing and
// unsubscribing replace the whole list with one atomic compare-and-swap, retried until it
// succeeds, so raising never needs a lock and a callback may (un)subscribe while being raised.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace kl {

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() : list_(std::make_shared<const List>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds `callback` under `key` (typically the subscriber's address). A key may hold one
  // callback per `tag` (for example one per member function).
  void Subscribe(const void* key, Callback callback, const void* tag = nullptr) {
    Replace([&](List& l) { l.push_back({key, tag, callback}); });
  }
  // Subscribes `owner->method`.
  template <class C>
  void Subscribe(C* owner, void (C::*method)(Args...)) {
    Subscribe(
        owner, [owner, method](Args... a) { (owner->*method)(a...); }, MethodTag(method));
  }
  // Removes what `key` subscribed (with this tag).
  void Unsubscribe(const void* key, const void* tag = nullptr) {
    Replace([&](List& l) {
      std::erase_if(l, [&](const Entry& e) { return e.key == key && e.tag == tag; });
    });
  }
  template <class C>
  void Unsubscribe(C* owner, void (C::*method)(Args...)) {
    Unsubscribe(owner, MethodTag(method));
  }

  // Removes every callback.
  void Clear() {
    Replace([](List& l) { l.clear(); });
  }

  bool HasListeners() const { return !Snapshot()->empty(); }
  size_t ListenerCount() const { return Snapshot()->size(); }

  // Calls every callback subscribed when the raise began, in order.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = Snapshot();
    for (const Entry& e : *snapshot)
      e.callback(args...);
  }

 private:
  struct Entry {
    const void* key;
    const void* tag;
    Callback callback;
  };
  using List = std::vector<Entry>;

  template <class C>
  static const void* MethodTag(void (C::*method)(Args...)) {
    // One distinct address per (class, method) pair.
    static std::vector<std::pair<void (C::*)(Args...), std::unique_ptr<char>>> tags;
    for (auto& [m, tag] : tags) {
      if (m == method) return tag.get();
    }
    tags.emplace_back(method, std::make_unique<char>());
    return tags.back().second.get();
  }

  // The current list. Not list_.load(): the standard library's load releases its internal lock
  // with relaxed order, so a reader's access is not ordered before a later replacement on
  // another thread (ThreadSanitizer reports it). A compare-exchange that cannot succeed (the
  // list is never null) hands back the current list and releases in sequential order.
  std::shared_ptr<const List> Snapshot() const {
    std::shared_ptr<const List> current;
    list_.compare_exchange_strong(current, current, std::memory_order_seq_cst,
                                  std::memory_order_seq_cst);
    return current;
  }

  template <class F>
  void Replace(F&& edit) {
    std::shared_ptr<const List> old = Snapshot();
    for (;;) {
      auto next = std::make_shared<List>(*old);
      edit(*next);
      std::shared_ptr<const List> replacement = std::move(next);
      if (list_.compare_exchange_weak(old, replacement)) return;
    }
  }

  mutable std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace kl

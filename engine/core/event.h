#pragma once
// Multicast events with subscribe and unsubscribe.
//
// Listeners may be added or removed while the event is being raised: a
// listener removed during a raise is not called afterwards; one added during
// a raise is called from the next raise on.
//
// A listener added with an owner belongs to that object: it is dropped when
// the owner is freed (at the end of the frame it was destroyed in), so
// nothing has to remove it by hand:
//
//   Currency::BalanceChanged.AddListener(*this, [this](int coins) { Show(coins); });
//
// Nothing is left behind either way: an owner that goes first takes its
// listeners out of the event, and an event that goes first stops watching
// the owners of its listeners.
//
// A behaviour that listens only while it is enabled subscribes in OnEnable,
// and the listener is dropped as the behaviour is disabled (or destroyed):
//
//   void CoinLabel::OnEnable() {
//     Currency::BalanceChanged.AddListenerWhileEnabled(*this, [this](int c) { Show(c); });
//   }
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  Event() = default;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Unwatch();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~Event() { Unwatch(); }

  Id AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
  // A listener that lives as long as `owner`.
  Id AddListener(const Object& owner, Listener fn) { return Add(std::move(fn), &owner); }
  // A listener that lives while the behaviour `owner` stays enabled: dropped
  // as it is next disabled or destroyed. Made when it is not enabled, it is
  // not added (0).
  template <typename B>
  requires requires(B& b, std::function<void()> f) {
    { b.isEnabledNow() } -> std::convertible_to<bool>;
    { b.WatchDisable(std::move(f)) } -> std::convertible_to<uint64_t>;
    b.UnwatchDisable(uint64_t{});
  }
  Id AddListenerWhileEnabled(B& owner, Listener fn) {
    if (!owner.isEnabledNow()) return 0;
    Id id = Add(std::move(fn), &owner);
    if (id == 0) return 0;
    State* s = state_.get();
    uint64_t key = owner.WatchDisable([s, id] { s->DropById(id, /*owner_freed=*/false); });
    Entry& e = s->listeners.back();
    e.unwatch_disable = [b = &owner, life = e.owner, key] {
      if (life.lock()) b->UnwatchDisable(key);
    };
    return id;
  }

  void RemoveListener(Id id) {
    if (!state_ || id == 0) return;
    for (auto& l : state_->listeners)
      if (l.id == id) Drop(l);
    state_->Compact();
  }
  void RemoveAllListeners() {
    if (!state_) return;
    for (auto& l : state_->listeners) Drop(l);
    state_->Compact();
  }
  int listenerCount() const {
    int n = 0;
    if (state_)
      for (auto& l : state_->listeners) n += l.id != 0;
    return n;
  }
  void Invoke(Args... args) {
    if (!state_) return;
    State& s = *state_;
    ++s.depth;
    size_t n = s.listeners.size();
    for (size_t i = 0; i < n; ++i) {
      if (s.listeners[i].id == 0) continue;
      Listener fn = s.listeners[i].fn;  // the listener may remove itself
      fn(args...);
    }
    --s.depth;
    s.Compact();
  }

 private:
  struct Entry {
    Id id;
    Listener fn;
    std::weak_ptr<LifeToken> owner;
    uint64_t watch = 0;  // the key of this entry's watcher on its owner
    // Takes back the watcher on the owner's next disable (while-enabled listeners).
    std::function<void()> unwatch_disable;
  };
  // On the heap, so owners' watchers keep pointing at it when the event moves.
  struct State {
    std::vector<Entry> listeners;
    Id next_id = 0;
    int depth = 0;
    void Compact() {
      if (depth > 0) return;
      std::erase_if(listeners, [](const Entry& e) { return e.id == 0; });
    }
    // The owner was freed (its watchers are going anyway) or disabled (its
    // disable watchers are being run): the entry goes, and only the other
    // watcher is taken back.
    void DropById(Id id, bool owner_freed) {
      for (auto& l : listeners)
        if (l.id == id) {
          if (!owner_freed && l.watch)
            if (auto token = l.owner.lock()) token->Unwatch(l.watch);
          l.id = 0;
          l.watch = 0;
          l.unwatch_disable = nullptr;
          l.fn = nullptr;
        }
      Compact();
    }
  };

  Id Add(Listener fn, const Object* owner) {
    if (!state_) state_ = std::make_unique<State>();
    State* s = state_.get();
    Id id = ++s->next_id;
    Entry e{id, std::move(fn), {}, 0, {}};
    if (owner) {
      auto token = owner->life().lock();
      if (!token) return 0;  // an owner being freed takes no new listeners
      e.owner = token;
      e.watch = token->Watch([s, id] { s->DropById(id, /*owner_freed=*/true); });
    }
    s->listeners.push_back(std::move(e));
    return id;
  }
  static void Drop(Entry& l) {
    if (l.watch)
      if (auto token = l.owner.lock()) token->Unwatch(l.watch);
    if (l.unwatch_disable) l.unwatch_disable();
    l.unwatch_disable = nullptr;
    l.watch = 0;
    l.id = 0;
  }
  void Unwatch() {
    if (!state_) return;
    for (auto& l : state_->listeners) {
      if (l.watch)
        if (auto token = l.owner.lock()) token->Unwatch(l.watch);
      if (l.unwatch_disable) l.unwatch_disable();
    }
  }

  std::unique_ptr<State> state_;
};

}  // namespace engine

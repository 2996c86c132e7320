#pragma once
// Multicast events with subscribe and unsubscribe.
//
// Listeners may be added or removed while the event is being raised: a
// listener removed during a raise is not called afterwards; one added during
// a raise is called from the next raise on.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  Id AddListener(Listener fn) {
    Id id = ++next_id_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(Id id) {
    for (auto& l : listeners_)
      if (l.id == id) l.id = 0;
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.id = 0;
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (auto& l : listeners_) n += l.id != 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].id == 0) continue;
      Listener fn = listeners_[i].fn;  // the listener may remove itself
      fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    Id id;
    Listener fn;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> listeners_;
  Id next_id_ = 0;
  int depth_ = 0;
};

}  // namespace engine

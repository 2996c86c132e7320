#pragma once
// The contact pairs of a physics world and their enter, stay and exit reports,
// shared by the 2D and 3D worlds (included by their .cpp files).
//
// A world records pairs while it steps (Get, and its own per-pair Data), then
// calls Dispatch once: each pair's state after the step decides what it
// reports. A pair that began during the step reports enter even when it no
// longer touches (then exit right after): a world that knows of such brief
// contacts marks them `began`. Handlers may end pairs or destroy colliders
// while reports run; such pairs report nothing more, and a collider that goes
// away ends its pairs at once (Kill), reporting their exits.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

enum class ContactKind : uint8_t { Enter, Stay, Exit };

template <typename Collider, typename Data>
class ContactTracker {
 public:
  struct Pair {
    uint64_t key = 0;
    Collider* a = nullptr;  // the lower id
    Collider* b = nullptr;
    bool active = false;        // enter reported, exit not yet
    bool began = false;         // began since the last dispatch
    bool exit_pending = false;  // exit decided, not yet reported
    bool dead = false;
    bool trigger = false;
    Data data;
  };

  static uint64_t Key(const Collider& x, const Collider& y) {
    uint64_t a = x.id(), b = y.id();
    if (a > b) std::swap(a, b);
    return (a << 32) | b;
  }

  Pair* Find(uint64_t key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &pairs_[it->second];
  }
  Pair* Find(const Collider& x, const Collider& y) { return Find(Key(x, y)); }
  // The live pair of x and y, or a fresh one.
  Pair& Get(Collider& x, Collider& y) {
    uint64_t key = Key(x, y);
    Pair* p = Find(key);
    if (!p) {
      index_.emplace(key, static_cast<uint32_t>(pairs_.size()));
      pairs_.emplace_back();
      p = &pairs_.back();
    } else if (!p->dead) {
      return *p;
    }
    *p = Pair{};
    p->key = key;
    p->a = x.id() < y.id() ? &x : &y;
    p->b = x.id() < y.id() ? &y : &x;
    p->trigger = x.isTrigger() || y.isTrigger();
    return *p;
  }

  void Reserve(size_t n) {
    pairs_.reserve(n);
    events_.reserve(n);
  }
  std::vector<Pair>& pairs() { return pairs_; }
  const std::vector<Pair>& pairs() const { return pairs_; }
  bool dispatching() const { return dispatching_ > 0; }
  // Pairs whose enter was reported and exit not yet.
  int activeCount() const {
    int n = 0;
    for (const Pair& p : pairs_) n += !p.dead && p.active;
    return n;
  }

  // Decides from `touching(pair)` what each pair reports, then reports it
  // through `deliver(pair, kind)`.
  template <typename Touching, typename Deliver>
  void Dispatch(const Touching& touching, const Deliver& deliver) {
    events_.clear();
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
      Pair& p = pairs_[i];
      if (p.dead) continue;
      bool touches = touching(p);
      if (!p.active) {
        if (touches || p.began) {
          events_.push_back({i, ContactKind::Enter});
          p.active = true;
          if (!touches) {  // began and ended within the step
            events_.push_back({i, ContactKind::Exit});
            p.active = false;
            p.exit_pending = true;
          }
        } else {
          p.dead = true;
          need_compact_ = true;
        }
      } else if (touches) {
        events_.push_back({i, ContactKind::Stay});
      } else {
        events_.push_back({i, ContactKind::Exit});
        p.active = false;
        p.exit_pending = true;
      }
      p.began = false;
    }
    ++dispatching_;
    std::vector<Event> list;
    list.swap(events_);
    for (const Event& e : list) {
      Pair& p = pairs_[e.pair];
      if (p.dead) continue;
      if (e.kind == ContactKind::Exit) {
        if (!p.exit_pending) continue;
        p.exit_pending = false;
        deliver(p, e.kind);
        pairs_[e.pair].dead = true;
        need_compact_ = true;
      } else {
        deliver(p, e.kind);
      }
    }
    list.clear();
    events_.swap(list);  // keeps its capacity: a steady step allocates nothing
    --dispatching_;
    if (dispatching_ == 0 && need_compact_) Compact();
  }

  // Ends every pair of a collider that goes away, reporting exits at once.
  template <typename Deliver>
  void Kill(const Collider& c, const Deliver& deliver) {
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
      Pair& p = pairs_[i];
      if (p.dead || (p.a != &c && p.b != &c)) continue;
      bool report = p.active || p.exit_pending;
      p.active = false;
      p.exit_pending = false;
      if (report) {
        ++dispatching_;
        deliver(p, ContactKind::Exit);
        --dispatching_;
      }
      // Reports may have grown the table; look the pair up again.
      Pair& q = pairs_[i];
      q.dead = true;
      q.a = q.b = nullptr;
      need_compact_ = true;
    }
    if (dispatching_ == 0 && need_compact_) Compact();
  }

  // Reports `kind` to both sides, the lower id first, through
  // `side(pair, self, other)` for each side `has(collider)` says listens. The
  // first side's handlers may end the pair or destroy a collider.
  template <typename Has, typename Side>
  void DeliverBoth(Pair& p, ContactKind kind, const Has& has, const Side& side) {
    Collider* a = p.a;
    Collider* b = p.b;
    uint64_t key = p.key;
    bool ha = has(*a), hb = has(*b);
    if (!ha && !hb) return;
    Ref<Collider> ra(a), rb(b);
    if (ha) side(p, *a, *b);
    if (!ra || !rb) return;
    Pair* again = Find(key);
    if (!again || again->a != a) return;
    if (kind != ContactKind::Exit && again->dead) return;
    if (hb) side(*again, *b, *a);
  }

  // Calls `call(handler)` for each Handler component of the receivers (the
  // collider's object, then its body's when that is another), in component
  // order. Stops when either collider goes or, for enter and stay, the pair ends.
  template <typename Handler, typename Call>
  void CallHandlers(GameObject* const (&receivers)[2], uint64_t key, Collider& self,
                    Collider& other, ContactKind kind, const Call& call) {
    Ref<Collider> rself(&self), rother(&other);
    // One handler list per nesting level (handlers may cause nested reports),
    // kept between steps so a steady step allocates nothing.
    static thread_local std::deque<std::vector<std::pair<Ref<Component>, Handler*>>> pool;
    static thread_local size_t depth = 0;
    if (pool.size() <= depth) pool.resize(depth + 1);
    auto& handlers = pool[depth];
    struct DepthGuard {
      size_t& d;
      ~DepthGuard() { --d; }
    } guard{++depth};
    for (GameObject* go : receivers) {
      if (!go || !go->activeInHierarchy() || go->destroy_pending()) continue;
      handlers.clear();
      for (auto& comp : go->components())
        if (auto* h = dynamic_cast<Handler*>(comp.get())) handlers.emplace_back(comp.get(), h);
      for (auto& [ref, h] : handlers) {
        if (!ref || !rself || !rother) return;
        if (kind != ContactKind::Exit) {
          Pair* now = Find(key);
          if (!now || now->dead) return;
        }
        call(*h);
      }
    }
  }

 private:
  struct Event {
    uint32_t pair;
    ContactKind kind;
  };
  void Compact() {
    size_t w = 0;
    for (size_t r = 0; r < pairs_.size(); ++r) {
      if (pairs_[r].dead) continue;
      if (w != r) pairs_[w] = pairs_[r];
      ++w;
    }
    pairs_.resize(w);
    index_.clear();
    for (uint32_t i = 0; i < pairs_.size(); ++i) index_.emplace(pairs_[i].key, i);
    need_compact_ = false;
  }

  std::vector<Pair> pairs_;
  std::unordered_map<uint64_t, uint32_t> index_;
  std::vector<Event> events_;
  bool need_compact_ = false;
  int dispatching_ = 0;
};

}  // namespace engine

// Sequences: tweens and callbacks placed on one timeline.
#include <algorithm>

#include "engine/log/log.h"
#include "engine/tween/tween.h"

namespace engine {
namespace tween_detail {

// Keeps the entries sorted by start time and a cursor, cur_pos_ within cur_loop_. Each render
// moves the cursor to the new position and lets the entries in turn react to that step.
class SequenceCore : public TweenCore {
 public:
  struct Entry {
    double at;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    int order;
  };

  bool IsSequence() const override { return true; }

  // The length is read before the tween is moved into the entry. The timeline only grows: with a
  // duration of 1 s, a 0.4 s tween at 0.8 makes it 1.2 s, while a callback at 0.5 leaves it alone.
  void Add(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    double length = tween ? tween->EndElapsed() : 0.0;
    entries_.push_back({at, std::move(tween), std::move(callback), next_order_++});
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.at < b.at || (a.at == b.at && a.order < b.order);
    });
    duration = static_cast<float>(std::max<double>(duration, at + length));
  }
  void Shift(double by) {
    for (Entry& e : entries_) e.at += by;
    duration = static_cast<float>(duration + by);
  }
  // Start time that Join reuses. Append sets it to the new tween's start and Prepend to 0; Insert
  // leaves it alone.
  double last_start = 0;

  // `loop` and `pos` (timeline seconds within the loop) come from Render.
  void RenderTimeline(int loop, double pos) override {
    double d = duration;
    // The old loop is finished before the new one begins, so its last entries are not skipped.
    // With Restart and a duration of 1 s, going from 0.9 to 0.1 of the next loop passes 0.9 to 1,
    // resets the children, then passes 0 to 0.1.
    if (loop != cur_loop_) {
      bool prev_forward = !(loop_type == LoopType::Yoyo && cur_loop_ % 2 == 1);
      Pass(cur_pos_, prev_forward ? d : 0.0);
      // A callback run by the pass may have killed the sequence.
      if (killed) return;
      if (loop_type != LoopType::Yoyo) ResetChildren();
      cur_pos_ = (loop_type == LoopType::Yoyo && loop % 2 == 1) ? d : 0.0;
      cur_loop_ = loop;
      // A Yoyo loop with an odd index starts at the end of the timeline, so it is not a fresh run
      // from 0.
      fresh_ = loop_type != LoopType::Yoyo || loop % 2 == 0;
    }
    Pass(cur_pos_, pos);
    cur_pos_ = pos;
  }

  void ResetChildren() override {
    // Latest first, so that the earliest start values win on a shared target.
    for (size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (!e.tween || e.tween->killed) continue;
      TweenCore& c = *e.tween;
      if (c.started && !c.TargetLost()) c.Apply(0.f, 0);
      // Visit skips complete children on the way forward, so the flag must be cleared for the next
      // loop to play them.
      c.complete = false;
      c.completed_loops = 0;
      c.elapsed = 0;
    }
    fresh_ = true;
  }

  void KillChildren() override {
    for (Entry& e : entries_)
      if (e.tween) e.tween->MarkKilled();
  }

 private:
  void Pass(double from, double to) {
    bool forward = to >= from;
    if (forward) {
      for (size_t i = 0; i < entries_.size() && !killed; ++i) Visit(entries_[i], from, to, true);
    } else {
      for (size_t i = entries_.size(); i-- > 0 && !killed;) Visit(entries_[i], from, to, false);
    }
    fresh_ = false;
  }

  void Visit(Entry& e, double from, double to, bool forward) {
    if (!e.tween) {
      if (!forward) return;
      // The window leaves out its lower end so that a callback on the border of two passes runs
      // once: passes 0 to 0.1 and 0.1 to 0.2 run a callback at 0.1 in the first only. A fresh pass
      // includes the lower end, or a callback at 0 would be missed.
      bool hit = fresh_ ? (from <= e.at && e.at <= to) : (from < e.at && e.at <= to);
      if (hit && e.callback) {
        // The copy keeps the callable alive if it adds to the sequence and the vector moves its
        // entries.
        std::function<void()> fn = e.callback;
        fn();
      }
      return;
    }
    TweenCore& c = *e.tween;
    if (c.killed) return;
    if (c.TargetLost()) {
      c.MarkKilled();
      return;
    }
    double length = c.EndElapsed();
    if (forward) {
      if (to < e.at) return;
      if (c.complete) return;
      double local = to - e.at;
      // Time past the child's end is cut off: a 0.2 s child at 0.5 with the cursor at 0.8 renders
      // at 0.2, not 0.3.
      c.Render(std::min(local, length), local >= length, false);
    } else {
      if (from < e.at && !c.started) return;
      // Once the cursor lies before the child's start this gives 0, which takes the child back to
      // its beginning.
      double local = std::clamp(to - e.at, 0.0, length);
      c.complete = false;
      if (c.started) c.Render(local, false, false);
    }
  }

  std::vector<Entry> entries_;
  int next_order_ = 0;
  int cur_loop_ = 0;
  double cur_pos_ = 0;
  bool fresh_ = true;
};

}  // namespace tween_detail

using tween_detail::TweenCore;

// ---- SequenceHandle ---------------------------------------------------------

namespace {
// Returns null for an expired, killed or plain tween, which turns the builder methods below into
// no-ops.
tween_detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) {
  if (!c || c->killed || !c->IsSequence()) return nullptr;
  return static_cast<tween_detail::SequenceCore*>(c.get());
}

// Moves a tween from its manager to the sequence. On null the caller leaves the timeline as it
// was.
std::shared_ptr<TweenCore> Adopt(TweenCore& seq, const TweenHandle& tween) {
  std::shared_ptr<TweenCore> child = tween.core();
  if (!child || child->killed) {
    Log::Error("Sequence: the tween to add is no longer active");
    return nullptr;
  }
  if (child->parent || child.get() == &seq) {
    Log::Error("Sequence: the tween to add already belongs to a sequence");
    return nullptr;
  }
  if (child->loops < 0) {
    Log::Warning("Sequence: endless loops inside a sequence play once");
    child->loops = 1;
  }
  if (child->speed_based && !child->started) {
    Log::Warning("Sequence: a speed-based tween inside a sequence uses its speed as a duration");
    child->speed_based = false;
  }
  child->parent = &seq;
  child->auto_kill = false;  // it lives as long as the sequence (loops replay it)
  child->playing = true;
  child->dir = 1;
  child->anchor_elapsed = 0;
  if (child->manager) child->manager->Detach(*child);
  return child;
}
}  // namespace

// Appends at the end of the whole timeline, not of the last added tween: after a 0.2 s tween
// joined by a 0.5 s one, the next starts at 0.5.
SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    double at = s->duration;
    s->last_start = at;
    s->Add(at, std::move(child), nullptr);
  }
  return *this;
}
SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) s->Add(s->last_start, std::move(child), nullptr);
  return *this;
}
SequenceHandle& SequenceHandle::Prepend(TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    // The shift comes before Add so that the new child itself stays at 0.
    s->Shift(child->EndElapsed());
    s->last_start = 0;
    s->Add(0, std::move(child), nullptr);
  }
  return *this;
}
SequenceHandle& SequenceHandle::Insert(float at, TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) s->Add(std::max(0.f, at), std::move(child), nullptr);
  return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
  auto* s = AsSequence(core_.lock());
  if (s) s->Add(s->duration, nullptr, std::move(fn));
  return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
  auto* s = AsSequence(core_.lock());
  if (s) s->Add(std::max(0.f, at), nullptr, std::move(fn));
  return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  auto* s = AsSequence(core_.lock());
  // A gap needs no entry; the longer duration alone pushes later appends back.
  if (s) s->duration += std::max(0.f, seconds);
  return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  auto* s = AsSequence(core_.lock());
  if (s) s->Shift(std::max(0.f, seconds));
  return *this;
}

SequenceHandle Tween::Sequence() {
  return SequenceHandle(Add(std::make_shared<tween_detail::SequenceCore>()).core());
}

}  // namespace engine

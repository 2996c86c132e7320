// Events, and listeners owned by an object.
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Adds nothing to Behaviour: the tests only need a component whose life and enabled state can own
// a listener.
class Listener : public Behaviour {};

// How many watchers are registered on the object's life. The object must still exist, because the
// result of lock() is used without a check.
size_t WatcherCount(const Object& o) { return o.life().lock()->watchers.size(); }

TEST(OwnedListeners, AListenerWhoseOwnerIsDestroyedIsNotCalledAndLeavesNothingBehind) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Event<int> changed;
  // The use count shows whether the event still holds the closure: 2 with the listener's copy, 1
  // once that copy has been destroyed.
  auto captured = std::make_shared<int>(0);
  Listener& owner = scene.Create("Owner").AddComponent<Listener>();
  int calls = 0;
  changed.AddListener(owner, [&calls, captured](int) { ++calls; });
  // The free listener adds 100 and the owned one 1, so the total tells who was called: 101 after
  // one raise with both, 202 after two, then 302 when only the free one hears the third.
  changed.AddListener([&calls](int) { calls += 100; });
  EXPECT_EQ(WatcherCount(owner), 1u);
  changed.Invoke(1);
  EXPECT_EQ(calls, 101);
  EXPECT_EQ(captured.use_count(), 2);

  // Only queues the object; the owner and its listener last until the Frame below.
  Object::Destroy(&owner.gameObject());
  changed.Invoke(2);
  EXPECT_EQ(calls, 202) << "still called until the end of the frame it was destroyed in";
  h.Frame();
  changed.Invoke(3);
  EXPECT_EQ(calls, 302) << "the owned listener is gone, the other stays";
  EXPECT_EQ(changed.listenerCount(), 1);
  EXPECT_EQ(captured.use_count(), 1) << "what the listener held is released";
}

TEST(OwnedListeners, AnOwnerDestroyedByItsOwnListenerDuringARaise) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Event<> raised;
  GameObject& go = scene.Create("Owner");
  Listener& owner = go.AddComponent<Listener>();
  std::vector<std::string> calls;
  raised.AddListener(owner, [&] {
    calls.push_back("first");
    // The owner goes while Invoke is still walking the listeners, so its second listener must be
    // skipped although it was there when the raise began. The free one after it must still run.
    Object::DestroyImmediate(&go);
  });
  raised.AddListener(owner, [&] { calls.push_back("second"); });
  raised.AddListener([&] { calls.push_back("free"); });
  raised.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "free"}));
  EXPECT_EQ(raised.listenerCount(), 1);
}

TEST(OwnedListeners, AnEventThatGoesFirstStopsWatchingTheOwner) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Listener& owner = scene.Create("Owner").AddComponent<Listener>();
  {
    Event<> short_lived;
    short_lived.AddListener(owner, [] {});
    Event<> removed;
    auto id = removed.AddListener(owner, [] {});
    // One watcher for each of the two events, both on the same owner.
    EXPECT_EQ(WatcherCount(owner), 2u);
    removed.RemoveListener(id);
    EXPECT_EQ(WatcherCount(owner), 1u);
  }
  // The end of the block destroyed short_lived, which took its watcher along; the other had
  // already gone with RemoveListener.
  EXPECT_EQ(WatcherCount(owner), 0u);
  Object::Destroy(&owner.gameObject());
  h.Frame();  // freeing the owner touches no event
}

TEST(OwnedListeners, AMovedEventKeepsItsOwnedListeners) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Listener& owner = scene.Create("Owner").AddComponent<Listener>();
  int calls = 0;
  Event<> first;
  first.AddListener(owner, [&] { ++calls; });
  // What watches the owner has to follow the listener into the new event. If it stayed behind with
  // `first`, destroying the owner below would leave the listener in `moved`.
  Event<> moved = std::move(first);
  moved.Invoke();
  EXPECT_EQ(calls, 1);
  Object::Destroy(&owner.gameObject());
  h.Frame();
  moved.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(moved.listenerCount(), 0);
}

TEST(Events, ListenersAddedOrRemovedDuringARaise) {
  Event<> e;
  std::vector<int> calls;
  // Declared before the first listener, which captures it by reference and reads it only when
  // raised, after the real id has been assigned.
  Event<>::Id second = 0;
  // Runs first and changes the list under the raise: the second listener goes before its turn, and
  // the one added here waits for the next raise.
  e.AddListener([&] {
    calls.push_back(1);
    e.RemoveListener(second);
    e.AddListener([&] { calls.push_back(3); });
  });
  second = e.AddListener([&] { calls.push_back(2); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  e.Invoke();
  // The second raise calls 1 and then the 3 added by the first raise. It also removes an id that
  // is already gone, which must do no harm, and adds another 3 that this raise does not call.
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

// Subscribes in OnEnable, the listener dropped as it is disabled.
class EnabledListener : public Behaviour {
 public:
  // Both pointers must be set before the first OnEnable: it uses `event` at once, and the listener
  // writes through `calls`.
  Event<int>* event = nullptr;
  int* calls = nullptr;
  Event<int>::Id id = 0;
  void OnEnable() override {
    // Subscribes on each enable without removing anything first, which is right only because the
    // disable has already dropped the earlier listener.
    id = event->AddListenerWhileEnabled(*this, [this](int n) { *calls += n; });
  }
};

struct EnabledFixture {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  int calls = 0;
  // The object is inactive while the component is added, so OnEnable does not run until event and
  // calls are set. SetActive(true) then makes the first subscription.
  EnabledListener& Make(Event<int>& event) {
    GameObject& go = scene.Create("Owner");
    go.SetActive(false);
    auto& l = go.AddComponent<EnabledListener>();
    l.event = &event;
    l.calls = &calls;
    go.SetActive(true);
    return l;
  }
};

TEST(WhileEnabledListeners, HeardOnlyWhileTheOwnerIsEnabledAndNothingIsLeftBehind) {
  EnabledFixture f;
  Event<int> changed;
  EnabledListener& owner = f.Make(changed);
  EXPECT_NE(owner.id, 0u);
  // The raises use 1, 10, 100 and 1000, so the total spells out which were heard: 101 means the
  // first and the third.
  changed.Invoke(1);
  EXPECT_EQ(f.calls, 1);

  owner.SetEnabled(false);
  EXPECT_EQ(changed.listenerCount(), 0);
  EXPECT_EQ(WatcherCount(owner), 0u);
  changed.Invoke(10);
  EXPECT_EQ(f.calls, 1);

  // Enabled again it subscribes once more: heard once, not twice.
  owner.SetEnabled(true);
  changed.Invoke(100);
  EXPECT_EQ(f.calls, 101);
  owner.gameObject().SetActive(false);  // deactivation disables too
  changed.Invoke(1000);
  EXPECT_EQ(f.calls, 101);
  owner.gameObject().SetActive(true);
  // One listener after the second re-enable as well: subscriptions do not pile up.
  EXPECT_EQ(changed.listenerCount(), 1);

  Object::Destroy(&owner.gameObject());
  f.h.Frame();
  changed.Invoke(5);
  EXPECT_EQ(f.calls, 101);
  EXPECT_EQ(changed.listenerCount(), 0);
}

TEST(WhileEnabledListeners, NotAddedForADisabledOwnerAndSafeWhenTheEventGoesFirst) {
  EnabledFixture f;
  // Held by pointer so that the test can end the event while its owner lives on.
  auto changed = std::make_unique<Event<int>>();
  EnabledListener& owner = f.Make(*changed);
  owner.SetEnabled(false);
  // An id of 0 means that no listener was added; the ids of real listeners differ from it.
  EXPECT_EQ(changed->AddListenerWhileEnabled(owner, [](int) {}), 0u);
  EXPECT_EQ(changed->listenerCount(), 0);

  owner.SetEnabled(true);
  EXPECT_EQ(changed->listenerCount(), 1);
  changed.reset();  // the event stops watching its owner's next disable
  EXPECT_EQ(WatcherCount(owner), 0u);
  // Must reach nothing of the event, which is gone. The owner's `event` pointer dangles by now, so
  // it must not be enabled again: OnEnable would use it.
  owner.SetEnabled(false);
  Object::Destroy(&owner.gameObject());
  f.h.Frame();
  EXPECT_EQ(f.calls, 0);
}

}  // namespace
}  // namespace engine

// Events, and listeners owned by an object.
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

class Listener : public Behaviour {};

size_t WatcherCount(const Object& o) { return o.life().lock()->watchers.size(); }

TEST(OwnedListeners, AListenerWhoseOwnerIsDestroyedIsNotCalledAndLeavesNothingBehind) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Event<int> changed;
  auto captured = std::make_shared<int>(0);
  Listener& owner = scene.Create("Owner").AddComponent<Listener>();
  int calls = 0;
  changed.AddListener(owner, [&calls, captured](int) { ++calls; });
  changed.AddListener([&calls](int) { calls += 100; });
  EXPECT_EQ(WatcherCount(owner), 1u);
  changed.Invoke(1);
  EXPECT_EQ(calls, 101);
  EXPECT_EQ(captured.use_count(), 2);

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
    EXPECT_EQ(WatcherCount(owner), 2u);
    removed.RemoveListener(id);
    EXPECT_EQ(WatcherCount(owner), 1u);
  }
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
  Event<>::Id second = 0;
  e.AddListener([&] {
    calls.push_back(1);
    e.RemoveListener(second);
    e.AddListener([&] { calls.push_back(3); });
  });
  second = e.AddListener([&] { calls.push_back(2); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

}  // namespace
}  // namespace engine

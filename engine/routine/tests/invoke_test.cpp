// Delayed calls by name and the frame-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Adds nothing to Behaviour; the tests need only a component that can own delayed calls.
class Host : public Behaviour {};

TEST(Invoke, SeveralCopiesRunAtTheirTimesAndCancelStopsThemAll) {
  testing::Harness h;
  Host& host = h.engine().CreateScene("T").Create("H").AddComponent<Host>();
  int calls = 0;
  host.Invoke(
      "Tick", [&] { ++calls; }, 0.5f);
  host.Invoke(
      "Tick", [&] { ++calls; }, 1.0f);
  // Adds 100 instead of 1, so the single counter tells this call apart from the "Tick" ones.
  host.Invoke(
      "Other", [&] { calls += 100; }, 0.00002f);
  EXPECT_TRUE(host.IsInvoking("Tick"));
  h.Frame();
  EXPECT_EQ(calls, 100) << "a tiny delay means the next frame";
  // Reaches the 0.5 s copy but not the 1.0 s one: 100 + 1 = 101.
  h.Advance(0.5);
  EXPECT_EQ(calls, 101);
  // Puts a second "Tick" beside the 1.0 s copy still waiting. The later 1 s advance covers both
  // due times, so an unchanged 101 shows that one cancel dropped both.
  host.Invoke(
      "Tick", [&] { ++calls; }, 0.2f);
  host.CancelInvoke("Tick");
  EXPECT_FALSE(host.IsInvoking("Tick"));
  h.Advance(1);
  EXPECT_EQ(calls, 101);
}

TEST(Invoke, RepeatingAndDestroyedOwner) {
  testing::Harness h;
  GameObject& go = h.engine().CreateScene("T").Create("H");
  Host& host = go.AddComponent<Host>();
  int calls = 0;
  host.InvokeRepeating(
      "Beat", [&] { ++calls; }, 0.1f, 0.25f);
  // The next beat would fall at 0.85, well past 0.62.
  h.Advance(0.62);
  EXPECT_EQ(calls, 3);  // 0.1, 0.35, 0.6
  Object::Destroy(&go);
  h.Advance(1);
  EXPECT_EQ(calls, 3);
}

TEST(Invoke, ScaledTimeStopsThemAtTimeScaleZero) {
  testing::Harness h;
  Host& host = h.engine().CreateScene("T").Create("H").AddComponent<Host>();
  bool ran = false;
  host.Invoke(
      "Later", [&] { ran = true; }, 0.1f);
  // Set after the Invoke, so what freezes is a delay already running.
  Time::SetTimeScale(0);
  h.Advance(1);
  EXPECT_FALSE(ran);
  Time::SetTimeScale(1);
  h.Advance(0.2);
  EXPECT_TRUE(ran);
}

TEST(FrameQueue, CallbacksFromAnotherThreadRunOnTheFrameThreadInOrder) {
  testing::Harness h;
  std::vector<int> order;
  std::thread::id frame_thread = std::this_thread::get_id();
  bool all_on_frame_thread = true;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      h.engine().queue().Post([&, i] {
        order.push_back(i);
        all_on_frame_thread &= std::this_thread::get_id() == frame_thread;
      });
  });
  // Joining before the frame means all 100 posts are queued by then, and only the frame's
  // callbacks touch `order`.
  worker.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
  h.Frame();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(all_on_frame_thread);
}

}  // namespace
}  // namespace engine

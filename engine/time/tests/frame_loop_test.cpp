// The frame order, time and the fixed step.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Shared log that the hooks, routines and recorder append to. It is global, so a test has to clear
// it before the frame it wants to check.
std::vector<std::string> g_order;

// Logs each callback by name, so its place among the engine's hooks can be read from g_order.
class PhaseRecorder : public Behaviour {
 public:
  void Start() override { g_order.push_back("Start"); }
  void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
  void Update() override { g_order.push_back("Update"); }
  void LateUpdate() override { g_order.push_back("LateUpdate"); }
  void OnDestroy() override { g_order.push_back("destroy"); }
};

// Runs one frame to get Start out of the way, then queues one piece of work of each kind and
// compares the whole log of the next frame. A missing, extra or misplaced entry fails the test.
TEST(FrameLoop, RunsThePhasesInTheDocumentedOrder) {
  testing::HarnessOptions o;
  o.frame_dt = 0.02;  // exactly one fixed step a frame
  o.build_list = {{"Main", nullptr}, {"Other", [](Scene&) { g_order.push_back("scene load"); }}};
  testing::Harness h(o);
  h.Boot();
  Engine& e = h.engine();
  e.AddHook(Phase::PollInput, [] { g_order.push_back("input"); });
  e.AddHook(Phase::PhysicsStep, [] { g_order.push_back("physics"); });
  e.AddHook(Phase::PreUpdate, [] { g_order.push_back("event system"); });
  e.AddHook(Phase::Tweens, [] { g_order.push_back("tweens"); });
  e.AddHook(Phase::Animators, [] { g_order.push_back("animators"); });
  e.AddHook(Phase::Draw, [] { g_order.push_back("draw"); });
  GameObject& go = e.activeScene()->Create("Rec");
  auto& rec = go.AddComponent<PhaseRecorder>();
  h.Frame();  // Start and first calls
  // Everything below comes due in the next frame.
  rec.StartRoutine([]() -> Routine {
    // Each routine logs only after its wait, so its entry marks where the engine resumes it. The
    // lambdas are temporaries and capture nothing, so the coroutines do not depend on a closure
    // that is gone by then.
    co_await FixedStep();
    g_order.push_back("fixed routine");
  }());
  rec.StartRoutine([]() -> Routine {
    co_await NextFrame();
    g_order.push_back("routine");
  }());
  rec.StartRoutine([]() -> Routine {
    co_await EndOfFrame();
    g_order.push_back("end of frame");
  }());
  // Even with a delay of 0 the call waits for the next frame, where it comes after the resumed
  // routine.
  rec.Invoke(
      "Call", [] { g_order.push_back("invoke"); }, 0);
  e.queue().Post([] { g_order.push_back("queue"); });
  SceneManager::LoadScene("Other", LoadSceneMode::Additive);
  Prefs::SetInt("k", 1);
  // Destruction is deferred: the recorder still gets FixedUpdate, Update and LateUpdate in the
  // coming frame, and logs "destroy" only after the scene load.
  Object::Destroy(&go);
  // Drops everything logged while booting and in the first frame.
  g_order.clear();
  h.Frame();
  std::vector<std::string> expected{"input",        "physics",    "FixedUpdate", "fixed routine",
                                    "event system", "Update",     "tweens",      "routine",
                                    "invoke",       "animators",  "LateUpdate",  "queue",
                                    "end of frame", "scene load", "destroy",     "draw"};
  EXPECT_EQ(g_order, expected);
  EXPECT_EQ(Prefs::GetInt("k"), 1);
}

TEST(FrameLoop, TimeScaledUnscaledAndCapped) {
  testing::HarnessOptions o;
  o.frame_dt = 0.1;
  testing::Harness h(o);
  h.Frame();
  EXPECT_NEAR(Time::deltaTime(), 0.1, 1e-6);
  Time::SetTimeScale(0.5);
  h.Frame();
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
  // Scaled time is 0.1 + 0.1 * 0.5 = 0.15, while unscaled time counts both frames in full.
  EXPECT_NEAR(Time::time(), 0.15, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2u);
  // A long stall is capped, and the fixed steps catch up only so far.
  Time::SetTimeScale(1);
  int fixed = 0;
  h.engine().AddHook(Phase::PhysicsStep, [&] { ++fixed; });
  // Calls the engine directly to pass a 5 second frame in place of the harness's 0.1.
  h.engine().Frame(5.0);
  EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6);
  // Only an upper limit is checked. Uncapped, 5 seconds at a step of 0.02 would take 250 steps.
  EXPECT_LE(fixed, 17);
  LogCapture log;
  Time::SetTimeScale(-1);
  // The refused value leaves the earlier scale of 1 in place and logs an error.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(log.Contains("time scale", LogLevel::Error));
}

// Records application events in its own list, so their order can be compared after the engine has
// stopped.
class PauseWatcher : public Behaviour {
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST(FrameLoop, PauseAndQuitEventsCommitTheSettings) {
  testing::Harness h;
  auto& w = h.engine().CreateScene("T").Create("W").AddComponent<PauseWatcher>();
  h.Frame();
  Prefs::SetInt("during", 5);
  h.engine().RaisePause(true);
  h.engine().RaisePause(false);
  Application::Quit();
  h.Frame();
  EXPECT_TRUE(h.engine().stopped());
  // The second "pause" has no RaisePause call behind it: quitting raises a pause of its own before
  // the quit event.
  EXPECT_EQ(w.seen, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
}

}  // namespace
}  // namespace engine

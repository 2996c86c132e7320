/*
 * Drives a panel through showing and hiding, with and without an animation, and checks its state,
 * its visibility and its callbacks. PanelFixture builds a hidden panel with one dependent object
 * and steps frames of fixed length. An animated request leaves the panel in an in-between state
 * until the animator arrives, and then the completion hook and the caller's callback run. Without
 * an animation or an animator the whole change happens inside the call. Requests that do not fit
 * the panel's visibility are refused with an error.
 */
#include "games/sorting/kit/show_hidable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/harness.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"
#include "kit_test_util.h"

namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;
using State = Game::ShowState;

// Counts the completion hooks, so that tests can compare them with the callbacks passed to Show
// and Hide.
class CountingPanel : public Game::ShowHidable {
 public:
  int showCompleted = 0, hideCompleted = 0;

 protected:
  void OnShowCompleted() override { ++showCompleted; }
  void OnHideCompleted() override { ++hideCompleted; }
};

// A null controller gives a panel without an animator. The listener added in the constructor
// captures this, so a fixture must stay where it was built and not be moved.
struct PanelFixture {
  explicit PanelFixture(engine::AnimatorControllerPtr controller = kittest::PanelController()) {
    HarnessOptions o;
    // The frame counts in the tests rest on this step: a 0.5 s animation takes about five frames.
    o.frame_dt = 0.1;
    h = std::make_unique<Harness>(o);
    scene = &h->engine().CreateScene("T");
    {
      // The panel is wired and deactivated before the scope closes, so it does not start out as a
      // visible panel.
      engine::Engine::BuildScope scope(h->engine());
      auto& go = scene->Create("Panel");
      if (controller) anim = &go.AddComponent<engine::Animator>(controller);
      panel = &go.AddComponent<CountingPanel>();
      panel->anim = anim;
      dependent = &scene->Create("Shade");
      dependent->SetActive(false);
      panel->dependObjects.push_back(dependent);
      go.SetActive(false);  // hidden, as panels start
    }
    panel->ShowStateChanged.AddListener(
        [this](Game::ShowHidable*, bool v) { events.push_back(v); });
    h->Frame();
  }
  // Steps frames, noting each show state that the panel passes through.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      h->Frame();
      Note();
    }
  }
  void Note() {
    // Repeats are dropped, so the list holds transitions and not frames. A state entered and left
    // between two calls goes unseen.
    if (states.empty() || states.back() != panel->CurrentShowState())
      states.push_back(panel->CurrentShowState());
  }
  // The wait for an animation runs on a SimpleRoutine added to the panel's own object; a count of
  // 0 shows that it was cleaned up.
  int HelperCount() const {
    return static_cast<int>(panel->gameObject().GetComponents<Game::SimpleRoutine>().size());
  }

  // Keeps the engine alive; the raw pointers below refer to objects inside it and must not be used
  // after it is gone.
  std::unique_ptr<Harness> h;
  engine::Scene* scene = nullptr;
  engine::Animator* anim = nullptr;
  CountingPanel* panel = nullptr;
  engine::GameObject* dependent = nullptr;
  std::vector<bool> events;
  std::vector<State> states;
};

TEST(ShowHidable, ShowAndHidePassThroughTheFourStatesWaitingForTheAnimation) {
  PanelFixture f;
  EXPECT_EQ(f.panel->CurrentShowState(), State::Hide);
  EXPECT_FALSE(f.panel->Showing());
  f.Note();

  int shown = 0;
  f.panel->Show(true, [&] { ++shown; });
  f.Note();
  EXPECT_TRUE(f.panel->Showing()) << "visible while the animation plays";
  EXPECT_TRUE(f.dependent->activeSelf());
  f.Run(3);  // 0.3 s of a 0.5 s animation
  EXPECT_EQ(f.panel->CurrentShowState(), State::ShowAnimation);
  EXPECT_EQ(shown, 0);
  // Eight frames in all, 0.8 s, which is well past the end of the animation.
  f.Run(5);
  EXPECT_EQ(f.panel->CurrentShowState(), State::Show);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(f.panel->showCompleted, 1);
  EXPECT_EQ(f.HelperCount(), 0) << "the wait's helper removed itself";

  int hidden = 0;
  f.panel->Hide(true, [&] { ++hidden; });
  f.Note();
  EXPECT_TRUE(f.panel->Showing()) << "still visible during the hide animation";
  f.Run(3);
  EXPECT_EQ(f.panel->CurrentShowState(), State::HideAnimation);
  EXPECT_EQ(hidden, 0);
  f.Run(5);
  EXPECT_EQ(f.panel->CurrentShowState(), State::Hide);
  EXPECT_FALSE(f.panel->Showing());
  EXPECT_FALSE(f.dependent->activeSelf());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(f.panel->hideCompleted, 1);

  EXPECT_EQ(f.states, (std::vector<State>{State::Hide, State::ShowAnimation, State::Show,
                                          State::HideAnimation, State::Hide}));
  // One event per direction: the in-between states raise none of their own.
  EXPECT_EQ(f.events, (std::vector<bool>{true, false}));
}

TEST(ShowHidable, WithoutAnimationOrWithoutAnimatorItSwitchesAtOnce) {
  for (bool with_animator : {true, false}) {
    SCOPED_TRACE(with_animator ? "animate false" : "no animator");
    PanelFixture f(with_animator ? kittest::PanelController() : nullptr);
    bool shown = false;
    // The two cases are mirrored: with an animator the request is made without animation, and
    // without an animator it asks for one. Either way the callback must have run before Show
    // returns.
    f.panel->Show(!with_animator, [&] { shown = true; });
    EXPECT_TRUE(shown) << "in the same call";
    EXPECT_EQ(f.panel->CurrentShowState(), State::Show);
    bool hidden = false;
    f.panel->Hide(!with_animator, [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(f.panel->gameObject().activeSelf()) << "deactivated at once";
    EXPECT_EQ(f.panel->CurrentShowState(), State::Hide);
  }
}

TEST(ShowHidable, ShowWhileShowingAndHideWhileHiddenAreRejected) {
  PanelFixture f;
  engine::LogCapture log;
  bool called = false;
  // One flag serves the three refused requests, since none of them may run its callback.
  f.panel->Hide(true, [&] { called = true; });
  EXPECT_TRUE(log.Contains("Hide is not allowed", engine::LogLevel::Error));
  EXPECT_EQ(f.panel->CurrentShowState(), State::Hide);

  f.panel->Show(true, {});
  f.Run(10);
  f.panel->Show(true, [&] { called = true; });
  EXPECT_TRUE(log.Contains("Show is not allowed", engine::LogLevel::Error));
  EXPECT_EQ(f.panel->CurrentShowState(), State::Show);

  // A show during the hide animation is rejected too: the panel is still visible.
  f.panel->Hide(true, {});
  f.Run(2);
  // The log already holds the same message from the earlier refused Show, so without clearing it
  // the next check would pass by itself.
  log.Clear();
  f.panel->Show(false, [&] { called = true; });
  EXPECT_TRUE(log.Contains("Show is not allowed", engine::LogLevel::Error));
  EXPECT_EQ(f.panel->CurrentShowState(), State::HideAnimation);
  EXPECT_FALSE(called);
}

TEST(ShowHidable, AnAnimationThatNeverReachesItsStateNeverCallsBack) {
  PanelFixture f(kittest::IdleOnlyController());
  bool shown = false;
  f.panel->Show(true, [&] { shown = true; });
  // Five seconds for an animation that normally takes half a second: the wait has no time limit.
  f.Run(50);
  EXPECT_EQ(f.panel->CurrentShowState(), State::ShowAnimation);
  EXPECT_FALSE(shown);
}

TEST(ShowHidable, DeactivatedDuringTheWaitItNeverCallsBack) {
  PanelFixture f;
  bool shown = false;
  f.panel->Show(true, [&] { shown = true; });
  // 0.2 s, so the wait is still under way when the object is deactivated.
  f.Run(2);
  f.panel->gameObject().SetActive(false);  // someone else hides the object
  f.Run(2);
  f.panel->gameObject().SetActive(true);
  f.Run(20);
  EXPECT_FALSE(shown);
  EXPECT_EQ(f.panel->showCompleted, 0);
}

TEST(ShowHidable, ADestroyedDependentObjectIsSkipped) {
  PanelFixture f;
  engine::Object::Destroy(f.dependent);
  // Lets the destruction take effect, so that Show and Hide meet a list entry whose object is
  // gone.
  f.h->Frame();
  f.panel->Show(false, {});
  f.panel->Hide(false, {});
  EXPECT_FALSE(f.panel->Showing());
}

TEST(ShowHidable, ThePanelAuthoredVisibleHidesFromItsInitialState) {
  // A panel whose object starts active (the consent panel) holds Hide as its
  // state but is showing, so the first request is a hide.
  PanelFixture f(nullptr);
  // The object is activated directly, without Show, so the state stays Hide. Showing follows the
  // object's visibility, and Hide is accepted on that basis, not by the state.
  f.panel->gameObject().SetActive(true);
  EXPECT_TRUE(f.panel->Showing());
  EXPECT_EQ(f.panel->CurrentShowState(), State::Hide);
  bool hidden = false;
  f.panel->Hide(true, [&] { hidden = true; });
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(f.panel->Showing());
}

}  // namespace

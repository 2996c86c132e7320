// The gesture recogniser, driven by scripted input: each trace (pointer
// source, finger, phases, positions and unscaled frame times) against the
// ordered events it must raise.
#include "toys/tactile/base/touchable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "toys/tactile/base/tests/toy_test_util.h"

namespace toys {
namespace {

using engine::Vector2;
using Events = std::vector<std::string>;

// The cube spans viewport x 0.322..0.678 and y 0.4..0.6 (2 units at the centre).
constexpr Vector2 kOn{0.5f, 0.5f};
// Outside the cube in both directions and inside the panel that Stage can place, so the same point
// serves as a miss and as a pointer over a control.
constexpr Vector2 kOff{0.9f, 0.9f};
constexpr double kFrame = 1.0 / 60.0;

enum class Act { Idle, MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp };

// One frame of input: the action is injected first, then a frame of dt seconds runs. Steps and
// frames line up, so step n of a trace raises the events marked n.
struct Step {
  Act act = Act::Idle;
  Vector2 at;  // viewport
  double dt = kFrame;
  int finger = 0;
};
// Injects nothing, so a button or finger that is down stays down while the recogniser sees another
// frame pass.
Step Idle(double dt = kFrame) { return {Act::Idle, {}, dt, 0}; }
Step MouseDown(Vector2 p, double dt = kFrame) { return {Act::MouseDown, p, dt, 0}; }
Step MouseMove(Vector2 p, double dt = kFrame) { return {Act::MouseMove, p, dt, 0}; }
Step MouseUp(Vector2 p, double dt = kFrame) { return {Act::MouseUp, p, dt, 0}; }
Step TouchDown(Vector2 p, int finger = 0) { return {Act::TouchDown, p, kFrame, finger}; }
Step TouchMove(Vector2 p, int finger = 0) { return {Act::TouchMove, p, kFrame, finger}; }
Step TouchUp(Vector2 p, int finger = 0) { return {Act::TouchUp, p, kFrame, finger}; }

// The defaults give a World mode recogniser that listens to mouse and touch, follows finger 0 and
// has no control in the way. A trace names just the fields it changes.
struct Rig {
  bool mouseDrivesTouch = false;
  SorgenteInput source = SorgenteInput::Both;
  TipoInput mode = TipoInput::World;
  int finger = 0;
  bool excludeSingleTap = false;
  bool throughUi = false;
  bool control = false;  // a control over the right half of the screen's top
  float timeScale = 1;
};

// Runs a trace; events are "frame:name".
class Stage {
 public:
  // Everything is set up without running a frame, so the recogniser's settings are in place before
  // its first update and the first step of a trace is frame 0.
  explicit Stage(const Rig& s) {
    engine::Scene& scene = h.engine().CreateScene("Gestures");
    testing::MakeCamera(scene);
    engine::GameObject& cube = testing::MakeBox(scene, "Cube", {0, 0, 0}, 2);
    touch = &cube.AddComponent<Touchable>();
    touch->sorgenteInput = s.source;
    touch->tipoInput = s.mode;
    touch->indiceTocco = s.finger;
    touch->doppioTapEscludeSingleTap = s.excludeSingleTap;
    touch->passaAttraversoUI = s.throughUi;
    if (s.control) {
      engine::GameObject& canvas = scene.CreateUI("Canvas");
      canvas.AddComponent<engine::Canvas>();
      engine::GameObject& panel = scene.CreateUI("Panel", &canvas.transform());
      engine::RectTransform& rt = *panel.rectTransform();
      // Anchors from 0.7 to 1 with no extra size fill exactly the top right corner: kOff at 0.9 is
      // covered, kOn at 0.5 is not.
      rt.SetAnchors({0.7f, 0.7f}, {1, 1});
      rt.SetSizeDelta({0, 0});
      panel.AddComponent<engine::Image>();
    }
    engine::Input::SetMouseDrivesTouch(s.mouseDrivesTouch);
    engine::Time::SetTimeScale(s.timeScale);
    Bind(touch->onPress, "press");
    Bind(touch->onKeep, "keep");
    Bind(touch->onRelease, "release");
    Bind(touch->onBeginDrag, "beginDrag");
    Bind(touch->onDrag, "drag");
    Bind(touch->onExit, "exit");
    Bind(touch->onEnter, "enter");
    Bind(touch->onTap, "tap");
    Bind(touch->onDoubleTap, "doubleTap");
    Bind(touch->onFirstEnter, "firstEnter");
    // Swipe passes a world vector instead of a Tocco, so it cannot go through Bind.
    touch->onSwipe.AddPersistentListener(
        [this](engine::Vector3) { events.push_back(std::to_string(frame) + ":swipe"); });
  }

  void Run(const std::vector<Step>& steps) {
    auto& in = h.engine().inputInjector();
    for (const Step& s : steps) {
      Vector2 p = testing::Screen(s.at);
      switch (s.act) {
        case Act::Idle:
          break;
        case Act::MouseDown:
          // The pointer moves before the button changes, so the press lands at p and not at the
          // previous position. The release below keeps the same order.
          in.MouseMove(p);
          in.MouseButton(0, true);
          break;
        case Act::MouseMove:
          in.MouseMove(p);
          break;
        case Act::MouseUp:
          in.MouseMove(p);
          in.MouseButton(0, false);
          break;
        case Act::TouchDown:
          in.TouchDown(s.finger, p);
          break;
        case Act::TouchMove:
          in.TouchMove(s.finger, p);
          break;
        case Act::TouchUp:
          in.TouchUp(s.finger, p);
          break;
      }
      h.engine().Frame(s.dt);
      // Raised after the frame, so listeners called during it still see the index of the step that
      // caused them. The count carries on over later calls to Run.
      ++frame;
    }
  }

  engine::testing::Harness h;
  Touchable* touch = nullptr;
  Events events;
  int frame = 0;

 private:
  // The listener holds this and the bare name pointer. The stage therefore has to stay at one
  // address, and the name has to outlive it, as string literals do.
  void Bind(EventoTocco& e, const char* name) {
    e.AddPersistentListener(
        [this, name](const Tocco&) { events.push_back(std::to_string(frame) + ":" + name); });
  }
};

struct Trace {
  const char* name;
  Rig setup;
  std::vector<Step> steps;
  Events expected;
  std::optional<bool> onObjectAfter = std::nullopt;
};

Vector2 Right(Vector2 p, float dx) { return {p.x + dx, p.y}; }

// Within a frame the expected order is firstEnter, enter, press, keep, beginDrag, drag; an exit
// comes before the keep. At the end of a touch, tap comes before doubleTap or swipe, and release
// is last. The mouse path raises keep in the frame of the press, the touch path from the next
// frame on, also when the mouse drives the touch.
std::vector<Trace> Traces() {
  // The wiggle trace hops six times between kOn and this point. The pointer covers 6 x 0.009 =
  // 0.054 without being more than 0.009 from its start, and one release raises both tap and swipe.
  const Vector2 a = Right(kOn, 0.009f);  // inside sogliaDrag of kOn
  // The taps end in frames 1, 4 and 6. From 1 to 4 pass 0.1 + 2/60 = 0.133 seconds, and the second
  // press is 0.05 away, so both limits are met. The third tap follows after 2/60 seconds but stays
  // plain, because the double tap used up the one before it. Frame 5 raises no enter since it
  // directly follows a release; frame 3 comes after an idle frame and enters again.
  std::vector<Step> double_tap = {
      MouseDown(kOn), MouseUp(kOn),   Idle(0.1),   MouseDown(Right(kOn, 0.05f)),
      MouseUp(kOn),   MouseDown(kOn), MouseUp(kOn)};
  // In the sogliaDrag trace the pointer is 0, 0.005 and 0.025 from its start in frames 0 to 2.
  // Frame 2 passes the threshold and begins the drag, with the 0.005 of the step before as its
  // delta. Frame 3 gets the 0.02, and frame 4 has a zero delta and raises no drag. In the same way
  // the move made in frame 5 shows up as the drag of frame 6.
  return {
      {"a mouse press keeps in its own frame",
       {},
       {MouseDown(kOn), MouseUp(kOn), Idle()},
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:tap", "1:release"},
       false},
      {"a touch keeps from the next frame",
       {},
       {TouchDown(kOn), Idle(), TouchUp(kOn), Idle()},
       {"0:firstEnter", "0:enter", "0:press", "1:keep", "2:tap", "2:release"},
       false},
      {"the window's mouse drives touch 0 and takes the touch path",
       {.mouseDrivesTouch = true},
       {MouseDown(kOn), Idle(), MouseUp(kOn)},
       {"0:firstEnter", "0:enter", "0:press", "1:keep", "2:tap", "2:release"}},
      {"another finger raises nothing",
       {},
       {TouchDown(kOn, 3), Idle(), TouchUp(kOn, 3)},
       {},
       false},
      {"the followed finger among others",
       {.finger = 2},
       {TouchDown(kOff, 1), TouchDown(kOn, 2), TouchUp(kOn, 2), TouchUp(kOff, 1)},
       {"1:firstEnter", "1:enter", "1:press", "2:tap", "2:release"}},
      {"a release without a press still raises release",
       {},
       {MouseDown(kOff), MouseMove(kOn), MouseUp(kOn), Idle()},
       {"0:keep", "1:firstEnter", "1:enter", "1:keep", "2:release"},
       false},
      {"one begin drag past sogliaDrag, then drags on a non-zero delta only",
       {},
       // Slow frames: no swipe. The delta trails the pointer by one frame.
       {MouseDown(kOn, 0.1), MouseMove(Right(kOn, 0.005f), 0.1), MouseMove(Right(kOn, 0.025f), 0.1),
        Idle(0.1), Idle(0.1), MouseMove(Right(kOn, 0.035f), 0.1), Idle(0.1),
        MouseUp(Right(kOn, 0.035f), 0.1)},
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:keep", "2:keep", "2:beginDrag", "2:drag",
        "3:keep", "3:drag", "4:keep", "5:keep", "6:keep", "6:drag", "7:release"}},
      {"a quick wiggle inside sogliaDrag is a tap and a swipe in one release",
       {},
       {TouchDown(kOn), TouchMove(a), TouchMove(kOn), TouchMove(a), TouchMove(kOn), TouchMove(a),
        TouchMove(kOn), TouchUp(kOn)},
       {"0:firstEnter", "0:enter", "0:press", "1:keep", "2:keep", "3:keep", "4:keep", "5:keep",
        "6:keep", "7:tap", "7:swipe", "7:release"}},
      {"a double tap within 0.26 s and 0.1, then a plain third tap",
       {},
       double_tap,
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:tap", "1:release", "3:firstEnter",
        "3:enter", "3:press", "3:keep", "4:tap", "4:doubleTap", "4:release", "5:press", "5:keep",
        "6:tap", "6:release"}},
      {"doppioTapEscludeSingleTap leaves the second tap to the double tap alone",
       {.excludeSingleTap = true},
       double_tap,
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:tap", "1:release", "3:firstEnter",
        "3:enter", "3:press", "3:keep", "4:doubleTap", "4:release", "5:press", "5:keep", "6:tap",
        "6:release"}},
      {"the same trace at time scale 0 gives the same events",
       {.timeScale = 0},
       double_tap,
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:tap", "1:release", "3:firstEnter",
        "3:enter", "3:press", "3:keep", "4:tap", "4:doubleTap", "4:release", "5:press", "5:keep",
        "6:tap", "6:release"}},
      {"too late or too far for a double tap",
       {},
       {MouseDown(kOn), MouseUp(kOn), Idle(0.3), MouseDown(kOn), MouseUp(kOn),
        MouseDown(Right(kOn, 0.12f)), MouseUp(Right(kOn, 0.12f))},
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:tap", "1:release", "3:firstEnter",
        "3:enter", "3:press", "3:keep", "4:tap", "4:release", "5:press", "5:keep", "6:tap",
        "6:release"}},
      {"first enter once per touch",
       {},
       // Slow frames: no swipe.
       {MouseDown(kOn, 0.15), MouseMove(kOff, 0.15), MouseMove(kOn, 0.15), MouseUp(kOn, 0.15),
        Idle(), MouseDown(kOn), MouseUp(kOn)},
       {"0:firstEnter", "0:enter", "0:press", "0:keep", "1:exit", "1:keep", "1:beginDrag",
        "2:enter", "2:keep", "3:release", "5:firstEnter", "5:enter", "5:press", "5:keep", "6:tap",
        "6:release"}},
      {"a pointer over a control keeps isOnObject",
       {.mouseDrivesTouch = true, .control = true},
       {MouseDown(kOn), MouseMove(kOff), Idle(), MouseMove(kOn)},
       {"0:firstEnter", "0:enter", "0:press", "1:keep", "1:beginDrag", "2:keep", "2:drag",
        "3:keep"},
       true},
      {"passaAttraversoUI tests the ray under a control",
       {.mouseDrivesTouch = true, .throughUi = true, .control = true},
       {MouseDown(kOn), MouseMove(kOff), Idle(), MouseMove(kOn)},
       {"0:firstEnter", "0:enter", "0:press", "1:exit", "1:keep", "1:beginDrag", "2:keep", "2:drag",
        "3:enter", "3:keep"},
       true},
      {"MouseOnly reads no touch",
       {.source = SorgenteInput::MouseOnly},
       {TouchDown(kOn), TouchUp(kOn)},
       {}},
      {"TouchOnly reads no mouse",
       {.source = SorgenteInput::TouchOnly},
       {MouseDown(kOn), MouseUp(kOn)},
       {}},
      {"Screen mode is never on the object: keep and release only",
       {.mode = TipoInput::Screen},
       {MouseDown(kOn), MouseMove(Right(kOn, 0.1f)), MouseUp(kOn)},
       {"0:keep", "1:keep", "2:release"},
       false},
  };
}

// Whole lists are compared, so a missing, extra or misplaced event fails the trace. Each trace
// gets its own stage, because an earlier tap could turn the next one into a double tap and the
// frame numbers have to start at 0.
TEST(TouchableGestures, TracesRaiseTheirEventsInOrder) {
  for (const Trace& trace : Traces()) {
    SCOPED_TRACE(trace.name);
    Stage stage(trace.setup);
    stage.Run(trace.steps);
    EXPECT_EQ(stage.events, trace.expected);
    if (trace.onObjectAfter) {
      EXPECT_EQ(stage.touch->tocco.isOnObject, *trace.onObjectAfter);
    }
  }
}

// The record of one swipe across the cube's front face: screen and world
// sides, times, distances and the swipe's world direction.
TEST(TouchableRecord, CarriesPositionsTimesAndTravelledDistance) {
  Stage stage({});
  Touchable& t = *stage.touch;
  std::vector<engine::Vector3> swipes;
  t.onSwipe.AddPersistentListener([&](engine::Vector3 d) { swipes.push_back(d); });
  Tocco at_release;
  // Copied inside the event, because the record belongs to the recogniser, which reuses it for
  // later touches.
  t.onRelease.AddPersistentListener([&](const Tocco& r) { at_release = r; });
  EXPECT_FLOAT_EQ(t.tocco.VelocitaMedia(), 0) << "nothing held yet";
  // The pointer is at 0.4, 0.5, 0.6 and 0.6 in frames 1 to 4. The idle half second puts the press
  // at 0.5 + 1/60 and the release at 0.5 + 4/60, so a start time left at zero would be noticed.
  stage.Run({Idle(0.5), MouseDown(Right(kOn, -0.1f)), MouseMove(kOn), MouseMove(Right(kOn, 0.1f)),
             MouseUp(Right(kOn, 0.1f))});
  EXPECT_EQ(t.tocco.indiceTocco, 0);
  EXPECT_EQ(t.tocco.objectTocco.get(), &t.gameObject());
  EXPECT_NEAR(at_release.posizioneIniziale.x, 0.4f, 1e-4f);
  EXPECT_NEAR(at_release.posizioneFinale.x, 0.6f, 1e-4f);
  EXPECT_NEAR(at_release.posizioneFinale.y, 0.5f, 1e-4f);
  // The cube's front face is at z = -1; 0.1 of the view is 0.5625 units.
  EXPECT_NEAR(at_release.posizioneInizialeWorld.x, -0.5625f, 1e-3f);
  EXPECT_NEAR(at_release.posizioneInizialeWorld.z, -1, 1e-3f);
  EXPECT_NEAR(at_release.posizioneFinaleWorld.x, 0.5625f, 1e-3f);
  // Travelled on the screen side: the keeps' trailing steps (0, 0.1; the last
  // step is never kept). The world side follows the ray's hit of each frame.
  EXPECT_NEAR(at_release.distanzaPercorsa, 0.1f, 1e-4f);
  // Both steps count here: 0.2 of the view's 5.625 units is 1.125. The screen distance above lacks
  // the second step, so the two figures do not convert into each other.
  EXPECT_NEAR(at_release.distanzaPercorsaWorld, 1.125f, 1e-3f);
  EXPECT_NEAR(at_release.tempoInizioTocco, 0.5f + kFrame, 1e-4f);
  EXPECT_NEAR(at_release.tempoFineTocco, 0.5f + 4 * kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(at_release.tempoTocco, 0) << "cleared before the release event";
  // By the time release is raised, the end of this touch is already stored as the previous one, so
  // a release listener cannot learn from it where the touch before ended.
  EXPECT_NEAR(at_release.posizioneFinalePreviousTocco.x, 0.6f, 1e-4f);
  ASSERT_EQ(swipes.size(), 1u);
  // The vector is not normalised: it runs from the first world hit at -0.5625 to the last at
  // 0.5625.
  EXPECT_NEAR(swipes[0].x, 1.125f, 1e-3f);
  EXPECT_NEAR(swipes[0].y, 0, 1e-3f);
}

// A recogniser that follows the right button takes it from the mouse (and
// from touch 1 when the mouse drives touches), and asks the event system
// about pointer -2.
TEST(TouchableRecord, FollowsTheRightButton) {
  for (bool drives : {false, true}) {
    SCOPED_TRACE(drives ? "touch path" : "mouse path");
    Rig s;
    s.mouseDrivesTouch = drives;
    s.finger = 1;
    Stage stage(s);
    stage.touch->mousePulsante = 1;
    // Steps know button 0 alone, so this test injects the right button itself.
    auto& in = stage.h.engine().inputInjector();
    in.MouseMove(testing::Screen(kOn));
    in.MouseButton(1, true);
    stage.h.engine().Frame(kFrame);
    EXPECT_TRUE(stage.touch->tocco.isOnObject);
    EXPECT_TRUE(stage.touch->premuto);
    EXPECT_FALSE(stage.touch->IsPointerOnUI());
    EXPECT_NEAR(stage.touch->GetPointerNormalizedPosition().x, 0.5f, 1e-4f);
    in.MouseButton(1, false);
    stage.h.engine().Frame(kFrame);
    // These frames run through the engine and not through Run, so the stage's counter does not
    // move and even the release in the second frame is marked 0.
    EXPECT_EQ(stage.events.back(), "0:release");
  }
}

TEST(TouchableRecord, WritesEachEventToTheLogOnlyWhenAsked) {
  for (bool debug : {false, true}) {
    Stage stage({});
    stage.touch->DEBUG_ON = debug;
    // Created after the stage, so lines logged during setup stay out of the comparison.
    engine::LogCapture log;
    stage.Run({MouseDown(kOn), MouseUp(kOn)});
    std::vector<std::string> lines;
    for (const auto& l : log.lines()) lines.push_back(l.text);
    if (debug) {
      // The log order is not the order of the events: Enter is written before FirstEnter and
      // Release before Tap, while listeners receive firstEnter and tap first.
      EXPECT_EQ(lines, (std::vector<std::string>{"Enter", "FirstEnter", "Press", "Keep", "Release",
                                                 "Tap"}));
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

}  // namespace
}  // namespace toys

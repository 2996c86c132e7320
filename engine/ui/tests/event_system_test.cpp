/*
 * Checks which object receives pointer events, in which order, and when a press becomes a click or
 * a drag. Boxes carry a recorder that appends entries such as "A:down" to one log shared by the
 * fixture, and the tests compare that log, often passed through Presses, with the expected
 * sequence. Input goes in through the harness or its injector and is delivered when a frame runs.
 * Later tests add a raycaster for objects outside the canvases and a second recorder that also
 * notes the button and the pointer id.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/press.h"
#include "engine/ui/selectable.h"
#include "engine/ui/tests/ui_test_util.h"

namespace engine {
namespace {

using testing::Harness;
using uitest::MakeBox;
using uitest::MakeCanvas;
using uitest::Presses;
using uitest::Recorder;
using Log = std::vector<std::string>;

// The harness has to come first, since the scene is made by its engine and the canvas in that
// scene.
class EventSystemTest : public ::testing::Test {
 protected:
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Log log;
  GameObject& canvas = MakeCanvas(scene);

  // Recorders get a pointer to the fixture's log, so entries from different boxes end up in one
  // list in the order of delivery. Passing false makes a box that can be hit but handles nothing
  // itself.
  GameObject& Box(const std::string& name, Rect r, Transform* parent = nullptr,
                  bool recorder = true) {
    GameObject& go = MakeBox(scene, parent ? parent : &canvas.transform(), name, r);
    if (recorder) go.AddComponent<Recorder>(&log);
    return go;
  }
  EventSystem& events() { return EventSystem::Of(h.engine()); }
};

TEST_F(EventSystemTest, OneTapDeliversDownUpClickInOrder) {
  Box("A", {100, 100, 200, 200});
  h.Tap({150, 150});
  // The recorder also takes drags, so the press offers it one.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:init", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, DragPastThresholdHasNoClickAndDropsOnTheTarget) {
  Box("A", {100, 100, 200, 200});
  Box("B", {500, 100, 200, 200});
  h.Drag({150, 150}, {600, 150}, 0.2);
  // The box that was pressed gets the release first, then the box under the pointer gets the drop,
  // and the drag ends last. There is no click, though the pointer went down and up.
  EXPECT_EQ(Presses(log, true),
            (Log{"A:down", "A:init", "A:begin", "A:drag", "A:up", "B:drop", "A:end"}));
  // The pointer left A for B on the way.
  EXPECT_NE(std::find(log.begin(), log.end(), "A:exit"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "B:enter"), log.end());
}

TEST_F(EventSystemTest, DragThresholdDecidesBetweenClickAndDrag) {
  struct Case {
    int threshold;
    float distance;
    bool drags;
  } cases[] = {{10, 5, false}, {10, 12, true}, {100, 50, false}, {100, 120, true}, {0, 1, true}};
  // The box fills the whole screen so that no drag can leave it. A missing click is then due to
  // the threshold alone and not to a release somewhere else.
  Box("A", {0, 0, 1080, 1920});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    // The rows share one engine and log, so the log is emptied before each drag and the threshold
    // set anew. Each row must give either a click or a drag, never both and never neither.
    log.clear();
    events().pixelDragThreshold = c.threshold;
    h.Drag({500, 500}, {500 + c.distance, 500}, 0.1);
    Log p = Presses(log);
    bool clicked = std::find(p.begin(), p.end(), "A:click") != p.end();
    bool began = std::find(p.begin(), p.end(), "A:begin") != p.end();
    EXPECT_EQ(began, c.drags);
    EXPECT_EQ(clicked, !c.drags);
  }
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlerUpTheHierarchy) {
  GameObject& parent = Box("Parent", {100, 100, 400, 400});
  // The child lies in front and takes the hit at (150, 150), but it has no handler. The events go
  // up to the parent, and the log names the parent.
  GameObject& child = Box("Child", {0, 0, 100, 100}, &parent.transform(), false);
  (void)child;
  h.Tap({150, 150});
  EXPECT_EQ(Presses(log), (Log{"Parent:down", "Parent:up", "Parent:click"}));
}

TEST_F(EventSystemTest, LaterSiblingsAreInFrontAndGroupsThatDoNotBlockLetThePointerThrough) {
  Box("Back", {100, 100, 400, 400});
  GameObject& front = Box("Front", {100, 100, 400, 400});
  auto& group = front.AddComponent<CanvasGroup>();

  h.Tap({200, 200});
  EXPECT_EQ(Presses(log), (Log{"Front:down", "Front:up", "Front:click"}));

  log.clear();
  group.blocksRaycasts = false;
  h.PointerMove({900, 1800});  // away, so enter/exit settle
  h.Frame();
  // Cleared again because moving the pointer away may have logged an exit, and only the tap that
  // follows is of interest.
  log.clear();
  h.Tap({200, 200});
  EXPECT_EQ(Presses(log), (Log{"Back:down", "Back:up", "Back:click"}));
}

TEST_F(EventSystemTest, RaycastTargetOffIsNotHit) {
  Box("Back", {100, 100, 400, 400});
  GameObject& front = Box("Front", {100, 100, 400, 400});
  // With its raycast target off the front box is passed over, although it lies in front and still
  // has a recorder.
  front.GetComponent<Image>()->raycastTarget = false;
  h.Tap({200, 200});
  EXPECT_EQ(Presses(log), (Log{"Back:down", "Back:up", "Back:click"}));
}

TEST_F(EventSystemTest, HigherCanvasSortOrderIsHitFirst) {
  // Sort order 5 puts this canvas before the fixture's own. The other box is created later, so if
  // creation order decided, it would get the tap instead.
  GameObject& top = MakeCanvas(scene, "Top", 5);
  Box("OnTop", {100, 100, 400, 400}, &top.transform());
  Box("Below", {100, 100, 400, 400});  // made later, on the first canvas
  h.Tap({200, 200});
  EXPECT_EQ(Presses(log), (Log{"OnTop:down", "OnTop:up", "OnTop:click"}));
}

TEST_F(EventSystemTest, NotInteractableStopsClicks) {
  // A click needs both the button's own flag and the one of the group above it. The press by name
  // and the selection state must agree with the pointer, so a button turned off by its group
  // counts as disabled too.
  struct Case {
    const char* what;
    bool own_flag;
    bool group_flag;
    bool clicks;
  } cases[] = {{"interactable", true, true, true},
               {"button off", false, true, false},
               {"group off", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness hh;
    Scene& s = hh.engine().CreateScene("T");
    GameObject& cv = MakeCanvas(s);
    // The panel has no graphic, so it adds the group's flag without being a hit target itself.
    GameObject& panel = MakeBox(s, &cv.transform(), "Panel", {0, 0, 1080, 1920}, false);
    panel.AddComponent<CanvasGroup>().interactable = c.group_flag;
    GameObject& go = MakeBox(s, &panel.transform(), "Play", {100, 100, 300, 150});
    auto& button = go.AddComponent<Button>();
    button.SetInteractable(c.own_flag);
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    hh.Tap({200, 150});
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_EQ(PressButtonByName(hh.engine(), "Play"), c.clicks);
    EXPECT_EQ(button.currentSelectionState() == Selectable::SelectionState::Disabled, !c.clicks);
    // A graphic of a control that is not interactable still blocks what is behind it.
    EXPECT_TRUE(EventSystem::Of(hh.engine()).IsPointerOverGameObject(-1));
  }
}

TEST_F(EventSystemTest, IsPointerOverGameObjectPerPointer) {
  Box("A", {100, 100, 200, 200});
  auto& in = h.engine().inputInjector();
  // The touch ids 3 and 5 are neither consecutive nor starting at 0, so a lookup by position in a
  // list would fail here.
  in.TouchDown(3, {150, 150});
  in.TouchDown(5, {900, 900});
  h.Frame();
  EXPECT_TRUE(events().IsPointerOverGameObject(3));
  EXPECT_TRUE(events().IsPointerOverControl(3));
  EXPECT_FALSE(events().IsPointerOverGameObject(5));
  EXPECT_FALSE(events().IsPointerOverGameObject(7));   // no such touch
  EXPECT_FALSE(events().IsPointerOverGameObject(-1));  // the mouse is not in use while touching
  in.TouchUp(3, {150, 150});
  in.TouchUp(5, {900, 900});
  h.Frame();
  EXPECT_TRUE(events().IsPointerOverGameObject(3));  // still known on its release frame
  h.Frame();
  EXPECT_FALSE(events().IsPointerOverGameObject(3));

  // The mouse: id -1, and id 0 while it drives touch 0.
  h.PointerMove({150, 150});
  h.Frame();
  EXPECT_TRUE(events().IsPointerOverGameObject(-1));
  EXPECT_TRUE(events().IsPointerOverGameObject(0));
  h.PointerMove({700, 700});
  h.Frame();
  EXPECT_FALSE(events().IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, TouchesAreTrackedSeparately) {
  Box("A", {100, 100, 200, 200});
  Box("B", {500, 100, 200, 200});
  auto& in = h.engine().inputInjector();
  in.TouchDown(1, {150, 150});
  h.Frame();
  in.TouchDown(2, {550, 150});
  h.Frame();
  // The first touch is released while the second is still held. A must get its click right away,
  // and B's press has to go on undisturbed until its own release.
  in.TouchUp(1, {150, 150});
  h.Frame();
  in.TouchUp(2, {550, 150});
  h.Frame();
  EXPECT_EQ(Presses(log), (Log{"A:down", "B:down", "A:up", "A:click", "B:up", "B:click"}));
  // Touches enter on press and exit on release.
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:exit"), 1);
}

TEST_F(EventSystemTest, DisabledEventSystemDeliversNothingAndReleasesHeldPointers) {
  Box("A", {100, 100, 200, 200});
  h.PointerDown({150, 150});
  h.Frame();
  // No frame runs between this call and the check, so the held pointer is released inside
  // SetEnabled itself.
  events().SetEnabled(false);
  EXPECT_EQ(Presses(log), (Log{"A:down", "A:up"}));  // released without a click
  log.clear();
  // The mouse button goes up while the system is off. Nothing is logged for it, and once the
  // system is on again a new tap starts from a button that is not held.
  h.PointerUp({150, 150});
  h.Frame();
  h.Tap({150, 150});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(events().IsPointerOverGameObject(-1));
  events().SetEnabled(true);
  h.Tap({150, 150});
  EXPECT_EQ(Presses(log), (Log{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, PressSelectsAndPressingNothingDeselects) {
  GameObject& go = Box("Btn", {100, 100, 200, 200}, nullptr, false);
  go.AddComponent<Button>();
  h.Tap({150, 150});
  EXPECT_EQ(events().currentSelectedGameObject(), &go);
  // There is nothing at this point, and pressing it clears the selection that the first tap made.
  h.Tap({900, 1500});
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, EventTriggerPassesUnboundKindsToParents) {
  GameObject& parent = Box("Parent", {100, 100, 400, 400});
  GameObject& child = Box("Child", {0, 0, 200, 200}, &parent.transform(), false);
  // The trigger is bound to entering only. If it took all kinds of events just by being there, the
  // press would end at the child and the parent's log would stay empty.
  auto& trigger = child.AddComponent<EventTrigger>();
  std::string entered;
  trigger.AddTrigger(EventTriggerType::PointerEnter, [&](BaseEventData& e) {
    // Callbacks get the base event type, so the pointer fields need a cast. ASSERT_NE returns from
    // the lambda only, not from the test.
    auto* p = dynamic_cast<PointerEventData*>(&e);
    ASSERT_NE(p, nullptr);
    entered = p->pointerEnter ? p->pointerEnter->name() : "";
  });
  h.Tap({150, 150});
  EXPECT_EQ(entered, "Child");
  EXPECT_EQ(Presses(log), (Log{"Parent:down", "Parent:up", "Parent:click"}));
}

TEST_F(EventSystemTest, DestroyedPressTargetIsSkippedSafely) {
  GameObject& a = Box("A", {100, 100, 200, 200});
  h.PointerDown({150, 150});
  h.Frame();
  Object::Destroy(&a);
  // Lets the destruction take effect while the pointer is still down. The later release then has
  // no target left, and the log ends with the down entry.
  h.Frame();
  h.PointerUp({150, 150});
  h.Frame();
  EXPECT_EQ(Presses(log), (Log{"A:down"}));
}

// A raycaster standing in for the physics modules: hits everything below it.
class FloorRaycaster : public PointerRaycaster {
 public:
  explicit FloorRaycaster(GameObject* go) : go_(go) {}
  int priority() const override { return 0; }
  void Raycast(Vector2, std::vector<RaycastResult>& out) override {
    RaycastResult r;
    r.gameObject = go_;
    r.distance = 5;
    out.push_back(r);
  }

 private:
  GameObject* go_;
};

TEST_F(EventSystemTest, OtherRaycastersReachObjectsOutsideCanvasesAfterTheUi) {
  Box("Ui", {100, 100, 200, 200});
  GameObject& world = scene.Create("Cube");
  world.AddComponent<Recorder>(&log);
  FloorRaycaster floor(&world);
  h.engine().GetService<RaycasterRegistry>().Add(&floor);
  h.Tap({150, 150});
  h.Tap({800, 800});
  // The raycaster is a local and the registry was given its address, so it has to be removed
  // before the test returns. An ASSERT between Add and Remove could leave the test early and skip
  // this.
  h.engine().GetService<RaycasterRegistry>().Remove(&floor);
  EXPECT_EQ(Presses(log),
            (Log{"Ui:down", "Ui:up", "Ui:click", "Cube:down", "Cube:up", "Cube:click"}));
  // The last tap was on the cube at (800, 800). That counts as being over an object but not over a
  // control, which is the difference between the two calls.
  EXPECT_TRUE(events().IsPointerOverGameObject(-1));
  EXPECT_FALSE(events().IsPointerOverControl(-1));
}

// Records presses with the button that made them.
class ButtonRecorder : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
 public:
  explicit ButtonRecorder(Log* log) : log_(log) {}
  void OnPointerDown(PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(PointerEventData& e) override { Add("click", e); }

 private:
  void Add(const char* kind, const PointerEventData& e) {
    const char* b = e.button == InputButton::Left    ? "L"
                    : e.button == InputButton::Right ? "R"
                                                     : "M";
    log_->push_back(name() + ":" + kind + ":" + b + std::to_string(e.pointerId));
  }
  Log* log_;
};

// While the mouse drives touches 0 and 1, the event system still sees the
// mouse's buttons: ids 0 and 1 answer for -1 and -2.
TEST_F(EventSystemTest, TheMouseTouchesStayTheMouseForControls) {
  Box("A", {100, 100, 200, 200}, nullptr, false).AddComponent<ButtonRecorder>(&log);
  Box("B", {500, 100, 200, 200}, nullptr, false).AddComponent<ButtonRecorder>(&log);
  auto& in = h.engine().inputInjector();
  h.PointerDown({150, 150});
  h.Frame();
  in.MouseButton(1, true);
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Asked for by touch id 1, the data comes back as the mouse's right button with id -2. One
  // pointer is thus known under two ids, and events are delivered under the mouse's.
  const PointerEventData* right = events().GetPointerData(1);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->pointerId, -2);
  EXPECT_EQ(right->button, InputButton::Right);
  EXPECT_TRUE(events().IsPointerOverControl(1));
  EXPECT_TRUE(events().IsPointerOverControl(0));
  in.MouseButton(1, false);
  h.Frame();
  in.MouseButton(1, true);
  h.Frame();
  h.PointerMove({550, 150});  // touch 0 stays on A; the mouse is over B
  h.Frame();
  EXPECT_TRUE(events().IsPointerOverControl(1));
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{150, 150}));
  in.MouseButton(1, false);
  h.Frame();
  h.PointerUp({550, 150});
  h.Frame();
  // The first right press is released over A and clicks. The second is released over B, as is the
  // left one, so both give A an up without a click, and B gets nothing because no press started
  // there.
  EXPECT_EQ(log, (Log{"A:down:L-1", "A:down:R-2", "A:up:R-2", "A:click:R-2", "A:down:R-2",
                      "A:up:R-2", "A:up:L-1"}));
}

}  // namespace
}  // namespace engine

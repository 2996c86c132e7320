/*
 * Drives the UI controls through a simulated engine and checks what they report back: events
 * raised, values held, colours drawn and rects laid out. A fixture builds a new engine, scene and
 * canvas for each test, and its helpers place boxes on that canvas in the same coordinates that
 * the pointer calls use, with y counted from the bottom. PointerDown, PointerMove and PointerUp
 * need a Frame after them before their effect is checked, while Tap, Drag and Key are used without
 * one. Values written through setters are checked at once, with no frame between. The scroll view
 * tests extend the fixture with a masked viewport and content taller than it, and the immediate
 * button is tested through a small behaviour that polls it in Update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/font.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/press.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/tests/ui_test_util.h"

namespace engine {
namespace {

using testing::Harness;
using uitest::MakeBox;
using uitest::MakeCanvas;

// Members are built in declaration order and each one uses the one before: the harness owns the
// engine, the engine creates the scene, and the canvas is made in that scene. Reordering them
// would use a member before it exists.
class ControlsTest : public ::testing::Test {
 protected:
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& canvas = MakeCanvas(scene);
  // Without a parent the box goes on the fixture's canvas, so its rect can be read as a screen
  // rect. With a parent, the rect's position counts from the parent's corner. Passing false for
  // image leaves out the graphic, which is used for plain containers and for objects that get a
  // Text.
  GameObject& Box(const std::string& name, Rect r, Transform* parent = nullptr, bool image = true) {
    return MakeBox(scene, parent ? parent : &canvas.transform(), name, r, image);
  }
  // A radial slider centred at 540, 960 with a filled image showing its value.
  std::pair<RadialSlider&, Image&> Dial() {
    GameObject& go = Box("Dial", {340, 760, 400, 400});
    auto& dial = go.AddComponent<RadialSlider>();
    Image& fill = *Box("Fill", {0, 0, 400, 400}, &go.transform()).GetComponent<Image>();
    fill.type = ImageType::Filled;
    // The fill has the same 400 x 400 size as the dial and is its child, so it lies in front.
    // Switching its raycast target off makes the pointer hit the dial's own image.
    fill.raycastTarget = false;
    dial.SetFillImage(&fill);
    return {dial, fill};
  }
};

// ---- Button events ------------------------------------------------------------

TEST_F(ControlsTest, CodeListenersAreRemovedWithoutTouchingAuthoredOnes) {
  auto& button = Box("Play", {100, 100, 300, 150}).AddComponent<Button>();
  std::vector<std::string> calls;
  button.onClick.AddListener([&] { calls.push_back("code1"); });
  // Added second but expected first in the calls below: persistent listeners run before the ones
  // added from code, and the code ones then keep the order they were added in.
  button.onClick.AddPersistentListener([&] { calls.push_back("authored"); }, "OnPlay");
  auto id = button.onClick.AddListener([&] { calls.push_back("code2"); });
  EXPECT_EQ(button.onClick.persistentListenerCount(), 1);
  EXPECT_EQ(button.onClick.listenerCount(), 2);
  EXPECT_EQ(button.onClick.persistentMethodName(0), "OnPlay");

  h.Tap({200, 150});
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "code1", "code2"}));

  calls.clear();
  // The id picks out one listener, so code2 goes while code1 and the persistent one still run.
  button.onClick.RemoveListener(id);
  h.Tap({200, 150});
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "code1"}));

  calls.clear();
  // Despite its name this clears code listeners only. The persistent one stays, which is why the
  // button still counts as having handlers and the press by name still logs one call.
  button.onClick.RemoveAllListeners();
  EXPECT_EQ(button.onClick.persistentListenerCount(), 1);
  EXPECT_TRUE(button.onClick.hasBoundHandlers());
  EXPECT_TRUE(PressButtonByName(h.engine(), "Play"));
  EXPECT_EQ(calls, (std::vector<std::string>{"authored"}));
}

TEST_F(ControlsTest, PressButtonByNameTakesTheFirstActiveInteractableOne) {
  // Three boxes share the name Ok, in the order inactive, not interactable, live. A lookup that
  // stopped at the first match by name would never reach the third, so the counters show which
  // button was really pressed.
  GameObject& hidden = Box("Ok", {0, 0, 10, 10});
  int hidden_clicks = 0, disabled_clicks = 0, live_clicks = 0;
  hidden.AddComponent<Button>().onClick.AddListener([&] { ++hidden_clicks; });
  hidden.SetActive(false);
  auto& off = Box("Ok", {0, 0, 10, 10}).AddComponent<Button>();
  off.onClick.AddListener([&] { ++disabled_clicks; });
  off.SetInteractable(false);
  Box("Ok", {0, 0, 10, 10}).AddComponent<Button>().onClick.AddListener([&] { ++live_clicks; });

  EXPECT_TRUE(PressButtonByName(h.engine(), "Ok"));
  // With no object of that name the call returns false and does not fail.
  EXPECT_FALSE(PressButtonByName(h.engine(), "Missing"));
  EXPECT_EQ(hidden_clicks + disabled_clicks, 0);
  EXPECT_EQ(live_clicks, 1);
}

TEST_F(ControlsTest, ButtonTintFollowsPointerAndInteractable) {
  GameObject& go = Box("B", {100, 100, 300, 150});
  auto& button = go.AddComponent<Button>();
  Image& image = *go.GetComponent<Image>();
  // The button was given no target graphic; it took the Image on its own object. The tint is then
  // read from that image's draw colour.
  EXPECT_EQ(button.targetGraphic(), &image);
  EXPECT_EQ(image.drawColor(), button.colors.normalColor);
  h.PointerDown({200, 150});
  h.Frame();
  EXPECT_EQ(image.drawColor(), button.colors.pressedColor);
  // The pointer is still held here and no frame runs before the check. The disabled colour
  // therefore has to win over the pressed one, and it has to be applied inside SetInteractable.
  button.SetInteractable(false);
  EXPECT_EQ(image.drawColor(), button.colors.disabledColor);
}

TEST_F(ControlsTest, AnimationTransitionRaisesStateTriggers) {
  GameObject& go = Box("B", {100, 100, 300, 150});
  auto& button = go.AddComponent<Button>();
  button.transition = Transition::Animation;
  std::vector<std::string> triggers;
  button.animationTriggerRaised.AddListener([&](const std::string& t) { triggers.push_back(t); });
  h.PointerDown({200, 150});
  h.Frame();
  h.PointerUp({200, 150});
  h.Frame();
  // One press gives two triggers, because the pointer enters the button and presses it within the
  // same frame. After the release the pointer is still over the button, so it returns to
  // Highlighted and not to a normal state.
  EXPECT_EQ(triggers, (std::vector<std::string>{"Highlighted", "Pressed", "Highlighted"}));
}

// ---- Slider --------------------------------------------------------------------

TEST_F(ControlsTest, SliderClampsAndRoundsToWholeNumbers) {
  // Each row sets a range and then a value outside it, between whole numbers or plainly inside it.
  // With whole numbers on, 3.4 gives 3 and 3.6 gives 4, while 12.7 ends at 10 because the result
  // must also stay within the maximum. A NaN has no place in the range and falls to the minimum,
  // 0.
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  } cases[] = {{0, 1, false, 0.4f, 0.4f}, {0, 1, false, 2, 1},    {0, 1, false, -3, 0},
               {0, 10, true, 3.4f, 3},    {0, 10, true, 3.6f, 4}, {0, 10, true, 12.7f, 10},
               {-5, 5, true, -7, -5},     {0, 10, false, NAN, 0}};
  // One slider serves all the rows, so it carries its value and range from one row into the next.
  // Every row therefore sets the minimum, maximum and whole-number flag before its value.
  auto& slider = Box("S", {100, 100, 600, 50}).AddComponent<Slider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expect);
  }
  // Narrowing the range pulls the value in.
  slider.SetWholeNumbers(false);
  slider.SetMinValue(0);
  slider.SetMaxValue(10);
  slider.SetValue(8);
  // The value 8 no longer fits in 0 to 5, so changing the maximum alone must move it to 5, without
  // another SetValue.
  slider.SetMaxValue(5);
  EXPECT_FLOAT_EQ(slider.value(), 5);
}

TEST_F(ControlsTest, SliderNotifiesOnlyOnChange) {
  auto& slider = Box("S", {100, 100, 600, 50}).AddComponent<Slider>();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider.SetValue(0.5f);
  // Setting the value it already holds raises no event. The silent change to 0.7 raises none
  // either, but it does change the stored value, and the following 0.2 is reported as a new one.
  slider.SetValue(0.5f);
  slider.SetValueWithoutNotify(0.7f);
  slider.SetValue(0.2f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.2f}));
}

TEST_F(ControlsTest, SliderFollowsThePointerInItsDirection) {
  // The horizontal slider spans x 100 to 700, so x 550 is 450 / 600 = 0.75 from the left and 0.25
  // from the right. The vertical one spans y 100 to 500, so y 200 is 100 / 400 = 0.25 from the
  // bottom and 0.75 from the top.
  struct Case {
    SliderDirection dir;
    Vector2 at;
    float expect;
  } cases[] = {{SliderDirection::LeftToRight, {550, 125}, 0.75f},
               {SliderDirection::RightToLeft, {550, 125}, 0.25f},
               {SliderDirection::BottomToTop, {150, 200}, 0.25f},
               {SliderDirection::TopToBottom, {150, 200}, 0.75f}};
  for (const Case& c : cases) {
    // Each direction gets its own engine and canvas, so a slider left over from the previous row
    // cannot lie under the tap.
    Harness hh;
    Scene& s = hh.engine().CreateScene("T");
    GameObject& cv = MakeCanvas(s);
    bool horizontal =
        c.dir == SliderDirection::LeftToRight || c.dir == SliderDirection::RightToLeft;
    Rect r = horizontal ? Rect{100, 100, 600, 50} : Rect{100, 100, 100, 400};
    GameObject& go = MakeBox(s, &cv.transform(), "S", r);
    auto& slider = go.AddComponent<Slider>();
    slider.direction = c.dir;
    // The fill starts with an empty rect. Its final size comes from the slider, which lays it out
    // once it is set as the fill rect, so its width or height divided by the slider's gives the
    // value again.
    GameObject& fill = MakeBox(s, &go.transform(), "Fill", {0, 0, 0, 0});
    slider.SetFillRect(fill.rectTransform());
    hh.Tap(c.at);
    EXPECT_NEAR(slider.value(), c.expect, 1e-3f);
    // The fill covers the value's share of the slider.
    Rect fr = fill.rectTransform()->WorldRect();
    EXPECT_NEAR(horizontal ? fr.width / 600 : fr.height / 400, c.expect, 1e-3f);
  }
}

TEST_F(ControlsTest, RadialSliderValueFollowsTheDragAngleAndDoesNotWrap) {
  auto [dial, fill] = Dial();
  // ValueAt only converts a point to a share of the turn; the dial itself has not been pressed
  // yet.
  EXPECT_NEAR(dial.ValueAt({740, 960}), 0.25f, 1e-4f);  // right of centre, clockwise from up
  EXPECT_NEAR(dial.ValueAt({540, 760}), 0.5f, 1e-4f);
  // Drag clockwise from the top round to just before the top again, and past it.
  h.PointerDown({540, 1100});
  h.Frame();
  // The point (530, 1100) is 10 left of the top and 140 above the centre, about 356 degrees or
  // 0.989 of a turn. The last point, (560, 1100), is about 8 degrees past the top, which on its
  // own would read as 0.023. The dial has to use where the drag came from to hold at 1 instead of
  // jumping back to the start.
  const Vector2 path[] = {{700, 1000}, {700, 900},  {540, 800}, {400, 900},
                          {400, 1050}, {530, 1100}, {560, 1100}};
  for (Vector2 p : path) {
    h.PointerMove(p);
    h.Frame();
  }
  EXPECT_FLOAT_EQ(dial.value(), 1);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
  h.PointerUp({560, 1100});
  h.Frame();
}

TEST_F(ControlsTest, RadialSliderMapsTheTurnOntoItsRange) {
  auto [dial, fill] = Dial();
  EXPECT_FLOAT_EQ(dial.minValue(), 0);
  EXPECT_FLOAT_EQ(dial.maxValue(), 1);
  std::vector<float> changes;
  dial.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // Raising the maximum first leaves the value 0 inside the range, so no event is raised. Only the
  // new minimum moves it, which is why the list of changes holds a single 2.
  dial.SetMaxValue(12);
  dial.SetMinValue(2);  // the value 0 moves up into the range
  EXPECT_FLOAT_EQ(dial.value(), 2);
  EXPECT_EQ(changes, (std::vector<float>{2}));
  // The range 2 to 12 is 10 wide, so a quarter turn gives 2 + 0.25 * 10 = 4.5 and three quarters
  // give 9.5. The fill shows the share of the turn, not the value, and so stays between 0 and 1.
  struct Case {
    Vector2 tap;
    float value, fill;
  } cases[] = {
      {{740, 960}, 4.5f, 0.25f},  // a quarter turn clockwise from up
      {{540, 760}, 7, 0.5f},
      {{340, 960}, 9.5f, 0.75f},
  };
  for (const Case& c : cases) {
    h.Tap(c.tap);
    EXPECT_NEAR(dial.value(), c.value, 1e-3f);
    EXPECT_NEAR(dial.normalizedValue(), c.fill, 1e-4f);
    EXPECT_NEAR(fill.fillAmount(), c.fill, 1e-4f);
  }
  // Values are kept in the range, also when the range shrinks under them.
  dial.SetValue(40);
  EXPECT_FLOAT_EQ(dial.value(), 12);
  dial.SetValue(-3);
  EXPECT_FLOAT_EQ(dial.value(), 2);
  dial.SetValue(10);
  dial.SetMaxValue(6);
  EXPECT_FLOAT_EQ(dial.value(), 6);
  EXPECT_FLOAT_EQ(changes.back(), 6);
  // The range is now 2 to 6, so the middle is 2 + 0.5 * 4 = 4.
  dial.SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(dial.value(), 4);
  // A drag past the end still holds at the maximum.
  h.PointerDown({540, 1100});
  h.Frame();
  for (Vector2 p : {Vector2{700, 1000}, Vector2{540, 800}, Vector2{400, 1050}, Vector2{530, 1100},
                    Vector2{560, 1100}}) {
    h.PointerMove(p);
    h.Frame();
  }
  EXPECT_FLOAT_EQ(dial.value(), 6);
  h.PointerUp({560, 1100});
  h.Frame();
}

// ---- Toggle ---------------------------------------------------------------------

TEST_F(ControlsTest, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  GameObject& panel = Box("Panel", {0, 0, 1080, 1920}, nullptr, false);
  auto& group = panel.AddComponent<ToggleGroup>();
  Toggle* t[3];
  for (int i = 0; i < 3; ++i) {
    GameObject& go =
        Box("T" + std::to_string(i), {100.f + 200 * i, 100, 150, 150}, &panel.transform());
    t[i] = &go.AddComponent<Toggle>();
    Image& check = *Box("Check", {0, 0, 150, 150}, &go.transform()).GetComponent<Image>();
    check.raycastTarget = false;
    t[i]->SetGraphic(&check);
    t[i]->SetGroup(&group);
  }
  h.Frame();  // the group starts and turns the first one on
  EXPECT_TRUE(t[0]->isOn());
  std::vector<std::string> changes;
  // The listeners are added after the frame in which the group turned the first toggle on, so that
  // change is not in the list. The index is captured by value because the loop variable is gone by
  // the time a listener runs.
  for (int i = 0; i < 3; ++i)
    t[i]->onValueChanged.AddListener(
        [&, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });

  h.Tap({450, 150});  // t[1]
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[1]->isOn());
  // The old toggle reports off before the new one reports on, so a listener never hears of two
  // being on at once.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_FLOAT_EQ(t[0]->graphic()->fadeAlpha, 0);
  EXPECT_FLOAT_EQ(t[1]->graphic()->fadeAlpha, 1);

  changes.clear();
  h.Tap({450, 150});  // the one that is on: it stays on
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_TRUE(changes.empty());

  // The same tap that did nothing before now turns the last toggle off, and only that toggle
  // reports a change.
  group.allowSwitchOff = true;
  h.Tap({450, 150});
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"1-"}));
}

// ---- Scroll view ------------------------------------------------------------------

class ScrollTest : public ControlsTest {
 protected:
  // A 400 x 400 viewport at (100, 100) with a 400 x 1200 content whose top
  // starts at the viewport's top.
  GameObject& view = Box("View", {100, 100, 400, 400});
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  // Must stay the last member: MakeContent uses both view and scroll, which have to be built by
  // then.
  GameObject& content = MakeContent();

  GameObject& MakeContent() {
    view.AddComponent<RectMask>();
    GameObject& c = scene.CreateUI("Content", &view.transform());
    RectTransform& rt = *c.rectTransform();
    // Anchored to the top edge and stretched across the width, with the pivot at the top. A width
    // delta of 0 means as wide as the viewport, and an anchored y of 0 puts the top edges
    // together. A positive y moves the content up and shows what lies lower.
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 1200});
    rt.SetAnchoredPosition({0, 0});
    scroll.SetContent(&rt);
    scroll.horizontal = false;
    return c;
  }
};

TEST_F(ScrollTest, NormalizedPositionIsMeasuredAgainstContentSize) {
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);  // top shown
  // The content can travel 1200 - 400 = 800. The position is 1 at the top and falls as the content
  // moves up: 200 gives 1 - 200 / 800 = 0.75. Setting it works the other way round, so 0.3 puts
  // the content at 0.7 * 800 = 560.
  struct Case {
    float content_y;  // how far the content is moved up
    float expect;
  } cases[] = {{0, 1}, {800, 0}, {400, 0.5f}, {200, 0.75f}};
  for (const Case& c : cases) {
    content.rectTransform()->SetAnchoredPosition({0, c.content_y});
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), c.expect, 1e-4f);
  }
  for (float n : {0.f, 0.3f, 1.f}) {
    scroll.SetVerticalNormalizedPosition(n);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), n, 1e-4f);
    EXPECT_NEAR(content.rectTransform()->anchoredPosition().y, (1 - n) * 800, 1e-2f);
  }
  // Content no larger than the view has nothing to scroll.
  content.rectTransform()->SetSizeDelta({0, 300});
  content.rectTransform()->SetAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DragScrollsAndTheElasticEdgeSpringsBack) {
  std::vector<Vector2> values;
  scroll.onValueChanged.AddListener([&](Vector2 v) { values.push_back(v); });
  h.Drag({300, 200}, {300, 400}, 0.2);  // content up by 200 (minus the threshold)
  float y = content.rectTransform()->anchoredPosition().y;
  EXPECT_GT(y, 150);
  EXPECT_LT(y, 201);
  EXPECT_FALSE(values.empty());
  // Past the top: pulled less than the pointer moved, then back to the edge.
  scroll.SetVerticalNormalizedPosition(1);
  // Ends any movement left from the first drag, so that only the second one decides how far the
  // content is pulled past the edge.
  scroll.StopMovement();
  h.Drag({300, 400}, {300, 200}, 0.2);
  EXPECT_LT(content.rectTransform()->anchoredPosition().y, 0);
  EXPECT_GT(content.rectTransform()->anchoredPosition().y, -190);
  h.Advance(1.5);
  EXPECT_NEAR(content.rectTransform()->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollTest, ClampedContentNeverLeavesTheViewAndInertiaCarriesOn) {
  scroll.movementType = ScrollRect::MovementType::Clamped;
  // Pulls down while the top is already shown. With clamped movement the content does not follow
  // at all, where the elastic kind would give way.
  h.Drag({300, 400}, {300, 100}, 0.1);
  EXPECT_NEAR(content.rectTransform()->anchoredPosition().y, 0, 1e-3f);
  h.Drag({300, 100}, {300, 300}, 0.1);
  float after_drag = content.rectTransform()->anchoredPosition().y;
  // The pointer is up by now, so further travel can come only from the speed the drag left behind.
  // Five seconds later that speed must be exactly zero and the content no further than its travel
  // of 800.
  h.Frames(10);
  EXPECT_GT(content.rectTransform()->anchoredPosition().y, after_drag);  // still moving
  h.Advance(5);
  EXPECT_EQ(scroll.velocity(), Vector2{});
  EXPECT_LE(content.rectTransform()->anchoredPosition().y, 800 + 1e-3f);
}

TEST_F(ScrollTest, ButtonsInTheContentClickOnTapButNotWhenDragged) {
  GameObject& item = MakeBox(scene, &content.transform(), "Item", {0, 0, 400, 100});
  RectTransform& rt = *item.rectTransform();
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetAnchoredPosition({0, 0});  // the top row of the view: y 400..500 on screen
  int clicks = 0;
  item.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  h.Tap({300, 450});
  EXPECT_EQ(clicks, 1);
  // The pointer goes down on the item, but moving 150 turns the press into a scroll, so the button
  // gets no click and the count stays at 1.
  h.Drag({300, 450}, {300, 300}, 0.2);
  EXPECT_EQ(clicks, 1);
  // Outside the viewport's mask the content cannot be hit.
  scroll.SetVerticalNormalizedPosition(1);
  // Moved up by 300, the item lies at y 700 to 800, and the tap at 750 is right on it. The
  // viewport ends at y 500, so the mask has to reject the hit.
  content.rectTransform()->SetAnchoredPosition({0, 300});  // the item moves above the view
  h.Tap({300, 750});
  EXPECT_EQ(clicks, 1);
}

// ---- Images and texts --------------------------------------------------------------

double TriangleArea(const std::vector<Vector2>& t) {
  double area = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    area += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                      (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) /
            2;
  return area;
}

TEST_F(ControlsTest, FilledImageTrianglesCoverTheFilledShare) {
  Image& img = *Box("I", {0, 0, 100, 100}).GetComponent<Image>();
  img.type = ImageType::Filled;
  // The triangles are in unit coordinates, with the whole image as area 1, so the expected area
  // equals the fill amount whatever the method, origin or direction.
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    double area;
  } cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3},  {FillMethod::Vertical, 1, true, 0.6f, 0.6},
      {FillMethod::Radial360, 0, true, 0.25f, 0.25}, {FillMethod::Radial360, 2, false, 0.5f, 0.5},
      {FillMethod::Radial360, 1, true, 0.75f, 0.75}, {FillMethod::Radial360, 3, true, 1, 1},
      {FillMethod::Radial180, 0, true, 0.5f, 0.5},   {FillMethod::Radial90, 0, true, 0.5f, 0.5},
      {FillMethod::Radial90, 2, false, 1, 1},        {FillMethod::Radial360, 0, true, 0, 0}};
  std::vector<Vector2> tris;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + static_cast<int>(c.amount * 4));
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.SetFillAmount(c.amount);
    // The list is reused without being cleared here, so FillTriangles has to replace what it held.
    // Otherwise the areas of earlier rows would add up.
    img.FillTriangles(tris);
    EXPECT_NEAR(TriangleArea(tris), c.area, 1e-4);
    for (Vector2 p : tris) {
      EXPECT_GE(p.x, -1e-5f);
      EXPECT_LE(p.x, 1 + 1e-5f);
      EXPECT_GE(p.y, -1e-5f);
      EXPECT_LE(p.y, 1 + 1e-5f);
    }
  }
  // Radial 360 from the bottom, clockwise: the first quarter is the bottom-left one.
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = 0;
  img.fillClockwise = true;
  img.SetFillAmount(0.25f);
  img.FillTriangles(tris);
  for (Vector2 p : tris) EXPECT_LE(p.x, 0.5f + 1e-5f);
  img.SetFillAmount(3);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);
}

TEST_F(ControlsTest, ImageNativeSizeAndPreservedAspect) {
  GameObject& go = Box("I", {0, 0, 400, 100});
  Image& img = *go.GetComponent<Image>();
  SpriteRecipe recipe;
  recipe.width = 64;
  recipe.height = 32;
  // The sprite is twice as wide as high. In a 400 x 100 rect the height is what limits it, so it
  // is drawn 200 x 100.
  img.sprite = Sprite::Make("s", recipe, 50);
  img.preserveAspect = true;
  Rect r = img.drawRect();
  EXPECT_FLOAT_EQ(r.height, 100);
  EXPECT_FLOAT_EQ(r.width, 200);
  img.SetNativeSize();
  EXPECT_EQ(go.rectTransform()->rect().size(),
            (Vector2{128, 64}));  // 64 px at 50 px/unit, 100 per unit on the canvas
}

TEST_F(ControlsTest, TextMeasuresWithTheFontAndWrapsToItsRect) {
  GameObject& go = Box("T", {0, 0, 300, 100}, nullptr, false);
  Text& text = go.AddComponent<Text>();
  text.fontSize = 40;
  text.text = "Hello";
  float regular = text.preferredWidth();
  EXPECT_GT(regular, 40);
  EXPECT_LT(regular, 5 * 40);
  text.fontStyle = FontStyle::Bold;
  EXPECT_GT(text.preferredWidth(), regular);
  text.fontStyle = FontStyle::Normal;
  text.text = "Hello\nHello Hello";
  // With a line break in the text, the preferred width is that of the widest line, not of all the
  // characters together.
  EXPECT_NEAR(text.preferredWidth(), font::LineWidth("Hello Hello", 40, false), 1e-3f);
  text.text = "one two three four five six seven";
  std::vector<std::string> lines = text.Lines();
  EXPECT_GT(lines.size(), 1u);
  for (const std::string& l : lines) EXPECT_LE(font::LineWidth(l, 40, false), 300.f);
  EXPECT_FLOAT_EQ(text.preferredHeight(), lines.size() * text.lineHeight());
  // UTF-8: one code point per character, and malformed bytes do not break measuring.
  EXPECT_EQ(font::Utf8Length("caf\xC3\xA9"), 4);
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  // The stray byte decodes to U+FFFD and the letter after it is kept.
  EXPECT_EQ(font::DecodeUtf8("a\xFF"
                             "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_GT(font::LineWidth("\xC3\xA9t\xC3\xA9", 40, false), 0);
}

// ---- Input field --------------------------------------------------------------------

TEST_F(ControlsTest, InputFieldTypesWhenFocusedAndEndsOnReturn) {
  GameObject& go = Box("Name", {100, 100, 600, 100});
  auto& field = go.AddComponent<InputField>();
  auto& shown = Box("Text", {0, 0, 600, 100}, &go.transform(), false).AddComponent<Text>();
  field.SetTextComponent(&shown);
  field.characterLimit = 4;
  std::vector<std::string> changes, ends;
  field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

  h.Key(KeyCode::A);  // not focused: ignored
  EXPECT_EQ(field.text(), "");
  h.Tap({200, 150});
  EXPECT_TRUE(field.isFocused());
  for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::Alpha1, KeyCode::C, KeyCode::D}) h.Key(k);
  // Five keys were sent and the fifth is dropped.
  EXPECT_EQ(field.text(), "ab1c");  // limited to four
  EXPECT_EQ(shown.text, "ab1c");
  h.Key(KeyCode::Backspace);
  EXPECT_EQ(field.text(), "ab1");
  // One character made of two bytes. It fits after ab1 under the limit of four, so the limit
  // counts characters and not bytes.
  EventSystem::Of(h.engine()).SubmitText("\xC3\xA9");
  h.Frame();
  EXPECT_EQ(field.text(), "ab1\xC3\xA9");
  h.Key(KeyCode::Return);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"ab1\xC3\xA9"}));
  EXPECT_EQ(changes.back(), "ab1\xC3\xA9");
}

// ---- Joystick and immediate buttons ---------------------------------------------------------

TEST_F(ControlsTest, JoystickWritesTheNamedAxes) {
  GameObject& go = Box("Stick", {100, 100, 300, 300});  // centre 250, 250, range 150
  auto& stick = go.AddComponent<OnScreenJoystick>();
  h.PointerDown({250, 250});
  h.Frame();
  h.PointerMove({400, 250});
  h.Frame();
  h.Frame();  // injected axes are read from the next frame
  // The offset from the centre is divided by the range: (400 - 250) / 150 = 1 here, and (175 -
  // 250) / 150 = -0.5 for the move below. Letting go brings both axes back to 0.
  EXPECT_NEAR(h.engine().input().GetAxis("Horizontal"), 1, 1e-4f);
  EXPECT_NEAR(h.engine().input().GetAxis("Vertical"), 0, 1e-4f);
  h.PointerMove({250, 175});
  h.Frames(2);
  EXPECT_NEAR(stick.value().y, -0.5f, 1e-4f);
  EXPECT_NEAR(h.engine().input().GetAxis("Vertical"), -0.5f, 1e-4f);
  h.PointerUp({250, 175});
  h.Frames(2);
  EXPECT_EQ(h.engine().input().GetAxis("Horizontal"), 0);
  EXPECT_EQ(h.engine().input().GetAxis("Vertical"), 0);
}

// Declares its button anew in each Update and counts the frames on which the call returns true. A
// click reported for more than one frame would therefore be counted more than once.
class GuiUser : public Behaviour {
 public:
  int clicks = 0;
  void Update() override {
    if (ImmediateGui::Button({10, 10, 200, 100}, "Reset")) ++clicks;
  }
};

TEST_F(ControlsTest, ImmediateButtonIsTrueOnTheFrameItIsClicked) {
  auto& user = scene.Create("Gui").AddComponent<GuiUser>();
  h.Frame();
  // Asserted, not just expected, because the next line indexes the first control.
  ASSERT_EQ(ImmediateGui::Of(h.engine()).controls().size(), 1u);
  EXPECT_EQ(ImmediateGui::Of(h.engine()).controls()[0].label, "Reset");
  // GUI rects count from the top: y 10..110 from the top is 1810..1910 on the screen.
  h.Tap({100, 1850});
  EXPECT_EQ(user.clicks, 1);
  h.Frames(3);
  EXPECT_EQ(user.clicks, 1);
  h.Tap({100, 1000});
  EXPECT_EQ(user.clicks, 1);
  h.Drag({100, 1850}, {100, 1000}, 0.1);  // released outside
  EXPECT_EQ(user.clicks, 1);
}

// A label's text size follows its box's height, and shrinks where the text would not fit
// the box's width; it is never cut off at its sides.
TEST(ImmediateGuiText, ALabelsTextSizeFitsItsBox) {
  // A box 100 high gives 45, the 500 and 1920 high ones both give 64, and the 10 high one gives 8.
  // The long label in the 540 wide box is limited by width instead, so only bounds are given for
  // it, marked by size 0. All rows are then checked to fit their box's width.
  struct Case {
    const char* label;
    Rect box;
    float size;  // 0: smaller than the height rule, and fitting
  } cases[] = {{"X", {0, 0, 100, 100}, 45},
               {"OK", {0, 0, 300, 500}, 64},
               {"", {0, 0, 10, 10}, 8},
               {"Advertisement (simulated)", {0, 0, 540, 960}, 0},
               {"Advertisement (simulated)", {0, 0, 1080, 1920}, 64}};
  for (const Case& c : cases) {
    float size = ImmediateGui::TextSizeFor(c.label, c.box);
    if (c.size > 0) {
      EXPECT_EQ(size, c.size) << c.label;
    } else {
      EXPECT_LT(size, 64.f) << c.label;
      EXPECT_GT(size, 20.f) << c.label;
    }
    EXPECT_LE(font::LineWidth(c.label, size, false), c.box.width) << c.label;
  }
}

}  // namespace
}  // namespace engine

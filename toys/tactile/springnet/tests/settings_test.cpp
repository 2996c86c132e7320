// The settings panel: snapping and showing slider values, one slider per
// change, the start button, the frame-rate text and the camera keys.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "toys/tactile/springnet/tests/springnet_test_util.h"

namespace springnet::test {
namespace {

// The snapping cases cover rounding down, rounding up, a carry into the next whole number and a
// value that is already a tenth. The text cases check that a minus sign is not counted as a digit
// when the commas are placed.
TEST(Settings, SnapsToATenthAndShowsOneDecimalWithSeparators) {
  struct Case {
    float in, snapped;
  } snaps[] = {{0.9090909f, 0.9f}, {10.46f, 10.5f}, {12.34f, 12.3f}, {0.96f, 1.0f}, {7.0f, 7.0f}};
  for (const Case& c : snaps) EXPECT_NEAR(UIManager::SnapToTenth(c.in), c.snapped, 1e-6f) << c.in;
  struct Text {
    float in;
    const char* out;
  } texts[] = {{0.9f, "0.9"},
               {10.5f, "10.5"},
               {1234.5f, "1,234.5"},
               {1234567.f, "1,234,567.0"},
               {-1234.5f, "-1,234.5"}};
  for (const Text& t : texts) EXPECT_EQ(UIManager::OneDecimal(t.in), t.out);
}

// Sliders are examined in the order size, strength, rows, columns, and a call stops after the
// first changed one. Strength at index 1 is therefore handled first, and columns at index 3 waits
// for the second call.
TEST(Settings, OneChangeHandlesOnlyTheFirstChangedSlider) {
  Sandbox s;
  UIManager& ui = *s.settings;
  // Strength and columns change before the change event runs.
  ui.springStrength->SetValueWithoutNotify(12.34f);
  ui.horizontalNodes->SetValueWithoutNotify(33);
  ui.changeSetting();
  EXPECT_NEAR(ui.springStrength->value(), 12.3f, 1e-5f);
  EXPECT_EQ(ui.strengthField->text, "12.3");
  EXPECT_EQ(ui.horizField->text, "20");  // not handled yet
  EXPECT_NEAR(ui.previousSettings[1], 12.3f, 1e-5f);
  EXPECT_FLOAT_EQ(ui.previousSettings[3], 20);
  ui.changeSetting();
  EXPECT_EQ(ui.horizField->text, "33");
  EXPECT_FLOAT_EQ(ui.previousSettings[3], 33);
  // The slider's own change event runs it (a drag on the rows slider).
  ui.verticalNodes->SetValue(25);
  EXPECT_EQ(ui.vertField->text, "25");
}

TEST(Settings, StartTakesTheSlidersIntoTheNetAndSwitchesTheFirstFourToggles) {
  Sandbox s;
  UIManager& ui = *s.settings;
  ui.horizontalNodes->SetValue(6);
  ui.verticalNodes->SetValue(4);
  ui.springSize->SetValue(1.0f);
  ui.springStrength->SetValue(20);
  auto toggle = [&](const char* name) { return s.Find(name).GetComponent<engine::Toggle>(); };
  // Both toggles are first set opposite to what a start should leave, so the checks below cannot
  // pass on the initial state.
  toggle("WallToggle")->SetIsOnWithoutNotify(true);
  toggle("QuadsToggle")->SetIsOnWithoutNotify(false);
  ASSERT_TRUE(s.h->Press("StartButton"));
  EXPECT_EQ(s.manager->x, 6);
  EXPECT_EQ(s.manager->y, 4);
  EXPECT_FLOAT_EQ(s.manager->springSize, 1.0f);
  EXPECT_FLOAT_EQ(s.manager->springStrength, 20);
  EXPECT_EQ(s.manager->nodeCount(), 24);
  // The grid spacing is 0.5, and a spring size of 1.0 makes the rest length equal to it, so this
  // net starts unstretched.
  EXPECT_NEAR(s.manager->springs[0]->restingSize, 0.5f, 1e-5f);
  for (const char* on : {"NodesToggle", "SpringsToggle", "QuadsToggle", "GravityToggle"})
    EXPECT_TRUE(toggle(on)->isOn()) << on;
  for (const char* off : {"WallToggle", "CircleToggle"}) EXPECT_FALSE(toggle(off)->isOn()) << off;
  EXPECT_FALSE(s.Find("SettingsPanel").activeSelf());
  EXPECT_TRUE(s.Find("InGame").activeSelf());
  // The wall toggle shows the wall; settings and a second start build one net only.
  toggle("WallToggle")->SetIsOn(true);
  EXPECT_TRUE(s.Find("Wall").activeSelf());
  ASSERT_TRUE(s.h->Press("SettingsButton"));
  EXPECT_TRUE(s.Find("SettingsPanel").activeSelf());
  ASSERT_TRUE(s.h->Press("StartButton"));
  s.h->Frame();
  // Still 6 x 4 nodes after two starts: the second replaced the first net and did not add to it.
  EXPECT_EQ(engine::CountObjectsOfType<NodeScrypt>(true), 24);
  EXPECT_FALSE(s.Find("Wall").activeSelf());
}

TEST(Settings, FrameRateTextAndCameraKeys) {
  Sandbox s(1.0 / 50.0);
  s.h->Advance(3);
  EXPECT_EQ(s.settings->fps->text, "51");  // 1 / 0.02 rounded up, from a smoothed 0.0199..
  engine::Camera& cam = *s.camera;
  float size = cam.orthographicSize;
  s.h->Key(engine::KeyCode::PageUp);
  s.h->Frame();
  EXPECT_FLOAT_EQ(cam.orthographicSize, size + 1);
  // 1.5 is above 1, so one more step is allowed and ends at 0.5; from there the next press is
  // refused.
  cam.orthographicSize = 1.5f;
  s.h->Key(engine::KeyCode::PageDown);
  s.h->Frame();
  EXPECT_FLOAT_EQ(cam.orthographicSize, 0.5f);
  s.h->Key(engine::KeyCode::PageDown);
  s.h->Frame();
  EXPECT_FLOAT_EQ(cam.orthographicSize, 0.5f);  // not while at 1 or below
  cam.orthographicSize = 4;
  engine::Vector3 at = cam.transform().position();
  auto& in = s.h->engine().inputInjector();
  in.Key(engine::KeyCode::W, true);
  s.h->Frames(10);
  in.Key(engine::KeyCode::W, false);
  s.h->Frame();
  // Each frame moves the camera by 0.02 * 4 * 0.25 = 0.02, so ten frames give 0.2. The left arrow
  // below uses the factor 0.375 and gives 0.3 in the other direction.
  EXPECT_NEAR(cam.transform().position().y - at.y, 10 * 0.02f * 4 * 0.25f, 1e-4f);
  at = cam.transform().position();
  in.Key(engine::KeyCode::LeftArrow, true);
  s.h->Frames(10);
  in.Key(engine::KeyCode::LeftArrow, false);
  s.h->Frame();
  EXPECT_NEAR(cam.transform().position().x - at.x, -10 * 0.02f * 4 * 0.375f, 1e-4f);
}

}  // namespace
}  // namespace springnet::test

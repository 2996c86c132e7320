// Typed fades and colours of UI and drawing components.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/tween/fades.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

// Members are built in declaration order, so the harness must come first: the scene needs its
// engine and the canvas needs the scene.
class FadesTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  GameObject& canvas = scene.CreateUI("Canvas");
};

TEST_F(FadesTest, FadesAndColoursEndOnTheirValues) {
  canvas.AddComponent<Canvas>();
  Image& image = scene.CreateUI("Image", &canvas.transform()).AddComponent<Image>();
  Text& text = scene.CreateUI("Text", &canvas.transform()).AddComponent<Text>();
  CanvasGroup& group = scene.CreateUI("Group", &canvas.transform()).AddComponent<CanvasGroup>();
  SpriteRenderer& sprite = scene.Create("Sprite").AddComponent<SpriteRenderer>();
  int done = 0;
  // Image and Text have no overload of their own and bind to one that takes a base class. The
  // image also gets a fill tween below, so two tweens run on one component at once.
  Fades::Fade(image, 0.f, 0.5f).OnComplete([&] { ++done; });
  Fades::Fade(text, 0.25f, 0.5f);
  Fades::Fade(group, 0.f, 0.5f);
  Fades::ColorTo(sprite, Color{1, 0, 0, 0.5f}, 0.8f);
  Fades::FillAmount(image, 0.3f, 0.5f);
  Slider& slider = scene.CreateUI("Slider", &canvas.transform()).AddComponent<Slider>();
  Fades::SliderValue(slider, 0.75f, 0.5f);
  // Outlasts the longest tween, the 0.8 s sprite colour.
  h.Advance(1.0);
  EXPECT_EQ(slider.value(), 0.75f);
  // The red, green and blue parts stay at 1 because a fade changes alpha only.
  EXPECT_EQ(image.color, Color(1, 1, 1, 0));
  EXPECT_EQ(text.color.a, 0.25f);
  EXPECT_EQ(group.alpha, 0.f);
  EXPECT_EQ(sprite.color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(image.fillAmount(), 0.3f);
  EXPECT_EQ(done, 1);
}

TEST_F(FadesTest, KillByComponentAndDestroyedComponents) {
  canvas.AddComponent<Canvas>();
  GameObject& go = scene.CreateUI("Image", &canvas.transform());
  Image& image = go.AddComponent<Image>();
  Fades::Fade(image, 0.f, 1.f);
  h.Advance(0.5);
  // The count of 1 shows that the fade has the component itself as its target.
  EXPECT_EQ(Tween::Kill(&image), 1);
  float a = image.color.a;
  h.Advance(1.0);
  EXPECT_EQ(image.color.a, a);
  Fades::Fade(image, 1.f, 1.f);
  h.Advance(0.2);
  // Destroyed 0.2 s into a 1 s fade, so the tween cannot have ended by completing.
  Object::Destroy(&go);
  h.Advance(1.0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine

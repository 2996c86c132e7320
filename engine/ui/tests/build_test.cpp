// The builders of authored screens: the coordinate convention, the shapes
// they make, bound handlers and the shared panel animations.
#include "engine/ui/build.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/ui/press.h"

namespace engine {
namespace {

using testing::Harness;
using ui::At;

// The harness's screen is the 1080 x 1920 reference: canvas pixels are screen pixels.
class BuildTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, and each one uses an earlier one: the scene
  // comes from the harness, the canvas from the scene, the root from the canvas. Moving one up
  // would read a member that is not built yet.
  Harness harness;
  Harness* h = &harness;
  Scene& scene = h->engine().CreateScene("T");
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", 0);
  Transform* root = &canvas.transform();
};

// Counts calls of its handlers into a counter that outlives it.
class Handlers : public Behaviour {
 public:
  // Both pointers aim at locals of the test body, so the counts can still be read once this
  // component is destroyed. A test sets the pointer a handler writes through before that handler
  // can run; there is no null check.
  int* calls = nullptr;
  int* last = nullptr;
  void Hit() { ++*calls; }
  void Take(bool on) { *last = on ? 1 : 0; }
  void Add(int n) { *calls += n; }
};

// The offset runs from the anchor to the pivot, and negative y goes down. For "top left" the
// anchor is (0, 1920), so the top edge lies at 1920 - 60 = 1860 and the bottom at 1860 - 100 =
// 1760.
TEST_F(BuildTest, RectsArePlacedByAnchorPivotAndAnOffsetWithYUp) {
  struct Case {
    const char* name;
    At at;
    Rect world;  // screen pixels, origin bottom-left
  };
  const Case cases[] = {
      {"top left", At::TopLeft({40, -60}, {300, 100}), {40, 1760, 300, 100}},
      {"centre", At::Centre({0, 200}, {600, 160}), {240, 1080, 600, 160}},
      {"bottom", At::Bottom({0, 300}, {560, 180}), {260, 300, 560, 180}},
      {"top right", At::TopRight({-30, -30}, {110, 110}), {940, 1780, 110, 110}},
      {"left", At::Left({50, 10}, {400, 100}), {50, 920, 400, 100}},
      {"bottom left", At::BottomLeft({880, 400}, {150, 150}), {880, 400, 150, 150}},
      {"fill with margins", At::Fill(10, 20, 30, 40), {10, 20, 1040, 1860}},
      {"moved", At::Centre({0, 0}, {100, 100}).Moved({4, -10}), {494, 900, 100, 100}},
      {"own pivot",
       At::TopLeft({100, -100}, {200, 200}).WithPivot({0.5f, 0.5f}),
       {0, 1720, 200, 200}},
  };
  // Kept in the order of the table, so index i pairs a built object with its expected rect below.
  std::vector<GameObject*> made;
  for (const Case& c : cases) made.push_back(&ui::MakeRect(scene, root, c.name, c.at));
  h->Frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Rect r = made[i]->rectTransform()->WorldRect();
    EXPECT_NEAR(r.x, cases[i].world.x, 1e-3f);
    EXPECT_NEAR(r.y, cases[i].world.y, 1e-3f);
    EXPECT_NEAR(r.width, cases[i].world.width, 1e-3f);
    EXPECT_NEAR(r.height, cases[i].world.height, 1e-3f);
  }
}

// The shadow is a sibling placed before the button, since earlier siblings draw first. As a child
// of the button it would be drawn over the face.
TEST_F(BuildTest, AButtonHasItsShadowBeforeItAndItsLabelOverIt) {
  auto sprite =
      Sprite::Make("rounded", ui::Recipe(SpriteRecipe::Shape::RoundedRect, 64, 64, Color::White()));
  // The border is set before the button is built. No image type is passed in, yet the face is
  // expected to come out Sliced below.
  sprite->SetBorder({20, 20, 20, 20});
  Button& b = ui::MakeButton(scene, root, "Play", At::Centre({0, 0}, {400, 150}),
                             {.face = {.sprite = sprite, .color = Color::Red()},
                              .label = ui::TextStyle{.text = "Play", .size = 60, .bold = true},
                              .shadow = ui::ShadowStyle{.sprite = sprite}});
  h->Frame();
  // Two children means the shadow and the button itself; the label hangs under the button. The
  // assert stops the test before GetChild(0) could be used on an unexpected tree.
  ASSERT_EQ(root->childCount(), 2);
  GameObject& shadow = root->GetChild(0)->gameObject();
  EXPECT_EQ(shadow.name(), "PlayShadow");
  EXPECT_FALSE(shadow.GetComponent<Image>()->raycastTarget);
  Rect face = b.gameObject().rectTransform()->WorldRect();
  Rect under = shadow.rectTransform()->WorldRect();
  // No offset is passed in the shadow style, so 4 right and 10 down are what the builder gives by
  // default.
  EXPECT_FLOAT_EQ(under.x - face.x, 4);
  EXPECT_FLOAT_EQ(under.y - face.y, -10);
  // A bordered sprite is nine-sliced; the face takes the taps.
  EXPECT_EQ(b.GetComponent<Image>()->type, ImageType::Sliced);
  EXPECT_TRUE(b.GetComponent<Image>()->raycastTarget);
  Text* label = ui::ButtonLabel(b);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Play");
  EXPECT_EQ(label->fontStyle, FontStyle::Bold);
  // The label covers the whole face, so if it were a raycast target it would lie between the
  // pointer and the button's own image.
  EXPECT_FALSE(label->raycastTarget);
  EXPECT_EQ(label->gameObject().rectTransform()->WorldRect(), face);
}

TEST_F(BuildTest, BoundHandlersRunWhileTheirComponentExistsAndDoNothingAfter) {
  // -1 is a value Take cannot write, so a later 0 or 1 proves that the handler ran.
  int calls = 0, last = -1;
  GameObject& holder = scene.Create("Holder");
  auto& handlers = holder.AddComponent<Handlers>();
  handlers.calls = &calls;
  handlers.last = &last;
  Button& button = ui::MakeButton(scene, root, "Go", At::Centre({0, 0}, {300, 300}), {});
  // Two forms of binding go on the same event: a member function, then a callable that is given
  // the component. One press should run both.
  button.onClick.Bind(handlers, &Handlers::Hit, "Handlers.Hit");
  button.onClick.Bind(
      handlers, [](Handlers& x) { x.Add(10); }, "Handlers.Add");
  auto& toggle = ui::MakeImage(scene, root, "Switch", At::Centre({0, 500}, {100, 100}), {})
                     .gameObject()
                     .AddComponent<Toggle>();
  toggle.onValueChanged.Bind(handlers, &Handlers::Take);  // takes the event's argument
  toggle.onValueChanged.Bind(handlers, &Handlers::Hit);   // or not
  h->Frame();
  EXPECT_EQ(button.onClick.persistentMethodName(0), "Handlers.Hit");

  ASSERT_TRUE(PressButtonByName(h->engine(), "Go"));
  // Hit adds 1 and the lambda adds 10, so 11 shows that each ran exactly once.
  EXPECT_EQ(calls, 11);
  toggle.SetIsOn(!toggle.isOn());
  EXPECT_EQ(last, toggle.isOn() ? 1 : 0);
  // The toggle has two bindings as well: Take stored the new state and Hit raised the count from
  // 11 to 12.
  EXPECT_EQ(calls, 12);
  const int shown = last;

  // Destruction is deferred, so the frame below has to finish before the handlers are really gone.
  Object::Destroy(&handlers);
  h->Frame();  // freed at the end of the frame
  // The press itself still succeeds, as the button is alive; what has stopped is the work of its
  // bindings.
  ASSERT_TRUE(PressButtonByName(h->engine(), "Go"));
  // This flips the toggle to the opposite state. Had Take still run, last would now differ from
  // shown, so the comparison below can tell.
  toggle.SetIsOn(!toggle.isOn());
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(last, shown);
  EXPECT_EQ(button.onClick.persistentListenerCount(), 2);  // authored bindings stay, idle
}

// The button behind fills the 1080 x 1920 canvas, so a tap anywhere reaches it unless the modal
// takes it. Handlers::last stays null here, which is fine because just Hit is bound.
TEST_F(BuildTest, AModalDimsTheScreenAndTakesTheTapsBehindIt) {
  int calls = 0;
  GameObject& holder = scene.Create("Holder");
  auto& handlers = holder.AddComponent<Handlers>();
  handlers.calls = &calls;
  ui::MakeButton(scene, root, "Behind", At::Centre({0, 0}, {1080, 1920}), {})
      .onClick.Bind(handlers, &Handlers::Hit);
  // Created after the button under the same root, so the panel is the later sibling and lies over
  // it for drawing and hits.
  GameObject& panel = scene.CreateUI("Panel", root);
  ui::Modal m = ui::MakeModal(scene, panel,
                              {.size = {800, 600},
                               .dim = {.color = {0, 0, 0, 0.6f}},
                               .card = {.color = Color::White()},
                               .shadow = ui::ShadowStyle{},
                               .title = ui::TextStyle{.text = "Paused"},
                               .titleAt = At::Top({0, -40}, {700, 90}),
                               .canvasGroup = true});
  h->Frame();
  std::vector<std::string> names;
  for (Transform* t : panel.transform().children()) names.push_back(t->gameObject().name());
  // Child order is draw order: the dim at the back, then the shadow, then the card. The title is
  // missing from this list because its parent is the card, as checked below.
  EXPECT_EQ(names, (std::vector<std::string>{"Dim", "CardShadow", "Card"}));
  EXPECT_NE(panel.GetComponent<CanvasGroup>(), nullptr);
  ASSERT_NE(m.title, nullptr);
  EXPECT_EQ(m.title->text, "Paused");
  EXPECT_EQ(&m.title->transform().parent()->gameObject(), m.card);
  Rect card = m.card->rectTransform()->WorldRect();
  // The card is centred: (1080 - 800) / 2 = 140 and (1920 - 600) / 2 = 660.
  EXPECT_EQ(card, (Rect{140, 660, 800, 600}));

  h->Tap({100, 100});  // outside the card, on the dim
  EXPECT_EQ(calls, 0);
  // The control for the tap above: with the panel inactive, the same point must reach the button,
  // which shows that the modal was what held the tap back.
  panel.SetActive(false);
  h->Frame();
  h->Tap({100, 100});
  EXPECT_EQ(calls, 1);
}

TEST_F(BuildTest, PanelAnimationsGrowTheCardAndFadeThePanelAndAreShared) {
  const ui::PanelMotion motion{.controller = "panel",
                               .seconds = 0.2f,
                               .scaleTarget = "Card",
                               .scaleFrom = 0.8f,
                               .scaleTo = 0.9f,
                               .fade = ui::PanelMotion::Fade::CanvasGroup};
  AnimatorControllerPtr a = ui::PanelController(motion);
  // Pointers are compared, so equal settings must give the very same controller. A different
  // duration alone is enough to get another one.
  EXPECT_EQ(a, ui::PanelController(motion));
  ui::PanelMotion slower = motion;
  slower.seconds = 0.4f;
  EXPECT_NE(a, ui::PanelController(slower));

  GameObject& panel = scene.CreateUI("Panel", root);
  // The canvas group is needed by the CanvasGroup fade, and is dereferenced below. The motion's
  // scale target, "Card", is the name MakeModal gives the card.
  ui::Modal m = ui::MakeModal(scene, panel, {.canvasGroup = true});
  auto& anim = panel.AddComponent<Animator>(a);
  auto& group = *panel.GetComponent<CanvasGroup>();
  anim.Play("Show");
  h->Frame();
  // After one frame the 0.2 s animation is still under way, so scale and alpha are checked as
  // below 1 and not as exact values.
  EXPECT_LT(m.card->transform().localScale().x, 1.f);
  EXPECT_LT(group.alpha, 1.f);
  // 0.3 s is longer than the 0.2 s animation, so the end values can be compared exactly.
  h->Advance(0.3);
  EXPECT_FLOAT_EQ(m.card->transform().localScale().x, 1.f);
  EXPECT_FLOAT_EQ(group.alpha, 1.f);
  anim.Play("Hide");
  h->Advance(0.3);
  // Hiding ends at scaleTo, 0.9, while scaleFrom, 0.8, belongs to the start of showing. The two
  // ends differ so that a mix-up would show.
  EXPECT_FLOAT_EQ(m.card->transform().localScale().y, 0.9f);
  EXPECT_FLOAT_EQ(group.alpha, 0.f);
}

// Here triggers drive the states instead of Play, and the trigger names equal the state names. The
// fade acts on the image's own colour, so no canvas group is needed.
TEST_F(BuildTest, TriggeredAnimationsOpenAndCloseFromAnyState) {
  AnimatorControllerPtr c = ui::PanelController({.controller = "popup",
                                                 .seconds = 0.2f,
                                                 .ease = ui::Ease::Smooth,
                                                 .showState = "Open",
                                                 .hideState = "Close",
                                                 .triggers = true,
                                                 .scaleTarget = "",
                                                 .fade = ui::PanelMotion::Fade::Image,
                                                 .alphaShown = 0.6f});
  Image& window = ui::MakeImage(scene, root, "Window", At::Centre({0, 0}, {400, 400}), {});
  auto& anim = window.gameObject().AddComponent<Animator>(c);
  h->Frame();
  anim.SetTrigger("Open");
  h->Advance(0.3);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Open"));
  // Fully shown means alphaShown, 0.6, and not 1, which lets a panel stay translucent when open.
  EXPECT_FLOAT_EQ(window.color.a, 0.6f);
  anim.SetTrigger("Close");
  h->Advance(0.3);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Close"));
  EXPECT_FLOAT_EQ(window.color.a, 0.f);
}

// White and black fix the ends of the scale at 1 and 0. The two colours are tested just for their
// side of 0.5, the point where the ink choice changes.
TEST(BuildLook, LumaTellsLightFillsFromDarkOnes) {
  EXPECT_FLOAT_EQ(ui::Luma(Color::White()), 1.f);
  EXPECT_FLOAT_EQ(ui::Luma(Color{0, 0, 0, 1}), 0.f);
  EXPECT_GT(ui::Luma(Color{1.0f, 0.86f, 0.16f, 1}), 0.5f);   // yellow: dark ink on it
  EXPECT_LT(ui::Luma(Color{0.16f, 0.33f, 0.86f, 1}), 0.5f);  // blue: light ink on it
  // Width and height differ, so swapped arguments would be noticed.
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Star, 96, 48, Color::Red());
  EXPECT_EQ(r.shape, SpriteRecipe::Shape::Star);
  EXPECT_EQ(r.width, 96);
  EXPECT_EQ(r.height, 48);
  EXPECT_EQ(r.fill, Color::Red());
}

}  // namespace
}  // namespace engine

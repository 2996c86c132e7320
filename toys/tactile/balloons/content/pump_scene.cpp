// The balloon pump: a balloon on the pump's hose, the pump button, the row of
// nine skins (all but the first behind a rewarded ad), the tutorial hand and
// the ad countdown's card.
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/balloons/balloon_pumping.h"
#include "toys/tactile/balloons/content/balloons_scenes.h"
#include "toys/tactile/base/kit/toy_kit.h"

namespace toys::balloons::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::SpriteRecipe;
using engine::Vector3;
using ui::At;

// Half the height of the view in world units: y runs from -9.6 to 9.6.
constexpr float kHalfHeight = 9.6f;
// Per skin: the local x scale at which a press bursts it and the step a press
// adds (the pump's rules), and the colour.
constexpr std::array<float, kSkinCount> kBurstScale{
    0.3f, 0.15f, 0.13f, 0.17f, 0.11f, 0.1040807f, 0.1045771f, 0.1419134f, 0.1338913f};
// Three steps have to stay below the burst scale, or the first size drops to zero or less. Skin 5
// is the tightest: 0.1040807 - 0.075 leaves 0.0290807.
constexpr std::array<float, kSkinCount> kGrowStep{0.07f,  0.025f, 0.025f, 0.025f, 0.025f,
                                                  0.025f, 0.025f, 0.025f, 0.025f};
// One colour per skin, shared by the balloon, its blast particles and its button in the row.
constexpr std::array<Color, kSkinCount> kSkinColours{{{0.93f, 0.26f, 0.30f, 1},
                                                      {1.0f, 0.80f, 0.20f, 1},
                                                      {0.22f, 0.47f, 0.90f, 1},
                                                      {0.50f, 0.85f, 0.45f, 1},
                                                      {0.55f, 0.25f, 0.72f, 1},
                                                      {1.0f, 0.58f, 0.75f, 1},
                                                      {0.18f, 0.77f, 0.71f, 1},
                                                      {1.0f, 0.55f, 0.26f, 1},
                                                      {0.30f, 0.30f, 0.38f, 1}}};
// A balloon's width in world units at its burst size, and the presses it
// takes from its first size to that size.
constexpr float kWidthAtBurst = 6.2f;
// Used only to work out the first size. The pump itself counts no presses towards the burst; it
// compares scales.
constexpr int kGrowPresses = 3;
// Where the balloon's knot sits on the hose.
constexpr Vector3 kNozzle{0, -1.2f, 0};

// Skins 5 to 8 carry a pattern on the balloon.
SpriteRecipe::Shape PatternOf(int id) {
  // Skins 5 and 8 get the same five-pointed star and differ by balloon colour. The default is not
  // reached from MakeBalloon, which asks only for ids from 5 up.
  switch (id) {
    case 5:
      return SpriteRecipe::Shape::Star;
    case 6:
      return SpriteRecipe::Shape::Ring;
    case 7:
      return SpriteRecipe::Shape::Polygon;
    case 8:
      return SpriteRecipe::Shape::Star;
    default:
      return SpriteRecipe::Shape::Rect;
  }
}

// One skin: a balloon sprite whose size at scale 1 makes it kWidthAtBurst
// wide at its burst scale, growing upwards from its knot.
GameObject& MakeBalloon(engine::Scene& scene, balloonPumping& pump, int id) {
  GameObject& go = scene.Create("Balloon" + std::to_string(id));
  go.transform().SetPosition(kNozzle);
  const int px = 400, py = 480;
  // Pixels per world unit, chosen so that the burst scale cancels out. For skin 0 it is 400 * 0.3
  // / 6.2, about 19.35; the sprite is then 20.67 units wide at scale 1 and 6.2 at scale 0.3.
  float ppu = px * kBurstScale[id] / kWidthAtBurst;
  engine::SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Ellipse, px, py, kSkinColours[id]);
  r.highlight = true;
  auto sprite = engine::Sprite::Make("pump-balloon-" + std::to_string(id), r, ppu);
  // With the pivot at the bottom centre, scaling leaves the lower end at kNozzle.
  sprite->SetPivot({0.5f, 0.0f});
  auto& sr = go.AddComponent<engine::SpriteRenderer>();
  sr.SetSprite(sprite);
  sr.SetSortingOrder(2);
  if (id >= 5) {
    engine::SpriteRecipe pr = ui::Recipe(PatternOf(id), 160, 160, {1, 1, 1, 0.85f});
    pr.sides = id == 7 ? 6 : 5;
    pr.inner_ratio = id == 6 ? 0.7f : 0.45f;
    GameObject& mark = scene.Create("Pattern", &go.transform());
    // 55 percent of the way up the balloon, in its local units, so the mark keeps its place and
    // proportion as the balloon grows. The small negative z sets it apart from the balloon's
    // plane.
    mark.transform().SetLocalPosition({0, py * 0.55f / ppu, -0.01f});
    auto& mr = mark.AddComponent<engine::SpriteRenderer>();
    mr.SetSprite(engine::Sprite::Make("pump-pattern-" + std::to_string(id), pr, ppu));
    mr.SetSortingOrder(3);
  }
  // Skin 0 gives 0.3 - 3 * 0.07 = 0.09, and three full steps lead back to 0.3, give or take float
  // rounding. Awake records this scale as the size a burst returns to, so it has to be set by
  // then.
  float start = kBurstScale[id] - kGrowPresses * kGrowStep[id];
  go.transform().SetLocalScale({start, start * 1.1f, 1});
  // Awake shows the selected one.
  go.SetActive(false);
  // These lists and the particle list below are matched by position, so every skin must add to
  // each of them, in order of id.
  pump.balloons.emplace_back(&go);
  pump.burstScale.push_back(kBurstScale[id]);
  pump.growStep.push_back(kGrowStep[id]);
  // Has no parent on purpose: Burst hides the balloon before it plays the blast, and a child would
  // be hidden along with it.
  auto& blast = kit::MakeBurstParticles(scene, nullptr, "Blast" + std::to_string(id),
                                        kSkinColours[id], 60, 7, 0.45f);
  // Near the middle of a full balloon, which stands on -1.2 and is about 7.7 high.
  blast.transform().SetPosition({0, 2.6f, 0});
  pump.balloonBlastParticles.emplace_back(&blast);
  return go;
}

// Places the fixed parts, which the pump component holds no references to. The sorting orders fit
// round the balloon's 2: the hose at 1 goes behind it, and the nozzle at 3 covers its lower end.
void BuildPump(engine::Scene& scene) {
  auto sprite = [](const char* name, SpriteRecipe::Shape shape, int w, int h, Color c,
                   float corner = 0) { return kit::Shape(name, shape, w, h, c, false, corner); };
  auto place = [&scene](const char* name, engine::SpritePtr s, Vector3 at, int order) {
    GameObject& go = scene.Create(name);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::move(s));
    r.SetSortingOrder(order);
    return &go;
  };
  place("Hose", sprite("pump-hose", SpriteRecipe::Shape::Rect, 24, 340, {0.25f, 0.27f, 0.32f, 1}),
        {0, -2.9f, 0}, 1);
  place(
      "Nozzle",
      sprite("pump-nozzle", SpriteRecipe::Shape::RoundedRect, 60, 50, {0.55f, 0.58f, 0.64f, 1}, 10),
      {0, -1.25f, 0}, 3);
  place("PumpBody", sprite("pump-body", SpriteRecipe::Shape::RoundedRect, 220, 260, p::kCoral, 30),
        {0, -5.3f, 0}, 2);
  place("PumpBand", sprite("pump-band", SpriteRecipe::Shape::Rect, 220, 26, {1, 1, 1, 0.8f}),
        {0, -5.0f, 0}, 3);
  place(
      "PumpFoot",
      sprite("pump-foot", SpriteRecipe::Shape::RoundedRect, 300, 50, {0.30f, 0.32f, 0.38f, 1}, 20),
      {0, -6.6f, 0}, 2);
}

// The press squash of the pump button: its default state, replayed from its
// start on every press.
engine::AnimatorControllerPtr PressController() {
  // Lasts 0.25 s, as long as the button stays disabled after a press, so the squash is over when
  // the next press can come. Both curves start and end at 1, which leaves the button at its normal
  // size.
  auto clip = std::make_shared<engine::AnimationClip>("press", 0.25f);
  clip->AddCurve("", engine::AnimProperty::LocalScaleX,
                 engine::AnimationCurve::Smooth({{0, 1}, {0.08f, 0.88f}, {0.25f, 1}}));
  clip->AddCurve("", engine::AnimProperty::LocalScaleY,
                 engine::AnimationCurve::Smooth({{0, 1}, {0.08f, 0.88f}, {0.25f, 1}}));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddLayer("Base").AddState("Press", clip);
  return controller;
}

// The hand bobbing over the pump button.
engine::AnimatorControllerPtr BobController() {
  // The first and last keys are both 560, so the loop closes without a jump. The curve sets the
  // position itself, not an offset, so 560 repeats the hand's y in BuildControls; move the hand
  // and both must change.
  auto clip = std::make_shared<engine::AnimationClip>("bob", 1.0f, true);
  clip->AddCurve("", engine::AnimProperty::AnchoredPositionY,
                 engine::AnimationCurve::Smooth({{0, 560}, {0.5f, 610}, {1, 560}}));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddLayer("Base").AddState("Bob", clip);
  return controller;
}

void BuildControls(engine::Scene& scene, balloonPumping& pump) {
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  engine::Button& button =
      ui::MakeButton(scene, root, "PumpButton", At::Bottom({360, 300}, {260, 260}),
                     kit::RoundButtonLook("pump-button", p::kGreen, "PUMP", 56));
  GameObject& button_go = button.gameObject();
  auto& animator = button_go.AddComponent<engine::Animator>(PressController());
  // Off until a press, or the squash would play as the scene opens; fillTheBalloon rewinds and
  // enables it.
  animator.SetEnabled(false);
  button.onClick.Bind(
      button,
      [](engine::Button& b) {
        // Passes the button's own object, which fillTheBalloon needs to disable the button and
        // find its animator. Without a live pump the click does nothing.
        if (balloonPumping* m = balloonPumping::Instance.get()) m->fillTheBalloon(&b.gameObject());
      },
      "balloonPumping.fillTheBalloon");

  // The skins' row along the bottom.
  ui::MakeImage(scene, root, "SkinsBar", At::Bottom({0, 40}, {1040, 150}),
                {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.85f}});
  for (int i = 0; i < kSkinCount; ++i) {
    // Nine centres from -448 to 448. At 104 wide the buttons leave gaps of 8, and the outer edges
    // at 500 stay within the bar's 520.
    float x = -448.f + 112.f * i;
    engine::Button& skin =
        ui::MakeButton(scene, root, "Skin" + std::to_string(i), At::Bottom({x, 62}, {104, 104}),
                       {.face = {.sprite = kit::Shape("pump-skin-" + std::to_string(i),
                                                      SpriteRecipe::Shape::Ellipse, 90, 104,
                                                      kSkinColours[i], true)}});
    // Copies i into the handler, since the loop variable is gone by the time of a click.
    skin.onClick.Bind(
        pump, [i](balloonPumping& m) { m.ChangeBalloon(i); }, "balloonPumping.ChangeBalloon");
    engine::Transform* t = &skin.gameObject().transform();
    // Left visible, so a skin counts as locked until Start finds it unlocked and hides the badge.
    GameObject& badge = ui::MakeRect(scene, t, "AdIcon", At::TopRight({10, 10}, {64, 40}));
    ui::MakeImage(scene, &badge.transform(), "Badge", At::Fill(),
                  {.sprite = shell::room::RoundedSprite(), .color = p::kSun, .raycast = false});
    ui::MakeText(scene, &badge.transform(), "Label", At::Fill(),
                 {.text = "AD", .size = 28, .bold = true, .color = p::kInk});
    GameObject& mark = ui::MakeRect(scene, t, "Selected", At::Fill());
    engine::SpriteRecipe ring = ui::Recipe(SpriteRecipe::Shape::Ring, 128, 128, p::kInk);
    ring.inner_ratio = 0.84f;
    ui::MakeImage(scene, &mark.transform(), "Ring", At::Centre({0, 0}, {124, 124}),
                  {.sprite = shell::room::ShapeSprite("pump-selected", ring), .raycast = false});
    // Start shows the mark of the selected skin.
    mark.SetActive(false);
    // Added in the order of the row, so the position in both icon lists is the skin's id.
    pump.AdIcons.emplace_back(&badge);
    pump.SelectedIcons.emplace_back(&mark);
  }

  // The tutorial hand points at the pump button.
  GameObject& hand = kit::MakeTutorialHand(scene, root, At::Bottom({360, 560}, {120, 150}));
  // Unlike the button's animator this one is left enabled, so the hand bobs whenever it is shown.
  hand.AddComponent<engine::Animator>(BobController());
  pump.tutorialHand = &hand;
  shell::room::MakeAdCountdownPopUp(scene, root, pump.adCountdown, At::Top({0, -200}, {520, 120}));
}

}  // namespace

// Assembles the scene round one pump component. The component comes first because the later steps
// fill its lists and references; Awake reads those lists, so they have to be complete before it
// runs.
void BuildBalloonPumping(engine::Scene& scene) {
  kit::MakeWorldCamera(scene, kHalfHeight, {0.80f, 0.92f, 1.0f, 1});
  kit::MakeWorldBackdrop(scene, {0.80f, 0.92f, 1.0f, 1}, {0.98f, 0.96f, 0.90f, 1}, kHalfHeight);
  GameObject& holder = scene.Create("BalloonPumping");
  auto& pump = holder.AddComponent<balloonPumping>();
  for (int i = 0; i < kSkinCount; ++i) MakeBalloon(scene, pump, i);
  BuildPump(scene);
  auto sound = [&scene](const char* name, engine::AudioClipPtr clip) {
    auto& s = scene.Create(name).AddComponent<engine::AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetClip(std::move(clip));
    return &s;
  };
  // The pump starts both sounds itself, on a growing press and on a burst, so neither plays on
  // load.
  pump.balloonFillingSound =
      sound("FillingSound", kit::Tone("pump-fill", engine::Waveform::PinkNoise, 0, 0, 0.3f));
  pump.balloonBlastSound = sound("BlastSound", kit::Pop("pump-blast", 0.6f));
  // Only the times are set here; the form and placement of the countdown come from the pump's
  // constructor.
  pump.adCountdown.delayPopUpDisplay = 5;
  pump.adCountdown.resetTime = 5;
  BuildControls(scene, pump);
  // The back key is the pump's own (it leaves for the menu scene).
  kit::AddToyFrame(scene, false);
}

}  // namespace toys::balloons::content

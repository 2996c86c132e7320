// The fidget spinner's scene and its place in the hub: the spinner turned by
// the finger, the brake held down, the next-shape button, the skins (locked
// ones behind a rewarded ad) and the row of colour swatches the dropper is
// dragged onto.
#include <array>
#include <cmath>
#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/physics/common/ball_manager.h"
#include "toys/physics/common/content/physics_look.h"
#include "toys/physics/spinner/spinner.h"

namespace toys::spinner::content {

// The dropper follows the finger that holds it; where it is let go it stays.
class DropperDrag : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler {
 public:
  void OnPointerDown(engine::PointerEventData& e) override { MoveTo(e.position); }
  void OnDrag(engine::PointerEventData& e) override { MoveTo(e.position); }

 private:
  // Takes a screen point to the world and puts the dropper there. A dropper with a body is moved
  // through that body rather than by its transform, since its trigger has to meet the swatches in
  // the physics world. With no main camera the dropper stays put.
  void MoveTo(engine::Vector2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    if (auto* body = GetComponent<engine::Rigidbody2D>())
      body->MovePosition({w.x, w.y});
    else
      transform().SetPosition({w.x, w.y, 0});
  }
};

namespace {

namespace ui = engine::ui;
namespace look = physics::look;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

constexpr Color kBackground{0.93f, 0.95f, 0.98f, 1};
constexpr engine::Vector3 kSpinnerAt{0, 2.3f, 0};

// The seven shapes the next-shape button cycles through (white: the picked colour tints them).
struct SpinnerShape {
  Shape shape;
  int sides;
  float inner;
};
// The position in this table is the index btnSpinner counts with, so the length has to agree with
// kSpinnerSprites in spinner.cpp. Entry 0 is the shape shown at the start.
constexpr std::array<SpinnerShape, 7> kShapes = {{{Shape::Star, 3, 0.42f},
                                                  {Shape::Star, 4, 0.5f},
                                                  {Shape::Star, 5, 0.55f},
                                                  {Shape::Star, 6, 0.62f},
                                                  {Shape::Polygon, 3, 0.5f},
                                                  {Shape::Polygon, 5, 0.5f},
                                                  {Shape::Star, 8, 0.7f}}};

// Skins: the bearing cap at the spinner's centre.
struct Skin {
  const char* name;
  Color cap;
};
// A skin's position here is its index everywhere: in SpinnerToChange, SelectedSpinner and AdIcons,
// and in the number its button passes to SetSpinner. Entry 0 starts selected.
constexpr std::array<Skin, 4> kSkins = {{{"Steel", {0.72f, 0.75f, 0.80f, 1}},
                                         {"Gold", {1.0f, 0.78f, 0.20f, 1}},
                                         {"Ruby", {0.85f, 0.15f, 0.30f, 1}},
                                         {"Jade", {0.15f, 0.70f, 0.50f, 1}}}};

constexpr std::array<Color, 7> kSwatches = {{{0.95f, 0.30f, 0.30f, 1},
                                             {1.0f, 0.60f, 0.15f, 1},
                                             {1.0f, 0.88f, 0.25f, 1},
                                             {0.25f, 0.75f, 0.35f, 1},
                                             {0.25f, 0.55f, 0.95f, 1},
                                             {0.55f, 0.30f, 0.85f, 1},
                                             {0.25f, 0.25f, 0.30f, 1}}};

// The index goes into the sprite's name so that the seven recipes get seven different names.
engine::SpritePtr ShapeSprite(int i) {
  engine::SpriteRecipe r = ui::Recipe(kShapes[i].shape, 520, 520, Color::White());
  r.sides = kShapes[i].sides;
  r.inner_ratio = kShapes[i].inner;
  r.outline = Color{0, 0, 0, 0.25f};
  r.outline_width = 8;
  return shell::room::ShapeSprite("spinner-shape-" + std::to_string(i), r);
}

// Builds the turning body with its colliders, the tinted sprite and the caps. It also fills
// spin.Spinners and m.SpinnerToChange in table order, which the index-based switching relies on.
SpinObject& MakeSpinner(Scene& scene, SpinnerManager& m) {
  GameObject& top = scene.Create("RotateableTop");
  top.transform().SetPosition(kSpinnerAt);
  auto& body = top.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(0);
  // Position is frozen but rotation is not, so torque can turn the spinner without moving it from
  // its place.
  body.SetConstraints(engine::RigidbodyConstraints2D::FreezePosition);
  body.SetAngularDrag(0.6f);
  top.AddComponent<engine::CircleCollider2D>().SetRadius(1.4f);
  for (int k = 0; k < 3; ++k) {
    auto& lobe = top.AddComponent<engine::CircleCollider2D>();
    lobe.SetRadius(1.0f);
    // Angles are in radians: a third of a turn per lobe, starting from straight up. The offsets
    // come to about (0, 1.6), (-1.39, -0.8) and (1.39, -0.8). They stay the same whichever shape
    // is shown.
    float a = static_cast<float>(k) * 2.0944f + 1.5708f;
    lobe.SetOffset({1.6f * std::cos(a), 1.6f * std::sin(a)});
  }
  auto& spin = top.AddComponent<SpinObject>();
  // A drag turns the spinner by at most 40 degrees in one frame, and that is also the fastest it
  // can start to coast.
  spin.glPlFltDeltaLimit = 40;
  // The share of the coasting turn lost per second: a frame of 1/60 s takes away 0.01 of it, so 40
  // degrees becomes 39.6.
  spin.glPlFltDeltaReduce = 0.6f;
  // Passed to Spin as its coast argument; without it the spinner would stand still as soon as the
  // finger lifts.
  spin._forceSpin = true;
  spin.body = &body;

  GameObject& look_go = scene.Create("Sprite", &top.transform());
  auto& r = look_go.AddComponent<engine::SpriteRenderer>();
  r.SetSprite(ShapeSprite(0));
  r.color = kSwatches[4];
  r.SetSortingOrder(1);
  for (int i = 0; i < static_cast<int>(kShapes.size()); ++i)
    spin.Spinners.push_back(ShapeSprite(i));
  spin.CSpinner = &r;
  // FidgetColorManager copies the dropper dot's colour onto this sprite in each Update. The
  // starting colour above is therefore the same swatch as the dot's in MakeSwatches; a different
  // one would be overwritten as soon as the scene runs.
  look_go.AddComponent<FidgetColorManager>().FS = &r;

  // The caps are children of the turning object, so they spin with it, and sorting order 2 draws
  // them over the shape's 1.
  for (const Skin& s : kSkins) {
    GameObject& cap = scene.Create(std::string("Cap") + s.name, &top.transform());
    auto& cr = cap.AddComponent<engine::SpriteRenderer>();
    cr.SetSprite(look::Ball(std::string("spinner-cap-") + s.name, s.cap, 160));
    cr.SetSortingOrder(2);
    // The loop variable is a reference into kSkins, so comparing addresses finds the first entry,
    // the one cap left active.
    cap.SetActive(&s == &kSkins[0]);
    m.SpinnerToChange.push_back(&cap);
  }
  return spin;
}

void MakeSwatches(Scene& scene, SpinObject& spin) {
  for (size_t i = 0; i < kSwatches.size(); ++i) {
    // The picker recognises a swatch by this exact object name; under another name its colour
    // could not be picked.
    GameObject& sw = scene.Create("Color");
    // The swatches stand 1 unit apart, from x = -3 for the first, through 0 for index 3, to 3 for
    // the last. With a radius of 0.42 their triggers leave a gap of 0.16, narrower than the
    // dropper, which can touch two at once; the one entered last gives the colour.
    sw.transform().SetPosition({(static_cast<float>(i) - 3) * 1.0f, -1.9f, 0});
    auto& r = sw.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(look::Ball("spinner-swatch", Color::White(), 96));
    r.color = kSwatches[i];
    auto& c = sw.AddComponent<engine::CircleCollider2D>();
    c.SetRadius(0.42f);
    c.SetIsTrigger(true);
  }
  GameObject& dropper = scene.Create("ColorPicker");
  dropper.transform().SetPosition({0, -3.3f, 0});
  auto& body = dropper.AddComponent<engine::Rigidbody2D>();
  // A kinematic body is not pulled by gravity, so the dropper rests where DropperDrag leaves it.
  body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  body.SetUseFullKinematicContacts(true);
  auto& trigger = dropper.AddComponent<engine::CircleCollider2D>();
  trigger.SetRadius(0.35f);
  trigger.SetIsTrigger(true);
  auto& ring = dropper.AddComponent<engine::SpriteRenderer>();
  engine::SpriteRecipe rr = ui::Recipe(Shape::Ring, 128, 128, Color::White());
  rr.inner_ratio = 0.6f;
  ring.SetSprite(shell::room::ShapeSprite("spinner-dropper-ring", rr));
  ring.color = p::kInk;
  ring.SetSortingOrder(4);
  GameObject& dot = scene.Create("Picked", &dropper.transform());
  dot.transform().SetLocalScale({0.55f, 0.55f, 1});
  auto& dot_r = dot.AddComponent<engine::SpriteRenderer>();
  dot_r.SetSprite(look::Ball("spinner-dropper-dot", Color::White(), 128));
  // The dot starts with the colour given to TheColorPicked below. The dot is the one the spinner
  // follows, as FidgetColorManager reads txtColor and not TheColorPicked.
  dot_r.color = kSwatches[4];
  dot_r.SetSortingOrder(5);
  auto& picker = dropper.AddComponent<_myColorPicker>();
  picker.TheColorPicked = kSwatches[4];
  picker.txtColor = &dot_r;
  dropper.AddComponent<DropperDrag>();
  (void)spin;
}

void BuildInterface(Scene& scene, SpinObject& spin, SpinnerManager& m) {
  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  ui::MakeText(scene, root, "Hint", At::Centre({0, -110}, {900, 60}),
               shell::room::LabelLook("Drag the dropper onto a colour", 36, p::kInkSoft));

  // Held down, the brake keeps the spinner from being dragged again.
  engine::Button& brake =
      ui::MakeButton(scene, root, "BrakeButton", At::BottomLeft({70, 330}, {330, 150}),
                     shell::room::ButtonLook(p::kCoral, "Brake", 56));
  brake.gameObject().AddComponent<FidgetSpinnerPhysics>().so = &spin;
  ui::MakeButton(scene, root, "btnSpinner", At::BottomRight({-70, 330}, {330, 150}),
                 shell::room::ButtonLook(p::kBlue, "Shape", 56))
      .onClick.Bind(spin, &SpinnerBase::btnSpinner, "SpinObject.btnSpinner");

  ui::MakeText(scene, root, "SkinsTitle", At::Bottom({0, 230}, {600, 60}),
               shell::room::LabelLook("Skins", 36, p::kInkSoft));
  for (size_t i = 0; i < kSkins.size(); ++i) {
    // Centres the four buttons: x is -300, -100, 100 and 300, which leaves 50 between buttons 150
    // wide.
    const float x = (static_cast<float>(i) - 1.5f) * 200;
    engine::Button& b = ui::MakeButton(
        scene, root, std::string("Skin_") + kSkins[i].name, At::Bottom({x, 60}, {150, 150}),
        {.face = {.sprite =
                      look::Ball(std::string("spinner-cap-") + kSkins[i].name, kSkins[i].cap, 160)},
         .shadow = shell::room::ShadowLook()});
    // The press comes long after the loop has ended, so the handler captures its own copy of the
    // index.
    const int index = static_cast<int>(i);
    b.onClick.Bind(
        m, [index](SpinnerManager& s) { s.SetSpinner(index); }, "SpinnerManager.SetSpinner");
    GameObject& mark =
        ui::MakeRect(scene, &b.transform(), "Selected", At::Fill(-12, -12, -12, -12));
    engine::SpriteRecipe ring = ui::Recipe(Shape::Ring, 180, 180, p::kInk);
    ring.inner_ratio = 0.86f;
    // The ring lies over the button, so it takes no raycasts; otherwise it could catch the presses
    // meant for the button.
    ui::AddImage(mark,
                 {.sprite = shell::room::ShapeSprite("spinner-selected", ring), .raycast = false});
    mark.SetActive(i == 0);
    m.SelectedSpinner.push_back(&mark);
    // A badge is made for the first skin too, with a different last argument, to keep AdIcons in
    // step with the skin indices.
    m.AdIcons.push_back(&look::MakeAdBadge(scene, &b.transform(), i != 0));
  }
  look::MakeAdPopUp(scene, root, m.countdown, 60);
}

// The order matters: MakeSpinner fills lists of the manager, and BuildInterface binds its buttons
// to both the spinner and the manager, so these two must exist first. The raycaster on the camera
// lets pointer events reach 2D colliders, which DropperDrag depends on.
void BuildFidgetSpinner(Scene& scene) {
  look::MakeWorldCamera(scene, kBackground).gameObject().AddComponent<engine::Physics2DRaycaster>();
  scene.Create("BallManager").AddComponent<physics::BallManager>();
  auto& m = scene.Create("SpinnerManager").AddComponent<SpinnerManager>();
  SpinObject& spin = MakeSpinner(scene, m);
  MakeSwatches(scene, spin);
  BuildInterface(scene, spin, m);
}

const shell::room::Registration kEntry{{.name = "FidgetSpinner",
                                        .recipe = BuildFidgetSpinner,
                                        .label = "Fidget Spinner",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::spinner::content

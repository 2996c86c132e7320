// The knife-throwing toy's scene and its place in the hub: a board turning
// under the game bar, the knife waiting at the bottom, the row of knives
// left, the boards to choose from (locked ones behind a rewarded ad) and
// the hand that shows where to tap.
#include <array>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout.h"
#include "shell/room/room.h"
#include "toys/physics/common/content/physics_look.h"
#include "toys/physics/knifehit/knife_hit.h"

namespace toys::knifehit::content {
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

constexpr Color kBackground{0.16f, 0.20f, 0.29f, 1};
constexpr Color kBlade{0.86f, 0.89f, 0.93f, 1};
constexpr Color kHandle{0.45f, 0.28f, 0.18f, 1};

// A board: its sprite, the tint of its inner face, its break chips and its button.
struct Board {
  const char* name;
  Color fill;
  // Used as the outline colour of the board's sprite.
  Color face;
  Color chips;
};
// The order is shared by the buttons, the ad badges, GameMaster's targets and its break chips, all
// indexed alike. The first board is the one without a lock. A fifth entry would also need the
// buttons' centring changed in BuildInterface.
constexpr std::array<Board, 4> kBoards = {{
    {"Oak", {0.78f, 0.55f, 0.32f, 1}, {0.66f, 0.44f, 0.24f, 1}, {0.70f, 0.48f, 0.27f, 1}},
    {"Bullseye", {0.95f, 0.33f, 0.33f, 1}, {1, 1, 1, 1}, {0.95f, 0.33f, 0.33f, 1}},
    {"Melon", {0.30f, 0.68f, 0.33f, 1}, {0.98f, 0.42f, 0.45f, 1}, {0.98f, 0.42f, 0.45f, 1}},
    {"Ice", {0.55f, 0.82f, 0.96f, 1}, {0.85f, 0.95f, 1, 1}, {0.80f, 0.93f, 1, 1}},
}};

// Shared by the board, its impact clip and the break chips, which must all agree on the place.
constexpr float kBoardY = 3.2f;
constexpr float kBoardRadius = 1.9f;
// The knife is 1.5 long, so its tip waits at -3.65, almost 5 units below the board's lower edge at
// 3.2 - 1.9 = 1.3.
constexpr float kKnifeY = -4.4f;

// Keys are pairs of time and scale. One curve drives both X and Y, so the board stays round, and
// the empty path means the object that holds the animation. Children such as the apple scale along
// with it.
engine::AnimationClipPtr ScaleClip(const char* name, float length,
                                   std::initializer_list<std::pair<float, float>> keys) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  auto curve = engine::AnimationCurve::Smooth(keys);
  clip->AddCurve("", engine::AnimProperty::LocalScaleX, curve);
  clip->AddCurve("", engine::AnimProperty::LocalScaleY, curve);
  return clip;
}

// The curve holds absolute heights, not offsets: from 3.2 up to 3.32 at 0.05 s and back at 0.12 s.
// It fits only a board without a parent standing at kBoardY; elsewhere the clip would make it
// jump. Times match those of TargetImpact, so the two stay in step when played together.
engine::AnimationClipPtr MoveClip(const char* name) {
  auto clip = std::make_shared<engine::AnimationClip>(name, 0.12f);
  clip->AddCurve(
      "", engine::AnimProperty::LocalPositionY,
      engine::AnimationCurve::Smooth({{0, kBoardY}, {0.05f, kBoardY + 0.12f}, {0.12f, kBoardY}}));
  return clip;
}

// Builds the board with its apple, clips and spin settings. The board's own sprite is not chosen
// here: the four candidates go to GameMaster in BuildKnifeHit.
TargetController& MakeBoard(Scene& scene) {
  GameObject& board = scene.Create("Board");
  board.SetTag("Target");
  board.transform().SetPosition({0, kBoardY, 0});
  board.AddComponent<engine::SpriteRenderer>().SetSortingOrder(2);
  GameObject& face = scene.Create("BoardFace", &board.transform());
  face.transform().SetLocalScale({0.55f, 0.55f, 1});
  auto& face_r = face.AddComponent<engine::SpriteRenderer>();
  face_r.SetSortingOrder(3);
  face_r.color = Color{1, 1, 1, 0.55f};
  // The board has no rigid body, so this is a static collider to the physics, which matters for
  // the knife's contact setting.
  board.AddComponent<engine::CircleCollider2D>().SetRadius(kBoardRadius);

  // The apple sits on the rim; knives pass it without a sound.
  GameObject& apple = scene.Create("Apple", &board.transform());
  apple.SetTag("Apple");
  // The apple's centre is 2.15 from the board's and its radius 0.28, so it reaches 0.03 inside the
  // rim and looks attached. Being a child, it turns with the board.
  apple.transform().SetLocalPosition({0, kBoardRadius + 0.25f, 0});
  auto& apple_r = apple.AddComponent<engine::SpriteRenderer>();
  apple_r.SetSprite(look::Ball("knife-apple", {0.90f, 0.16f, 0.20f, 1}, 60));
  apple_r.SetSortingOrder(4);
  apple.AddComponent<engine::CircleCollider2D>().SetRadius(0.28f);
  GameObject& leaf = scene.Create("Leaf", &apple.transform());
  leaf.transform().SetLocalPosition({0.1f, 0.3f, 0});
  leaf.transform().SetEulerAngles({0, 0, -30});
  auto& leaf_r = leaf.AddComponent<engine::SpriteRenderer>();
  leaf_r.SetSprite(look::Sprite("knife-leaf", Shape::Ellipse, {0.28f, 0.70f, 0.30f, 1}, 24, 12));
  leaf_r.SetSortingOrder(4);

  auto& anim = board.AddComponent<engine::Animation>();
  // The clips are played on demand; otherwise one would start by itself with the scene.
  anim.playAutomatically = false;
  // Both scale clips end at exactly 1, so the board is left at its normal size; the appearance
  // overshoots to 1.08 first for a small bounce.
  anim.AddClip(ScaleClip("TargetAppearance", 0.3f, {{0, 0.2f}, {0.2f, 1.08f}, {0.3f, 1}}));
  anim.AddClip(ScaleClip("TargetImpact", 0.12f, {{0, 1}, {0.05f, 1.04f}, {0.12f, 1}}));
  anim.AddClip(MoveClip("TargetImpactMove"));

  auto& t = board.AddComponent<TargetController>();
  t._rotationSpeed = 150;
  t._changeDirectionChance = 0.4f;
  t._minTimeToStop = 1.5f;
  t._maxTimeToStop = 3.5f;
  t._stopTime = 0.5f;
  t._slowdownSpeed = 300;
  t._speedUpSpeed = 240;
  return t;
}

// The builder captures nothing, so it can be run for knife after knife, long after the scene's
// setup has returned.
engine::Prefab KnifeTemplate() {
  return {"Knife", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& knife = s.Create("Knife", parent);
            knife.transform().SetPosition({0, kKnifeY, 0});
            auto& body = knife.AddComponent<engine::Rigidbody2D>();
            body.SetBodyType(engine::RigidbodyType2D::Kinematic);
            // Kinematic bodies normally get no contacts with static or other kinematic colliders.
            // Without this flag the knife would pass the board and the knives already stuck in it
            // unnoticed.
            body.SetUseFullKinematicContacts(true);
            knife.AddComponent<engine::BoxCollider2D>().SetSize({0.26f, 1.5f});
            auto& blade = knife.AddComponent<engine::SpriteRenderer>();
            blade.SetSprite(look::Sprite("knife-blade", Shape::Capsule, kBlade, 26, 150));
            // Below the board's order of 2, so the part of the blade that enters the board is
            // hidden behind it.
            blade.SetSortingOrder(1);
            GameObject& handle = s.Create("Handle", &knife.transform());
            // Half the collider's length down, at the blade's lower end. The handle has no
            // collider of its own, so just the box on the knife counts for hits.
            handle.transform().SetLocalPosition({0, -0.75f, 0});
            auto& grip = handle.AddComponent<engine::SpriteRenderer>();
            grip.SetSprite(look::Sprite("knife-handle", Shape::RoundedRect, kHandle, 36, 70));
            grip.SetSortingOrder(1);
            auto& c = knife.AddComponent<KnifeController>();
            c._speed = 30;
            c._mass = 1;
            c._torque = 6;
            c._forceMultiplier = 500;
            return knife;
          }};
}

// Sets up a single burst: no looping, no steady rate, and all the particles at time 0. It does not
// play on awake, so whoever uses it must start it. Start speeds range from half the given speed to
// all of it, so 7 gives 3.5 to 7.
engine::ParticleSystem& Chips(GameObject& go, Color colour, int count, float speed) {
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.loop = false;
  ps.main.duration = 0.2f;
  ps.main.startLifetime = {0.4f, 0.9f};
  ps.main.startSpeed = {speed * 0.5f, speed};
  ps.main.startSize = {0.12f, 0.3f};
  ps.main.startColor = colour;
  ps.main.gravityModifier = 1.5f;
  // In world space, chips already in the air keep their paths even if the emitter moves.
  ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0, count}};
  ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps.shape.radius = 0.3f;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = colour;
  // Fading to the same colour with no alpha keeps the tint to the end, where a plain clear colour
  // could darken it.
  ps.colorOverLifetime.end = colour.WithAlpha(0);
  ps.SetSortingOrder(6);
  return ps;
}

// Creation order matters: later siblings lie above earlier ones and get the tap first, so the
// full-screen throw button must come before the board buttons.
void BuildInterface(Scene& scene, GameMaster& m, KnifesRemainController& icons) {
  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();

  // The whole screen throws; the buttons below sit on top of it.
  ui::MakeButton(scene, root, "ThrowArea", At::Fill(), {.face = {.color = Color::Clear()}})
      .onClick.Bind(m, &GameMaster::knifeHittingFun, "GameMaster.knifeHittingFun");

  GameObject& row = ui::MakeRect(scene, root, "Knifes", At::BottomLeft({50, 330}, {120, 700}));
  auto& column = row.AddComponent<engine::VerticalLayoutGroup>();
  column.childAlignment = engine::TextAnchor::LowerCenter;
  column.reverseArrangement = true;
  // Each icon's rect is 400 high, so the spacing of -300 puts the next one 100 further along, just
  // the height that is drawn.
  column.spacing = -300;  // the icons are drawn at a quarter of their rect
  icons.knifesObject = &row.transform();
  icons._colorShift = 0.45f;
  icons._knifeIcon = {"KnifeIcon", [](Scene& s, Transform* parent) -> GameObject& {
                        GameObject& icon = s.CreateUI("KnifeIcon", parent);
                        ui::Place(icon, At::Centre({0, 0}, {100, 400}));
                        // The icons ignore raycasts, so a tap on the column still reaches the
                        // throw area.
                        ui::AddImage(icon, {.sprite = look::Sprite("knife-icon", Shape::Capsule,
                                                                   Color::White(), 40, 160),
                                            .raycast = false});
                        return icon;
                      }};

  ui::MakeText(scene, root, "BoardsTitle", At::Bottom({0, 220}, {600, 60}),
               shell::room::LabelLook("Boards", 36, Color{1, 1, 1, 0.8f}));
  for (size_t i = 0; i < kBoards.size(); ++i) {
    // Centres the four buttons: x is -300, -100, 100 and 300, with gaps of 50 between buttons 150
    // wide. The 1.5 is half of the last index, 3.
    const float x = (static_cast<float>(i) - 1.5f) * 200;
    engine::Button& b = ui::MakeButton(
        scene, root, std::string("Board_") + kBoards[i].name, At::Bottom({x, 60}, {150, 150}),
        {.face = {.sprite = look::Ball(std::string("knife-board-") + kBoards[i].name,
                                       kBoards[i].fill, 256)},
         .shadow = shell::room::ShadowLook()});
    // Copied into the handler by value, since the click comes long after the loop variable is
    // gone.
    const int index = static_cast<int>(i);
    b.onClick.Bind(
        m, [index](GameMaster& g) { g.ChangeKnifeBoard(index); }, "GameMaster.ChangeKnifeBoard");
    // The free board gets an entry too, with its flag false, so that the badge index equals the
    // board index.
    m.AdIcons.push_back(&look::MakeAdBadge(scene, &b.transform(), i != 0));
  }

  GameObject& hand = ui::MakeRect(scene, root, "TutorialHand", At::Centre({0, -380}, {520, 260}));
  ui::MakeImage(
      scene, &hand.transform(), "Finger", At::Top({0, 0}, {110, 110}),
      {.sprite = look::Ball("knife-finger", {1, 0.86f, 0.72f, 1}, 128), .raycast = false});
  ui::MakeText(scene, &hand.transform(), "Hint", At::Bottom({0, 20}, {520, 80}),
               shell::room::LabelLook("Tap to throw", 48));
  hand.SetActive(false);
  m.tutorialHand = &hand;

  look::MakeAdPopUp(scene, root, m.countdown, 5);
}

// The board and both controllers are made before BuildInterface, which binds buttons to GameMaster
// and hands the icon column to the other controller.
void BuildKnifeHit(Scene& scene) {
  look::MakeWorldCamera(scene, kBackground);
  TargetController& board = MakeBoard(scene);

  GameObject& master_go = scene.Create("GameMaster");
  auto& icons = master_go.AddComponent<KnifesRemainController>();
  auto& m = master_go.AddComponent<GameMaster>();
  for (const Board& b : kBoards) {
    // The size of 380 is a hundred times the board's diameter of 3.8, the same ratio as the
    // knife's sprite to its collider, so change it together with kBoardRadius.
    engine::SpriteRecipe r = ui::Recipe(Shape::Circle, 380, 380, b.fill);
    r.highlight = true;
    r.outline = b.face;
    r.outline_width = 10;
    m.targets.push_back(shell::room::ShapeSprite(std::string("knife-board-") + b.name, r));
    // The chips are objects of their own, not children of the board, so its spin and scaling leave
    // them alone.
    GameObject& chips = scene.Create(std::string("Break") + b.name);
    chips.transform().SetPosition({0, kBoardY, 0});
    m.destroyParticles.push_back(&Chips(chips, b.chips, 40, 7));
  }
  m.myTarget = &board.gameObject();
  m._target = &board.transform();
  // Each sound gets its own object and source, so a hit and a break can overlap. The returned
  // reference stays good because the scene holds the source.
  auto sound = [&scene](const char* name, look::Clip clip) -> engine::AudioSource& {
    auto& s = scene.Create(name).AddComponent<engine::AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetClip(look::Sound(clip));
    return s;
  };
  m.hittingSound = &sound("HitSound", look::Clip::Thud);
  m.breakSound = &sound("BreakSound", look::Clip::Crack);
  m._knifePrefab = KnifeTemplate();
  m._impactEffect = {"Impact", [](Scene& s, Transform* parent) -> GameObject& {
                       GameObject& fx = s.Create("Impact", parent);
                       // A hit throws 8 slow chips against the 40 fast ones of a broken board.
                       Chips(fx, Color{1, 0.95f, 0.8f, 1}, 8, 3);
                       return fx;
                     }};
  m._knifesRemainController = &icons;
  m._playTargetAppearanceAnimation = true;
  BuildInterface(scene, m, icons);
}

// Built during static initialisation. BuildKnifeHit is passed as a function and not called here,
// so no scene objects are made at that point.
const shell::room::Registration kEntry{
    {.name = kSceneName, .recipe = BuildKnifeHit, .label = "Knife Hit", .tab = shell::Tab::Games}};

}  // namespace
}  // namespace toys::knifehit::content

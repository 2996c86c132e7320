/*
 * Builds the match-a-pair table in code: the camera, the wooden table with its rim, the toys, the
 * box with its door and trigger, and the canvas. BuildGameMatch calls the helpers in order and
 * creates the manager before the countdown pop-up and the win panel, because both are wired to it.
 * Toys and box are linked by what is set here: the drag tag, the pair number on each toy and the
 * references stored in MatchChecker. Many sizes and places depend on each other and on
 * GameMatchManager::kDragDepth, so check the neighbours when changing one.
 */
#include "toys/physics/matchpair/content/matchpair_scene.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "shell/room/room.h"
#include "toys/physics/matchpair/game_match_manager.h"
#include "toys/physics/matchpair/match_checker.h"
#include "toys/physics/table_look.h"

namespace matchpair::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using toys::table::Solid;
using ui::At;

constexpr float kCameraHeight = 27;  // toys follow the finger 2 units above the table
constexpr float kCameraFov = 40;
constexpr float kCountdownSeconds = 60;
const Color kWood{0.80f, 0.62f, 0.42f, 1};
const Color kWoodDark{0.58f, 0.40f, 0.25f, 1};
const Color kBoxColour{0.36f, 0.55f, 0.94f, 1};
const Color kBoxDark{0.24f, 0.38f, 0.72f, 1};
// With a depth of 2.6 the box spans z 4.1 to 6.7, short of the back rim's inner face at 7.1.
const Vector3 kBoxAt{0, 0, 5.4f};

// A kind of toy: its shape, colour and size; each is laid out twice.
struct ToyKind {
  std::string name;
  PrimitiveType shape;
  Color colour;
  Vector3 size;
};
const ToyKind kKinds[] = {
    {"Ball", PrimitiveType::Sphere, {0.92f, 0.25f, 0.25f, 1}, {1.3f, 1.3f, 1.3f}},
    {"Block", PrimitiveType::Cube, {0.25f, 0.45f, 0.95f, 1}, {1.1f, 1.1f, 1.1f}},
    {"Drum", PrimitiveType::Cylinder, {1.0f, 0.80f, 0.15f, 1}, {1.2f, 0.5f, 1.2f}},
    {"Pill", PrimitiveType::Capsule, {0.25f, 0.75f, 0.35f, 1}, {0.7f, 0.6f, 0.7f}},
    {"Brick", PrimitiveType::Cube, {0.70f, 0.35f, 0.90f, 1}, {1.6f, 0.6f, 0.8f}},
};
// Where the toys lie (x, z), two of each kind, mixed.
struct Spot {
  // Index into kKinds. The pair number is this plus one, so kind 0 carries number 1.
  int kind;
  float x, z;
};
const Spot kSpots[] = {{0, -3.0f, 1.2f},  {2, -0.4f, 1.6f}, {1, 2.6f, 1.0f},  {3, -2.2f, -1.4f},
                       {4, 1.2f, -0.9f},  {0, 3.1f, -2.6f}, {2, -3.2f, -4.2f}, {4, -0.6f, -3.6f},
                       {1, 1.8f, -5.2f},  {3, -1.8f, -6.6f}};

// MatchChecker fires "Open" when the glide ends and removes the pair 0.5 s later. That falls in
// the clip's open stretch, 0.3 to 0.9 s, so the two timings must change together.
engine::AnimatorControllerPtr DoorController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddTrigger("Open");
  auto open = std::make_shared<engine::AnimationClip>("DoorOpen", 1.3f);
  // The door swings out toward the player, stays while the pair goes, closes.
  open->AddCurve("", engine::AnimProperty::LocalEulerX,
                 engine::AnimationCurve::Smooth({{0, 0}, {0.3f, -75}, {0.9f, -75}, {1.3f, 0}}));
  auto& layer = c->AddLayer("Base");
  layer.AddState("Closed").AddState("Opened", open);
  layer.AddTransition(
      {.from = "Closed", .to = "Opened", .conditions = {{engine::ConditionMode::If, "Open"}}});
  // With no condition, exit time 1 alone leads back: the door is in Closed again after the full
  // 1.3 s clip, ready for the next trigger.
  layer.AddTransition({.from = "Opened", .to = "Closed", .conditions = {}, .hasExitTime = true, .exitTime = 1});
  return c;
}

GameObject& MakeToy(engine::Scene& s, const ToyKind& kind, int id, int copy, float x, float z) {
  // The suffix matters: MatchChecker::OnTriggerExit frees a slot by name, so two toys of one kind
  // must not share one.
  GameObject& toy = s.Create(kind.name + (copy == 0 ? " A" : " B"));
  // The drag looks for this tag on the object of the collider it hits, so tag and collider must
  // stay on the same object.
  toy.SetTag(GameMatchManager::kDragTag);
  // The table top is at y = 0, so a ball of height 1.3 starts with its centre at 0.7, a gap of
  // 0.05 below it.
  toy.transform().SetPosition({x, kind.size.y / 2 + 0.05f, z});
  // The copies of a kind lie 75 degrees apart: with id 1, the first is turned 25 degrees and the
  // second 100.
  toy.transform().SetRotation(engine::Quaternion::Euler(0, 25.f * (id + copy * 3), 0));
  Solid(s, kind.shape, "Look", &toy.transform(), {}, kind.size, kind.colour);
  // A capsule's size.y counts as half its height: the pill's 0.6 gives a collider 1.2 tall.
  float extent = kind.shape == PrimitiveType::Capsule ? kind.size.y * 2 : kind.size.y;
  toy.AddComponent<engine::BoxCollider>().SetSize({kind.size.x, extent, kind.size.z});
  auto& body = toy.AddComponent<engine::Rigidbody>();
  body.SetMass(5);
  body.SetDrag(0.5f);
  body.SetAngularDrag(2);
  toy.AddComponent<ObjectsClassification>().ObjectNum = id;
  return toy;
}

// A box collider that keeps the toys on the table; the rim shows it.
void MakeRim(engine::Scene& s, const std::string& name, Vector3 at, Vector3 size) {
  GameObject& wall = Solid(s, PrimitiveType::Cube, name, nullptr, at, size, kWoodDark);
  // The drag ray uses a single hit, so a wall must not catch it in place of a toy.
  wall.SetLayer(engine::layers::kIgnoreRaycast);
  wall.AddComponent<engine::BoxCollider>();
}

// The box is open at the top. Its floor and three walls have colliders, while the door is only
// drawn and blocks nothing.
void BuildBox(engine::Scene& s) {
  GameObject& box = s.Create("MatchBox");
  box.SetLayer(engine::layers::kIgnoreRaycast);
  box.transform().SetPosition(kBoxAt);
  auto part = [&](const std::string& name, Vector3 at, Vector3 size, Color c) -> GameObject& {
    GameObject& go = Solid(s, PrimitiveType::Cube, name, &box.transform(), at, size, c);
    go.SetLayer(engine::layers::kIgnoreRaycast);
    return go;
  };
  part("BoxFloor", {0, 0.1f, 0}, {3.6f, 0.2f, 2.6f}, kBoxDark).AddComponent<engine::BoxCollider>();
  part("BoxBack", {0, 0.7f, 1.2f}, {3.6f, 1.4f, 0.2f}, kBoxColour)
      .AddComponent<engine::BoxCollider>();
  part("BoxLeft", {-1.7f, 0.7f, 0}, {0.2f, 1.4f, 2.6f}, kBoxColour)
      .AddComponent<engine::BoxCollider>();
  part("BoxRight", {1.7f, 0.7f, 0}, {0.2f, 1.4f, 2.6f}, kBoxColour)
      .AddComponent<engine::BoxCollider>();
  // The door hangs on a hinge along the front edge of the floor. It is not
  // under the box: its swing must leave the box's trigger as it is.
  GameObject& hinge = s.Create("DoorHinge");
  hinge.SetLayer(engine::layers::kIgnoreRaycast);
  // This is a world position, as the hinge has no parent. It puts the pivot at the floor's top, y
  // 0.2, and the 1.2 tall door then ends at 1.4, level with the walls.
  hinge.transform().SetPosition(kBoxAt + Vector3{0, 0.2f, -1.2f});
  Solid(s, PrimitiveType::Cube, "Door", &hinge.transform(), {0, 0.6f, 0}, {3.6f, 1.2f, 0.2f},
        kBoxColour)
      .SetLayer(engine::layers::kIgnoreRaycast);

  auto& trigger = box.AddComponent<engine::BoxCollider>();
  // The trigger fills the space between the walls and rises to y 2.4, a full unit above them. A
  // held toy travels at y 2 (camera 27 minus drag depth 25), so it enters from above without
  // having to be let go.
  trigger.SetCenter({0, 1.2f, 0});
  trigger.SetSize({3.2f, 2.4f, 2.2f});
  trigger.SetIsTrigger(true);
  auto& checker = box.AddComponent<MatchChecker>();
  auto anchor = [&](const char* name, Vector3 local) -> engine::Transform& {
    GameObject& a = s.Create(name, &box.transform());
    a.transform().SetLocalPosition(local);
    return a.transform();
  };
  checker._leftpos = &anchor("LeftAnchor", {-0.8f, 0.9f, 0});
  checker._rightPos = &anchor("RightAnchor", {0.8f, 0.9f, 0});
  engine::Transform& centre = anchor("CenterAnchor", {0, 1.2f, 0});
  // Both toys of a matched pair take this rotation before they glide together.
  centre.SetRotation(engine::Quaternion::Euler(0, 45, 0));
  checker.CenterPos = &centre;
  // The animator sits on the hinge because the clip's empty path turns the animator's own object.
  checker._doorOpen = &hinge.AddComponent<engine::Animator>(DoorController());
  GameObject& fx = s.Create("MatchSparks", &box.transform());
  fx.transform().SetLocalPosition({0, 2, 0});
  checker.matchParticle = &toys::table::Burst(fx, p::kSun, p::kPink, 40);
}

void BuildWinPanel(engine::Scene& s, engine::Transform* root, GameMatchManager& manager) {
  GameObject& panel = s.CreateUI("WinPanel", root);
  ui::Modal m = ui::MakeModal(s, panel, shell::room::ModalLook({820, 700}, "Well done!"));
  ui::MakeText(s, m.content(), "WinText", At::Centre({0, 60}, {700, 160}),
               {.text = "Every pair is in the box", .size = 48, .color = p::kInkSoft});
  ui::MakeButton(s, m.content(), "NextButton", At::Bottom({0, 70}, {520, 160}),
                 shell::room::ButtonLook(p::kGreen, "Next", 64))
      .onClick.Bind(manager, &GameMatchManager::Next, "GameMatchManager.Next");
  panel.SetActive(false);
  // PairCollected shows the panel through this reference once the last pair is in.
  manager.WinPanel = &panel;
}

}  // namespace

void BuildGameMatch(engine::Scene& s) {
  toys::table::TopCamera(s, kCameraHeight, kCameraFov, {0.93f, 0.90f, 0.85f, 1});
  Solid(s, PrimitiveType::Cube, "Table", nullptr, {0, -0.5f, 0}, {11, 1, 21}, kWood)
      .AddComponent<engine::BoxCollider>();
  // The side rims run from z -9.5 to 7.5 and the end rims from x -4.9 to 4.9, so the corners
  // close. They reach y 1, below the height of a held toy.
  MakeRim(s, "RimLeft", {-4.7f, 0.5f, -1}, {0.4f, 1, 17});
  MakeRim(s, "RimRight", {4.7f, 0.5f, -1}, {0.4f, 1, 17});
  MakeRim(s, "RimFront", {0, 0.5f, -9.3f}, {9.8f, 1, 0.4f});
  MakeRim(s, "RimBack", {0, 0.5f, 7.3f}, {9.8f, 1, 0.4f});

  int pairs = 0;
  // Toys laid so far of each kind: the count before the increment is the copy number, 0 for " A"
  // and 1 for " B".
  int laid[std::size(kKinds)] = {};
  for (const Spot& spot : kSpots) {
    MakeToy(s, kKinds[spot.kind], spot.kind + 1, laid[spot.kind]++, spot.x, spot.z);
  }
  // Whole pairs only: ten toys of five kinds give 5, and an odd toy would add nothing. The win
  // needs exactly this count.
  for (int n : laid) pairs += n / 2;

  auto& manager = s.Create("GameMatchManager").AddComponent<GameMatchManager>();
  manager.MaxPairsToCollect = pairs;
  BuildBox(s);

  GameObject& canvas = ui::MakeCanvas(s, "MatchCanvas", 0);
  engine::Transform* root = &canvas.transform();
  ui::MakeText(s, root, "Hint", At::Bottom({0, 110}, {860, 90}),
               {.text = "Drag two matching toys into the box", .size = 40, .bold = true,
                .color = p::kInk});
  shell::room::MakeAdCountdownPopUp(s, root, manager.countdown,
                                    engine::ui::At::Top({0, -330}, {520, 120}));
  // This value is the one that runs down while the game is on; both start at the same 60 seconds.
  manager.countdown.delayPopUpDisplay = kCountdownSeconds;
  manager.countdown.resetTime = kCountdownSeconds;
  BuildWinPanel(s, root, manager);
}

}  // namespace matchpair::content

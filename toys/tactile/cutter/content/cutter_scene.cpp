// The vegetable cutter: a board seen from above and in front, a cucumber or
// a carrot lying on it along x, and a knife at its right end. Each cut
// drops the end slice off and slides the board one slice to the right; the
// board's first place puts the last slice of a new vegetable under the knife.
#include "toys/tactile/cutter/content/cutter_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/base/motion.h"
#include "toys/tactile/cutter/gravityscale.h"

namespace toys::cutter::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using ui::At;

constexpr float kSlice = 0.32f;  // a slice's thickness along x
constexpr float kKnifeX = 1.2f;  // the blade's plane
constexpr float kBoardY = -1.0f;
// A carrot's first slice sits at the board's origin; a cucumber, two slices
// longer, starts two slices further left, so either ends under the knife.
constexpr Vector3 kCarrotAt{0, 0.45f, 0};
constexpr Vector3 kCucumberAt{-2 * kSlice, 0.45f, 0};

constexpr Color kCucumberSkin{0.22f, 0.52f, 0.20f, 1};
constexpr Color kCucumberFlesh{0.78f, 0.92f, 0.55f, 1};
constexpr Color kCarrotSkin{0.98f, 0.50f, 0.10f, 1};

// The board's places: place k (from 2) puts slice k - 1 under the knife;
// place 1 is where every vegetable starts, its last slice under the knife.
std::vector<Vector3> Places(int slices, float first_x) {
  std::vector<Vector3> out(slices);
  for (int k = 0; k < slices; ++k)
    out[k] = {kKnifeX - first_x - (k - 1) * kSlice + kSlice * 0.5f, kBoardY, 0};
  out[1] = {kKnifeX - kCarrotAt.x - (kCarrotSlices - 1) * kSlice + kSlice * 0.5f, kBoardY, 0};
  out[0] = out[1];
  return out;
}

// A vegetable: `slices` children in order along +x, each a disc with a
// collider; cucumbers round and even, carrots tapering to the tip and
// tagged "carrot".
engine::Prefab Vegetable(bool carrot) {
  return {carrot ? "Carrot" : "Cucumber",
          [carrot](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            GameObject& veg = scene.Create(carrot ? "Carrot" : "Cucumber", parent);
            if (carrot) veg.SetTag("carrot");
            int n = carrot ? kCarrotSlices : kCucumberSlices;
            for (int i = 0; i < n; ++i) {
              float d = carrot ? 0.35f + 0.5f * i / (n - 1) : 0.8f;
              if (!carrot && (i == 0 || i == n - 1)) d = 0.62f;  // rounded ends
              GameObject& slice =
                  kit::Solid(scene, PrimitiveType::Cylinder, "Slice" + std::to_string(i),
                             carrot ? kCarrotSkin : (i % 2 ? kCucumberSkin : kCucumberFlesh),
                             {i * kSlice, 0, 0}, {d, kSlice * 0.5f, d}, &veg.transform());
              if (!carrot) {
                // Cucumber skin on every slice, the flesh showing at the cut face.
                slice.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(
                    kit::Paint(kCucumberSkin));
              }
              slice.transform().SetLocalEulerAngles({0, 0, 90});
              slice.AddComponent<engine::BoxCollider>();
            }
            if (carrot)  // the leafy top on the thick end's slice (children are slices only)
              kit::Solid(scene, PrimitiveType::Capsule, "Leaves", {0.30f, 0.65f, 0.25f, 1},
                         {0, 0.9f, 0}, {0.5f, 0.6f, 0.5f},
                         &veg.transform().GetChild(n - 1)->gameObject().transform());
            return veg;
          }};
}

// The knife at rest above the vegetable; "KNIFE2ANIUM" is the cut, played
// from its middle: down through the slice and back.
engine::AnimatorControllerPtr KnifeController() {
  auto cut = std::make_shared<engine::AnimationClip>("cut", 0.6f);
  cut->AddCurve("", engine::AnimProperty::LocalPositionY,
                engine::AnimationCurve::Smooth(
                    {{0, 1.9f}, {0.3f, 1.9f}, {0.4f, 0.55f}, {0.46f, 0.55f}, {0.6f, 1.9f}}));
  auto controller = std::make_shared<engine::AnimatorController>();
  auto& layer = controller->AddLayer("Base");
  layer.AddState("Idle");
  layer.AddState("KNIFE2ANIUM", cut);
  return controller;
}

GameObject& BuildKnife(engine::Scene& scene) {
  GameObject& knife = scene.Create("Knife");
  knife.transform().SetPosition({kKnifeX, 1.9f, 0});
  // A cleaver: its edge at the bottom, on the cut's line; the handle to the right.
  kit::Solid(scene, PrimitiveType::Cube, "Blade", {0.55f, 0.60f, 0.68f, 1}, {-0.1f, 0, -0.6f},
             {1.1f, 1.2f, 0.06f}, &knife.transform());
  kit::Solid(scene, PrimitiveType::Cube, "Edge", {0.95f, 0.96f, 0.98f, 1}, {-0.1f, -0.55f, -0.64f},
             {1.1f, 0.1f, 0.02f}, &knife.transform());
  kit::Solid(scene, PrimitiveType::Cube, "Handle", {0.42f, 0.26f, 0.14f, 1}, {0.95f, 0.4f, -0.6f},
             {1.0f, 0.3f, 0.2f}, &knife.transform());
  return knife;
}

void BuildKitchen(engine::Scene& scene, GameObject& plane) {
  // The counter top and a wall behind.
  GameObject& counter = kit::Solid(scene, PrimitiveType::Cube, "Counter", {0.93f, 0.90f, 0.84f, 1},
                                   {0, kBoardY - 0.45f, 0}, {30, 0.5f, 8});
  counter.AddComponent<engine::BoxCollider>();
  // The board follows the plane (which holds only the vegetable).
  GameObject& board = kit::Solid(scene, PrimitiveType::Cube, "Board", {0.80f, 0.62f, 0.40f, 1},
                                 {0, 0, 0}, {7.0f, 0.3f, 2.6f});
  board.transform().SetPosition(plane.transform().position() + Vector3{2.4f, 0.1f, 0});
  auto& follow = board.AddComponent<Segui>();
  follow.target = &plane.transform();
}

void BuildControls(engine::Scene& scene, gravityscale& cutter) {
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  ui::MakeButton(scene, root, "CutButton", At::Bottom({0, 170}, {340, 340}),
                 kit::RoundButtonLook("cut-button", p::kBlue, "CUT", 72))
      .onClick.Bind(cutter, &gravityscale::startCuttingFun, "gravityscale.startCuttingFun");
  GameObject& hand = kit::MakeTutorialHand(scene, root, At::Bottom({0, 530}, {120, 150}));
  cutter.tutorialHand = &hand;
  cutter.adCountdown.delayPopUpDisplay = 5;
  cutter.adCountdown.resetTime = 5;
  shell::room::MakeAdCountdownPopUp(scene, root, cutter.adCountdown,
                                    At::Top({0, -200}, {520, 120}));
}

}  // namespace

void BuildCutterVegetable(engine::Scene& scene) {
  engine::Camera& cam = kit::MakeWorldCamera(scene, 6.5f, {0.95f, 0.92f, 0.86f, 1});
  // Seen from the front, a little towards the knife's side.
  cam.transform().SetPosition({-0.6f, -0.4f, -10});

  GameObject& plane = scene.Create("Plane");
  std::vector<Vector3> cucumber = Places(kCucumberSlices, kCucumberAt.x);
  std::vector<Vector3> carrot = Places(kCarrotSlices, kCarrotAt.x);
  plane.transform().SetPosition(carrot[1]);
  BuildKitchen(scene, plane);
  GameObject& knife = BuildKnife(scene);

  auto& cutter = scene.Create("Cutter").AddComponent<gravityscale>();
  cutter.gravityValue = -30;
  cutter.plane = &plane;
  cutter.carrotprefab = {Vegetable(false), Vegetable(true)};
  cutter.poitioofknifeforcucumber = cucumber;
  cutter.poitioofknifeforcarrot = carrot;
  cutter.instantiatedPosition = kCucumberAt;
  cutter.instantiatedPosition_Carrot = kCarrotAt;
  cutter.time = 0.12f;
  cutter.thrust = 2.5f;
  cutter.knife = &knife.AddComponent<engine::Animator>(KnifeController());
  auto& source = scene.Create("CutSound").AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  cutter.asource = &source;
  cutter.clip = kit::Pop("cutter-chop", 0.7f);
  BuildControls(scene, cutter);
  kit::AddToyFrame(scene);
}

}  // namespace toys::cutter::content

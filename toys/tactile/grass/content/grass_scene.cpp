/*
 * Builds the playable scene around one TagliaErba component, which receives references to the
 * objects made here and does the work at run time. Drags on the ground go through its Touchable to
 * the toy, which moves an invisible cutting head. The head's trigger hands contacts back to the
 * toy through Cesoie, while the visible mower is a separate object that trails behind. No blade is
 * created here: the toy gets a template, two corners and the spacings, and lays the lawn itself
 * once it starts.
 */
#include "toys/tactile/grass/content/grass_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/base/touchable.h"
#include "toys/tactile/grass/taglia_erba.h"

namespace toys::grass_content {

namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using ui::At;

constexpr Color kSky{0.62f, 0.84f, 0.98f, 1};
constexpr Color kSoil{0.42f, 0.62f, 0.28f, 1};
constexpr Color kBlade{0.30f, 0.72f, 0.26f, 1};
constexpr Color kMower{0.88f, 0.25f, 0.2f, 1};
constexpr Color kTyre{0.16f, 0.16f, 0.18f, 1};

// Makes an empty object at a world position and rotation. The camera spots and lawn corners are
// such markers, so the toy reads its layout from transforms.
GameObject& Spot(engine::Scene& scene, const char* name, Vector3 at, Vector3 euler) {
  GameObject& go = scene.Create(name);
  go.transform().SetPosition(at);
  go.transform().SetEulerAngles(euler);
  return go;
}

// One blade: a thin lit stalk standing on the ground, with its trigger box.
engine::Prefab BladeTemplate() {
  // The material is made once and captured by the lambda, so all the blades share it instead of
  // each getting its own.
  engine::MaterialPtr look = kit::Paint(kBlade);
  return {"Filo", [look](engine::Scene& s, Transform* parent) -> GameObject& {
            GameObject& go = engine::Primitives::Create(s, PrimitiveType::Cube);
            go.SetName("Filo");
            if (parent) go.transform().SetParent(parent, true);
            go.transform().SetLocalScale({0.07f, 0.4f, 0.07f});
            go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(look);
            go.AddComponent<engine::BoxCollider>();
            // The finger's ray passes the blades to reach the ground; the blade
            // box is solid, so the head's trigger reports it entering.
            go.SetLayer(engine::layers::kIgnoreRaycast);
            return go;
          }};
}

// The mower: a red deck with a handle and four wheels, following its head.
GameObject& MakeMower(engine::Scene& scene, TagliaErba& toy) {
  // Body and handle parts hang under one root that starts at the head's own position. The root is
  // not a child of the head: Muovi and Update must be able to let it lag and turn by itself.
  GameObject& body = scene.Create("Mower");
  body.transform().SetPosition({0, 0.25f, -6});
  Transform* b = &body.transform();
  kit::Solid(scene, PrimitiveType::Cube, "Deck", kMower, {0, 0.15f, 0}, {0.9f, 0.35f, 1.1f}, b);
  kit::Solid(scene, PrimitiveType::Cylinder, "Motor", {0.25f, 0.25f, 0.28f, 1}, {0, 0.45f, 0},
             {0.45f, 0.2f, 0.45f}, b);
  kit::Solid(scene, PrimitiveType::Cube, "Handle", {0.3f, 0.3f, 0.32f, 1}, {0, 0.6f, -0.75f},
             {0.7f, 0.08f, 0.08f}, b);
  const Vector3 wheels[] = {{-0.5f, 0, 0.4f}, {0.5f, 0, 0.4f}, {-0.5f, 0, -0.4f}, {0.5f, 0, -0.4f}};
  for (Vector3 at : wheels) {
    // Each wheel spins through an untilted hub. The tyre below it is turned 90 degrees about z to
    // lay the cylinder's axis along x, so a turn of the hub about x rolls it; spinning the tilted
    // tyre itself would turn it about another axis.
    GameObject& hub = scene.Create("Ruota");
    hub.transform().SetParent(b, false);
    hub.transform().SetLocalPosition(at);
    GameObject& tyre = kit::Solid(scene, PrimitiveType::Cylinder, "Tyre", kTyre, {0, 0, 0},
                                  {0.3f, 0.06f, 0.3f}, &hub.transform());
    tyre.transform().SetLocalEulerAngles({0, 0, 90});
    // A plain round tyre looks the same at any angle; the spoke makes the spin visible.
    kit::Solid(scene, PrimitiveType::Cube, "Spoke", p::kPaper, {0, 0, 0}, {0.13f, 0.24f, 0.04f},
               &hub.transform());
    // The toy receives the hub, not the tyre, because Muovi rotates what is in this list.
    toy.ruote.push_back(&hub.transform());
  }
  return body;
}

// Builds the panel hidden and gives the toy its reference. The toy's regrowth routine shows it
// after every second lawn, and the button closes it through TagliaErba::Continue.
void BuildMaintenancePanel(engine::Scene& scene, Transform* root, TagliaErba& toy) {
  GameObject& panel = scene.CreateUI("MaintenancePanel", root);
  ui::Modal m = ui::MakeModal(scene, panel, shell::room::ModalLook({820, 700}, "Maintenance"));
  ui::MakeText(scene, m.content(), "Message", At::Centre({0, 40}, {700, 260}),
               shell::room::LabelLook("The blades need sharpening.\nA short break!", 54, p::kInk));
  ui::MakeButton(scene, m.content(), "ContinueButton", At::Bottom({0, 60}, {480, 150}),
                 shell::room::ButtonLook(p::kGreen, "Continue", 64))
      .onClick.Bind(toy, &TagliaErba::Continue, "TagliaErba.Continue");
  panel.SetActive(false);
  toy.maintenancePanel = &panel;
}

}  // namespace

// Wires the whole toy. The component is added first because the later steps fill its fields or
// bind to its methods.
void BuildGoFarming(engine::Scene& scene) {
  engine::Camera& cam = kit::MakeStage(scene, kSky, 55);
  GameObject& toy_go = scene.Create("GoFarming");
  auto& toy = toy_go.AddComponent<TagliaErba>();
  toy.telecamera = &cam.transform();
  // The toy jumps to this higher, farther spot on start and glides to the play spot below once the
  // lawn is laid.
  toy.posizioneCameraIniziale = &Spot(scene, "CameraStart", {0, 16, -12}, {52, 0, 0}).transform();
  toy.posizioneCameraFinale = &Spot(scene, "CameraPlay", {0, 12.5f, -8.6f}, {58, 0, 0}).transform();

  // The ground, which also takes the finger.
  GameObject& ground = kit::Solid(scene, PrimitiveType::Cube, "Ground", kSoil, {0, -0.05f, 0},
                                  {8.2f, 0.1f, 12.5f});
  // The collider is what the finger's ray hits. The slab is 0.1 thick and centred at -0.05, so its
  // top lies at y 0, and its 12.5 depth reaches z -6.25, past the mower's start at -6.
  ground.AddComponent<engine::BoxCollider>();
  kit::Solid(scene, PrimitiveType::Cube, "Field", {0.5f, 0.38f, 0.24f, 1}, {0, -0.3f, 0},
             {40, 0.3f, 40});
  // World input makes the touch carry a position in the scene, which Muovi uses directly as the
  // head's new position.
  auto& touch = ground.AddComponent<Touchable>();
  touch.tipoInput = TipoInput::World;
  touch.onDrag.Bind(toy, &TagliaErba::Muovi, "TagliaErba.Muovi");

  // The top corner has the larger z, because rows are laid from it downwards; swapped corners
  // would give an empty lawn.
  toy.angoloAltoSx = &Spot(scene, "AngoloAltoSx", {kLawnLeft, 0, kLawnTop}, {}).transform();
  toy.angoloBassoDx = &Spot(scene, "AngoloBassoDx", {kLawnRight, 0, kLawnBottom}, {}).transform();
  // Blades are laid at this object's height. Their cubes are 0.4 tall and centred, so 0.2 puts
  // their feet at y 0.
  toy.containerFili = &Spot(scene, "ContainerFili", {0, 0.2f, 0}, {}).transform();
  toy.gapTraRighe = kRowGap;
  toy.distanzaTraFili = kBladeGap;
  // The lawn is 6.8 by 10.4, so about 34 blades in each of 40 rows, near 1360, which stays under
  // this cap.
  toy.maxFili = 2000;
  toy.bladeTemplate = BladeTemplate();

  // The cutting head: a trigger under the finger.
  GameObject& head = scene.Create("Cesoie");
  // The start lies off the lawn: the trigger reaches 0.55 forward to z -5.45, short of the lawn's
  // edge at -5.2, so nothing is cut before the first drag.
  head.transform().SetPosition({0, 0.25f, -6});
  head.SetLayer(engine::layers::kIgnoreRaycast);
  auto& body = head.AddComponent<engine::Rigidbody>();
  // The head is placed by code, not by forces, yet it needs a rigidbody to take part in trigger
  // contacts with the blades.
  body.SetIsKinematic(true);
  auto& trigger = head.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(0.55f);
  trigger.SetIsTrigger(true);
  head.AddComponent<Cesoie>().scriptTagliaErba = &toy;
  toy.cesoie = &head.transform();
  // This call also fills toy.ruote with the wheel hubs.
  toy.mesh = &MakeMower(scene, toy).transform();
  toy.damping = 3;
  toy.particelleErba =
      &kit::MakeBurstParticles(scene, &head.transform(), "GrassSpray", kBlade, 6, 1.5f, 0.08f, 2);

  auto& motor = head.AddComponent<engine::AudioSource>();
  motor.SetClip(kit::Tone("grass-motor", engine::Waveform::Saw, 70, 70, 1.0f));
  // The motor runs without a break; the toy only changes its volume and pitch, louder on drags and
  // higher on cuts.
  motor.SetLoop(true);
  motor.SetVolume(0.15f);
  motor.SetPlayOnAwake(true);
  toy.altoparlante = &motor;
  toy.volumeMinimo = 0.12f;
  toy.volumeMassimo = 0.4f;

  // The score, standing at the lawn's far edge. World text is drawn without
  // depth, so it sorts after the ground and field, which would paint over it.
  GameObject& score = Spot(scene, "ScrittaPunti", {0, 1.2f, 6.3f}, {40, 0, 0});
  auto& text = score.AddComponent<engine::TextMesh>();
  text.SetSortingOrder(1);
  text.text = "0";
  text.fontSize = 64;
  text.characterSize = 0.12f;
  text.color = p::kPaper;
  text.fontStyle = engine::TextMesh::Style::Bold;
  text.anchor = engine::TextMesh::Anchor::MiddleCenter;
  text.alignment = engine::TextMesh::Alignment::Center;
  toy.scrittaPunti = &text;

  GameObject& canvas = ui::MakeCanvas(scene, "GrassCanvas", 0);
  BuildMaintenancePanel(scene, &canvas.transform(), toy);
  toy.countdown.delayPopUpDisplay = 5;
  toy.countdown.resetTime = 5;
  shell::room::MakeAdCountdownPopUp(scene, &canvas.transform(), toy.countdown);
  kit::AddToyFrame(scene);
}

}  // namespace toys::grass_content

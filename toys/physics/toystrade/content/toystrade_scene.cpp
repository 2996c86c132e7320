/*
 * Builds the whole table in code and wires it to a ToysManager, a PlayerController and an
 * AIController that share one root object. The Cancel, More and Accept buttons and the computer's
 * choices set a bool on a hand's animator; the matching gesture clip plays, and its events reach
 * the event component on the same hand. The rows of kToys, the pads and the result panels are
 * picked elsewhere by index or by left, middle and right, so their order carries meaning.
 */
#include "toys/physics/toystrade/content/toystrade_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/ui/selectable.h"
#include "shell/room/room.h"
#include "toys/physics/table_look.h"
#include "toys/physics/toystrade/controllers.h"
#include "toys/physics/toystrade/hand_events.h"
#include "toys/physics/toystrade/toys_manager.h"

namespace toystrade::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::AnimationCurve;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using toys::table::Solid;
using ui::At;

constexpr float kCameraHeight = 30;
constexpr float kCameraFov = 40;
const Color kFelt{0.30f, 0.62f, 0.52f, 1};
const Color kRim{0.55f, 0.36f, 0.22f, 1};
const Color kSkin{0.98f, 0.80f, 0.66f, 1};
const Color kSleeveYou{0.36f, 0.55f, 0.94f, 1};
const Color kSleeveAi{1.0f, 0.55f, 0.26f, 1};

// The table: x from -4.5 to 4.5, z from -5 (the player's edge) to 6.5.
constexpr float kHalfWidth = 4.5f;
// The middle of the table is at z = 0.75, not 0, so whatever is centred lengthwise has to use
// (near + far) / 2.
constexpr float kNearEdge = -5, kFarEdge = 6.5f;
constexpr float kPlayerSpawnZ = -2.2f, kAiSpawnZ = 3.4f;
constexpr float kPlayerPadZ = -4.1f, kAiPadZ = 5.5f;
constexpr float kPadX[] = {-2.8f, 0, 2.8f};  // left, middle, right as the player sees them
constexpr float kGestureSeconds = 1.2f;
// When the finger is lowest. Gesture uses this both as a key time and as the time of the tap
// event, so it has to stay between the neighbouring keys at 0.4 and 0.7.
constexpr float kTapAt = 0.55f;
constexpr float kSweepSeconds = 1.6f;

struct ToyLook {
  std::string name;
  int price;
  PrimitiveType shape;
  Color colour;
  Vector3 size;
};
// The row number is the toy's index: the rows are copied into the manager's _toys in this order,
// each shelf button passes its row to PutPlayerToy, and the computer draws an index over the same
// list.
const ToyLook kToys[] = {
    {"Ball", 1, PrimitiveType::Sphere, {0.92f, 0.25f, 0.25f, 1}, {1, 1, 1}},
    {"Car", 2, PrimitiveType::Cube, {0.25f, 0.45f, 0.95f, 1}, {1.4f, 0.7f, 0.8f}},
    {"Drum", 3, PrimitiveType::Cylinder, {1.0f, 0.80f, 0.15f, 1}, {1.1f, 0.45f, 1.1f}},
    {"Robot", 4, PrimitiveType::Cube, {0.62f, 0.66f, 0.72f, 1}, {0.8f, 1.4f, 0.8f}},
    {"Rocket", 5, PrimitiveType::Capsule, {0.70f, 0.35f, 0.90f, 1}, {0.7f, 0.8f, 0.7f}},
};

// Returns a recipe, not a toy: the lambda builds one when it is run and holds its own copy of the
// look, so it does not depend on the caller's reference. Tag, collider and body all sit on the
// toy's root, because pullhand tests the tag on the collider's own object; the coloured shape is
// only a child.
engine::Prefab ToyTemplate(const ToyLook& look) {
  return {look.name, [look](engine::Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& toy = s.Create(look.name, parent);
            toy.SetTag(pullhand::kToyTag);
            Solid(s, look.shape, "Look", &toy.transform(), {}, look.size, look.colour);
            // A capsule stands twice as high as its y size: the Rocket's 0.8 gives a collider 1.6
            // high, while the Robot's 1.4 stays 1.4.
            float height = look.shape == PrimitiveType::Capsule ? look.size.y * 2 : look.size.y;
            toy.AddComponent<engine::BoxCollider>().SetSize({look.size.x, height, look.size.z});
            auto& body = toy.AddComponent<engine::Rigidbody>();
            body.SetMass(1);
            body.SetAngularDrag(1);
            return toy;
          }};
}

// A pad a hand taps, flat on the table with its word.
void MakePad(engine::Scene& s, engine::Transform* parent, const std::string& name, float x,
             float z, Color c, const std::string& word) {
  // The slab is 0.12 thick and centred at 0.06, so it rests on the table top at y = 0, and the
  // word at 0.2 floats just above it.
  GameObject& pad = Solid(s, PrimitiveType::Cube, name, parent, {x, 0.06f, z}, {2.4f, 0.12f, 1.1f}, c);
  GameObject& label = s.Create(name + "Word", parent);
  label.transform().SetLocalPosition({x, 0.2f, z});
  label.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
  auto& text = label.AddComponent<engine::TextMesh>();
  text.text = word;
  text.characterSize = 0.06f;
  text.fontSize = 60;
  text.fontStyle = engine::TextMesh::Style::Bold;
  text.anchor = engine::TextMesh::Anchor::MiddleCenter;
  text.alignment = engine::TextMesh::Alignment::Center;
  text.color = Color::White();
  pad.SetLayer(engine::layers::kIgnoreRaycast);
}

// A gesture: from the rest point to the pad, a tap, and back.
std::shared_ptr<engine::AnimationClip> Gesture(const std::string& name, Vector3 rest, Vector3 pad) {
  auto clip = std::make_shared<engine::AnimationClip>(name, kGestureSeconds);
  const float t = kGestureSeconds;
  // The x and z keys hold the pad's position from 0.4 to 0.8 seconds, so the dip and the lift
  // happen over the pad. The values are world coordinates, which works because the hands have no
  // parent.
  clip->AddCurve("", AnimProperty::LocalPositionX,
                 AnimationCurve::Smooth({{0, rest.x}, {0.4f, pad.x}, {0.8f, pad.x}, {t, rest.x}}));
  clip->AddCurve("", AnimProperty::LocalPositionZ,
                 AnimationCurve::Smooth({{0, rest.z}, {0.4f, pad.z}, {0.8f, pad.z}, {t, rest.z}}));
  // The heights are fixed, so pad.y plays no part: hover at 1.6, dip to 0.7 for the tap, hover
  // again, then return to rest.
  clip->AddCurve("", AnimProperty::LocalPositionY,
                 AnimationCurve::Smooth({{0, rest.y}, {0.4f, 1.6f}, {kTapAt, 0.7f}, {0.7f, 1.6f},
                                         {t, rest.y}}));
  // Both names must match the messages that HandAnimationEvents::Awake registers. The second event
  // sits at the clip's very end, when the hand is back at rest.
  clip->AddEvent(kTapAt, "OnPlayTapEffect").AddEvent(t, "OnAnimationDone");
  return clip;
}

// A hand: idle at its rest point, and a gesture to each of its side's pads.
engine::AnimatorControllerPtr HandController(const std::string& side, Vector3 rest, float pad_z) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = side + "Hand";
  for (const char* b : {hand::kChooseLeft, hand::kChooseMiddle, hand::kChooseRight, hand::kAddToBoard})
    c->AddBool(b);
  auto& layer = c->AddLayer("Base");
  layer.AddState("Idle");
  const char* choices[] = {hand::kChooseLeft, hand::kChooseMiddle, hand::kChooseRight};
  for (int i = 0; i < 3; ++i) {
    // The player's left pad is the computer's right one: they face each other.
    float x = side == "Player" ? kPadX[i] : -kPadX[i];
    // The player's ChooseLeft goes to x = -2.8, the Cancel pad. The computer's goes to 2.8, where
    // its Accept pad lies, which is why AIController::Accept uses ChooseLeft. Moving a pad means
    // keeping this mirroring in step.
    layer.AddState(choices[i], Gesture(side + choices[i], rest, {x, 0, pad_z}));
    layer.AddTransition(
        {.from = "Idle", .to = choices[i], .conditions = {{engine::ConditionMode::If, choices[i]}}});
    // With no condition and an exit time of 1, the gesture plays to its end before the hand
    // returns to Idle. The bool has to be cleared by the done event, or Idle would start the same
    // gesture again.
    layer.AddTransition({.from = choices[i], .to = "Idle", .conditions = {}, .hasExitTime = true, .exitTime = 1});
  }
  return c;
}

// The hand points along its own +z, so facing 0 aims the player's finger up the table and 180 aims
// the computer's back at the player. The rest point must be the one given to HandController, whose
// clips start and end there; otherwise the hand would jump.
GameObject& MakeHand(engine::Scene& s, const std::string& name, Vector3 rest, Color sleeve,
                     float facing) {
  GameObject& hand = s.Create(name);
  hand.transform().SetPosition(rest);
  hand.transform().SetRotation(engine::Quaternion::Euler(0, facing, 0));
  Solid(s, PrimitiveType::Sphere, "Palm", &hand.transform(), {0, 0.3f, -0.3f}, {1.2f, 0.5f, 1.3f}, kSkin);
  Solid(s, PrimitiveType::Capsule, "Finger", &hand.transform(), {0, 0.1f, 0.55f}, {0.3f, 0.4f, 0.3f}, kSkin)
      .transform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
  Solid(s, PrimitiveType::Cylinder, "Sleeve", &hand.transform(), {0, 0.4f, -1.6f}, {1.1f, 0.7f, 1.1f}, sleeve)
      .transform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
  return hand;
}

// The hand's events: the sparks and sounds of a tap and of a toy put down.
template <typename Events>
Events& AddHandEvents(GameObject& hand, Color spark) {
  // Has to be on the same object as the animator, because the clip events are sent there. The type
  // chosen decides which side's end of gesture runs.
  auto& events = hand.AddComponent<Events>();
  events._tapEffect = &toys::table::Burst(hand, spark, Color::White(), 14);
  events._tapEffect->main.startSpeed = {1.5f, 3};
  events._tapEffect->main.startSize = {0.15f, 0.3f};
  events._audioSource = &hand.AddComponent<engine::AudioSource>();
  events._audioSource->SetPlayOnAwake(false);
  // The order is fixed by kTapClip = 0 and kDropClip = 1.
  events._clips = {engine::AudioClip::Synthesize(engine::clip_recipes::Tap()),
                   engine::AudioClip::Synthesize(engine::clip_recipes::Pop())};
  return events;
}

// ---- The sweeping hands ------------------------------------------------------------

engine::AnimatorControllerPtr SweepController(float rest_x, float rest_z, bool whole_table) {
  // No transition leads back to Rest, so a hand sweeps once and then stays beyond the right edge.
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddBool(hand::kSweep).AddBool(hand::kSweepAll);
  auto& layer = c->AddLayer("Base");
  layer.AddState("Rest");
  auto across = [&](const std::string& name, bool all) {
    auto clip = std::make_shared<engine::AnimationClip>(name, kSweepSeconds);
    // The hand travels from x = -7 to 7.5, so it starts and ends clear of a table that spans -4.5
    // to 4.5.
    clip->AddCurve("", AnimProperty::LocalPositionX,
                   AnimationCurve::EaseInOut(0, rest_x, kSweepSeconds, kHalfWidth + 3));
    if (all) {
      // Stretched over both sides, from the table's middle.
      float mid = (kNearEdge + kFarEdge) / 2;
      // The near hand slides from z = -2.125 to 0.75 while it grows 2.1 times as long. Its trigger
      // then measures 5.6 * 2.1 = 11.76, just over the table's depth of 11.5. Both changes finish
      // in 0.2 seconds, before the slow start of the sweep has brought the arm to the table.
      clip->AddCurve("", AnimProperty::LocalPositionZ, AnimationCurve::Linear(0, rest_z, 0.2f, mid));
      clip->AddCurve("", AnimProperty::LocalScaleZ, AnimationCurve::Linear(0, 1, 0.2f, 2.1f));
    }
    return clip;
  };
  layer.AddState("Sweeping", across("Sweep", false));
  layer.AddTransition(
      {.from = "Rest", .to = "Sweeping", .conditions = {{engine::ConditionMode::If, hand::kSweep}}});
  // Both hands have the kSweepAll bool, but only one built with whole_table reacts to it.
  // SweepFirst sets it on the front of _sweepHand, so that hand has to be the first one pushed.
  if (whole_table) {
    layer.AddState("SweepingAll", across("SweepAll", true));
    layer.AddTransition({.from = "Rest",
                         .to = "SweepingAll",
                         .conditions = {{engine::ConditionMode::If, hand::kSweepAll}}});
  }
  return c;
}

GameObject& MakeSweepHand(engine::Scene& s, const std::string& name, float z, bool whole_table) {
  const float rest_x = -kHalfWidth - 2.5f;
  GameObject& sweep = s.Create(name);
  sweep.transform().SetPosition({rest_x, 0.7f, z});
  Solid(s, PrimitiveType::Cube, "Arm", &sweep.transform(), {-0.2f, 0, 0}, {0.5f, 0.9f, 5.4f}, kSkin);
  auto& trigger = sweep.AddComponent<engine::BoxCollider>();
  trigger.SetSize({0.9f, 1.6f, 5.6f});
  trigger.SetIsTrigger(true);
  sweep.AddComponent<pullhand>();
  sweep.AddComponent<engine::Animator>(SweepController(rest_x, z, whole_table));
  return sweep;
}

// ---- The screen ----------------------------------------------------------------------

engine::Button& MakeButton(engine::Scene& s, engine::Transform* root, const std::string& name,
                           const At& at, Color fill, const std::string& label, int size) {
  return ui::MakeButton(s, root, name, at, shell::room::ButtonLook(fill, label, size));
}

// Gives the manager the two totals and the slider; the zeros and the half-full bar are only
// starting values. The totals are 200 wide at x = 20 and x = 780, which leaves the same margin of
// 20 at both ends of the 1000 wide bar.
void MakeDealBar(engine::Scene& s, engine::Transform* root, ToysManager& manager) {
  GameObject& bar = ui::MakeRect(s, root, "DealBar", At::Top({0, -175}, {1000, 190}));
  ui::MakeImage(s, &bar.transform(), "DealBarCard", At::Fill(),
                {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.88f}, .raycast = false});
  auto total = [&](const std::string& who, const std::string& name, float x, Color c) -> engine::Text& {
    ui::MakeText(s, &bar.transform(), name + "Label", At::TopLeft({x, -14}, {200, 50}),
                 {.text = who, .size = 34, .bold = true, .color = c});
    return ui::MakeText(s, &bar.transform(), name, At::TopLeft({x, -64}, {200, 100}),
                        shell::room::LabelLook("0", 80, c));
  };
  manager.Player = &total("You", "PlayerTotal", 20, kSleeveYou);
  manager.Opponent = &total("Computer", "OpponentTotal", 780, kSleeveAi);

  GameObject& slider_go = ui::MakeRect(s, &bar.transform(), "DealSlider", At::Centre({0, -20}, {520, 56}));
  ui::AddImage(slider_go, {.sprite = shell::room::RoundedSprite(), .color = p::kGrey, .raycast = false});
  GameObject& fill = ui::MakeRect(s, &slider_go.transform(), "Fill", At::Fill(6, 6, 6, 6));
  ui::AddImage(fill, {.sprite = shell::room::RoundedSprite(), .color = p::kGreen, .raycast = false});
  auto& slider = slider_go.AddComponent<engine::Slider>();
  // The slider is a display: the player can neither drag nor select it, so its value has to be set
  // from code.
  slider.draggable = false;
  slider.SetInteractable(false);
  slider.SetFillRect(fill.rectTransform());
  slider.SetValue(0.5f);
  manager._dealSlider = &slider;
  ui::MakeText(s, &bar.transform(), "DealTitle", At::Top({0, -8}, {520, 50}),
               {.text = "Your deal", .size = 34, .bold = true, .color = p::kInk});
}

// The index is both the slot in manager.Panels and the number that ShowPanel takes; a cancelled
// deal calls ShowPanel(2) and so gets "No good trade". It must lie within Panels, because the slot
// is assigned, not appended.
void MakeResultPanel(engine::Scene& s, engine::Transform* root, ToysManager& manager, int index,
                     const std::string& title, const std::string& text, Color accent) {
  GameObject& panel = s.CreateUI("ResultPanel" + std::to_string(index), root);
  ui::Modal m = ui::MakeModal(s, panel, shell::room::ModalLook({820, 700}, title));
  ui::MakeText(s, m.content(), "ResultText", At::Centre({0, 60}, {700, 200}),
               {.text = text, .size = 46, .color = p::kInkSoft});
  MakeButton(s, m.content(), "NewDealButton",
             At::Bottom({0, 70}, {560, 160}), accent, "New deal", 60)
      .onClick.Bind(manager, &ToysManager::ReloadScene, "ToysManager.ReloadScene");
  panel.SetActive(false);
  manager.Panels[static_cast<size_t>(index)] = &panel;
}

}  // namespace

// The order of the steps matters: the manager comes before everything stored in it, and both
// controllers come before the buttons bound to the player's one.
void BuildToysTrade(engine::Scene& s) {
  toys::table::TopCamera(s, kCameraHeight, kCameraFov, {0.20f, 0.22f, 0.30f, 1});
  const float depth = kFarEdge - kNearEdge, mid = (kFarEdge + kNearEdge) / 2;
  // One unit thick and centred at y = -0.5, so the top is y = 0 and the other heights count from
  // there.
  Solid(s, PrimitiveType::Cube, "Table", nullptr, {0, -0.5f, mid}, {kHalfWidth * 2, 1, depth}, kFelt)
      .AddComponent<engine::BoxCollider>();
  Solid(s, PrimitiveType::Cube, "MiddleLine", nullptr, {0, 0.01f, (kPlayerSpawnZ + kAiSpawnZ) / 2},
        {kHalfWidth * 2, 0.02f, 0.12f}, {1, 1, 1, 0.8f});

  GameObject& root = s.Create("ToysTrade");
  auto& manager = root.AddComponent<ToysManager>();
  for (const ToyLook& t : kToys) manager._toys.push_back({ToyTemplate(t), t.price});
  GameObject& player_spawn = s.Create("PlayerSpawn");
  player_spawn.transform().SetPosition({0, 2.5f, kPlayerSpawnZ});
  manager._spawnPoint = &player_spawn.transform();
  GameObject& ai_spawn = s.Create("OpponentSpawn");
  ai_spawn.transform().SetPosition({0, 2.5f, kAiSpawnZ});
  manager._opponenetSpawnPoint = &ai_spawn.transform();

  // The walls keep the toys on the table until a sweep.
  GameObject& walls = s.Create("Walls");
  auto wall = [&](const std::string& name, Vector3 at, Vector3 size) {
    Solid(s, PrimitiveType::Cube, name, &walls.transform(), at, size, kRim)
        .AddComponent<engine::BoxCollider>();
  };
  // The side walls are 0.8 longer than the table and reach from z = -5.4 to 6.9. That covers the
  // ends of the near and far walls, each 0.4 thick, so the corners have no gap.
  wall("WallLeft", {-kHalfWidth - 0.2f, 0.4f, mid}, {0.4f, 0.8f, depth + 0.8f});
  wall("WallRight", {kHalfWidth + 0.2f, 0.4f, mid}, {0.4f, 0.8f, depth + 0.8f});
  wall("WallNear", {0, 0.4f, kNearEdge - 0.2f}, {kHalfWidth * 2, 0.8f, 0.4f});
  wall("WallFar", {0, 0.4f, kFarEdge + 0.2f}, {kHalfWidth * 2, 0.8f, 0.4f});
  // One parent lets the manager handle the four walls together. Both endings call HideWalls before
  // they start a sweep, since the toys would otherwise be pushed against WallRight.
  manager.Walls = &walls;

  // The pads the hands tap: the player's Cancel, More, Accept from the left;
  // the computer's Accept, More, Cancel from its own left.
  GameObject& pads = s.Create("Pads");
  MakePad(s, &pads.transform(), "PadCancel", kPadX[0], kPlayerPadZ, p::kCoral, "Cancel");
  MakePad(s, &pads.transform(), "PadMore", kPadX[1], kPlayerPadZ, p::kSun, "More");
  MakePad(s, &pads.transform(), "PadAccept", kPadX[2], kPlayerPadZ, p::kGreen, "Accept");
  MakePad(s, &pads.transform(), "AiPadAccept", -kPadX[0], kAiPadZ, p::kGreen, "Accept");
  MakePad(s, &pads.transform(), "AiPadMore", kPadX[1], kAiPadZ, p::kSun, "More");
  MakePad(s, &pads.transform(), "AiPadCancel", -kPadX[2], kAiPadZ, p::kCoral, "Cancel");

  // The hands wait beside the table, each at its own side's right.
  const Vector3 player_rest{kHalfWidth + 1.1f, 2.2f, kPlayerPadZ + 0.6f};
  const Vector3 ai_rest{-kHalfWidth - 1.1f, 2.2f, kAiPadZ - 0.6f};
  GameObject& player_hand = MakeHand(s, "PlayerHand", player_rest, kSleeveYou, 0);
  GameObject& ai_hand = MakeHand(s, "OpponentHand", ai_rest, kSleeveAi, 180);
  auto& player = root.AddComponent<PlayerController>();
  player._playerHand = &player_hand.AddComponent<engine::Animator>(
      HandController("Player", player_rest, kPlayerPadZ));
  AddHandEvents<PlayerHandAnimationEvents>(player_hand, kSleeveYou);
  auto& ai = root.AddComponent<AIController>();
  ai._AiHand = &ai_hand.AddComponent<engine::Animator>(HandController("Opponent", ai_rest, kAiPadZ));
  AddHandEvents<OpponentHandAnimationEvents>(ai_hand, kSleeveAi);

  // The first sweeping hand clears the player's side, or the whole table;
  // the second the computer's side.
  player._sweepHand.push_back(
      MakeSweepHand(s, "SweepHandNear", (kNearEdge + mid) / 2, true).GetComponent<engine::Animator>());
  player._sweepHand.push_back(
      MakeSweepHand(s, "SweepHandFar", (kFarEdge + mid) / 2, false).GetComponent<engine::Animator>());

  GameObject& canvas = ui::MakeCanvas(s, "TradeCanvas", 0);
  engine::Transform* ui_root = &canvas.transform();
  MakeDealBar(s, ui_root, manager);

  // The player's toys, one button each with its price.
  GameObject& shelf = ui::MakeRect(s, ui_root, "ToyShelf", At::Bottom({0, 215}, {1040, 170}));
  // Buttons 196 wide at a step of 208 leave gaps of 12. The fifth starts at 8 + 208 * 4 = 840 and
  // ends at 1036, inside the 1040 wide shelf, so a sixth toy needs a new layout.
  for (int i = 0; i < static_cast<int>(std::size(kToys)); ++i) {
    const ToyLook& t = kToys[i];
    Color c = t.colour;
    // The click handler copies i, because it runs long after the loop has ended.
    MakeButton(s, &shelf.transform(), "Toy" + t.name,
               At::Left({8.f + 208 * i, 0}, {196, 160}).WithPivot({0, 0.5f}), c,
               t.name + "\n" + std::to_string(t.price), 40)
        .onClick.Bind(manager, [i](ToysManager& m) { m.PutPlayerToy(i); }, "ToysManager.PutPlayerToy");
  }
  MakeButton(s, ui_root, "CancelButton", At::BottomLeft({30, 40}, {320, 150}), p::kCoral, "Cancel", 52)
      .onClick.Bind(player, &PlayerController::CancelBtn, "PlayerController.CancelBtn");
  MakeButton(s, ui_root, "MoreButton", At::Bottom({0, 40}, {320, 150}), p::kSun, "More", 52)
      .onClick.Bind(player, &PlayerController::MoreBtn, "PlayerController.MoreBtn");
  MakeButton(s, ui_root, "AcceptButton", At::BottomRight({-30, 40}, {320, 150}), p::kGreen, "Accept", 52)
      .onClick.Bind(player, &PlayerController::AcceptBtn, "PlayerController.AcceptBtn");

  MakeResultPanel(s, ui_root, manager, 0, "Great trade!", "You gave no more than you got", p::kGreen);
  MakeResultPanel(s, ui_root, manager, 1, "Fair trade", "You gave a little more than you got", p::kBlue);
  MakeResultPanel(s, ui_root, manager, 2, "No good trade", "That deal was not worth it", p::kCoral);
}

}  // namespace toystrade::content

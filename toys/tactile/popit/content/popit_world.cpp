/*
 * Builds the 3D pop-it scene in code and hands it to the manager. BuildPopItWorld makes the
 * camera, light and materials, then walks the catalogue's sets, fits a copy of each outline to the
 * play area and passes it to BuildBlend or BuildBubbles by its kind. Materials must come before
 * shapes, because the bubble objects take theirs from manager.OrgMat. Finished shapes and set
 * parents are left inactive; GameManagerPopIt shows them later, finding shapes by object name and
 * sets by position, so names and order matter here.
 */
#include "toys/tactile/popit/content/popit_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/event_system.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/popit/bubble_popit.h"
#include "toys/tactile/popit/content/popit_catalog.h"
#include "toys/tactile/popit/content/popit_shapes.h"
#include "toys/tactile/popit/popit_controller.h"

namespace toys::popit_content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kBackground{0.97f, 0.94f, 0.89f, 1};
// The shapes are drawn 1.25 times their outline, at most 6.4 x 6.8 world units.
constexpr float kShapeScale = 1.25f, kMaxHalfWidth = 3.2f, kMaxHalfHeight = 3.4f;

// --- sounds -------------------------------------------------------------------

engine::AudioClipPtr Pop(const std::string& name, float from, float to) {
  engine::ClipRecipe r;
  r.name = name;
  // A tone sliding from `from` to `to` in 80 ms, joined by an 18 ms noise burst for the sharp
  // attack. The callers here pass a falling pair, such as 460 to 170.
  engine::SoundPart body;
  body.frequency = from;
  body.endFrequency = to;
  body.duration = 0.08f;
  body.envelope = {0.002f, 0.05f, 0.25f, 0.025f};
  engine::SoundPart click;
  click.wave = engine::Waveform::WhiteNoise;
  click.frequency = 2600;
  click.duration = 0.018f;
  click.gain = 0.35f;
  click.envelope = {0.001f, 0.008f, 0.3f, 0.008f};
  r.parts = {body, click};
  return engine::AudioClips::Register(r);
}

engine::AudioClipPtr Chime() {
  engine::ClipRecipe r;
  r.name = "popit-done";
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int i = 0; i < 4; ++i) {
    engine::SoundPart p;
    p.wave = engine::Waveform::Triangle;
    p.frequency = notes[i];
    // Notes start at 0, 0.09, 0.18 and 0.27 s and last 0.32 s, so they overlap and the chime ends
    // at 0.59 s.
    p.start = 0.09f * i;
    p.duration = 0.32f;
    p.envelope = {0.006f, 0.12f, 0.35f, 0.12f};
    r.parts.push_back(p);
  }
  return engine::AudioClips::Register(r);
}

// --- materials ----------------------------------------------------------------

engine::MaterialPtr Paint(const std::string& name, Color c, float gloss = 0.5f) {
  // A new material on every call; code that wants one look on several objects must keep the
  // pointer and pass it on.
  auto m = engine::Material::Make();
  m->SetName(name);
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject& Part(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                 engine::MeshPtr mesh, engine::MaterialPtr material) {
  GameObject& go = scene.Create(name, parent);
  go.AddComponent<engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
  return go;
}

engine::AudioSource& Source(GameObject& go) {
  auto& s = go.AddComponent<engine::AudioSource>();
  // Shapes are switched on and off by the manager, so a source must stay silent until a clip is
  // played on it.
  s.SetPlayOnAwake(false);
  return s;
}

// --- a blend-shape pop-it -------------------------------------------------------

GameObject& BuildBlend(engine::Scene& scene, engine::Transform* parent, const ShapeDef& def) {
  GameObject& popit = scene.Create(def.name, parent);
  popit.transform().SetLocalPosition({0, kShapeCentreY, 0});
  auto& c = popit.AddComponent<PopItController>();
  c.PopItAudioSource = &Source(popit);
  c.PopItAudioClips = {Pop("popit-press", 460, 170)};
  // Shared by the board and its bubbles, so the two look like one moulded piece.
  auto silicone = Paint(def.name + "-silicone", def.board, 0.35f);
  Part(scene, &popit.transform(), "Board",
       BoardMesh(def.name + "-board", def.outline, kBoardThickness), silicone);
  // One mesh serves the bubbles of every blend shape. That works because the blend weights are set
  // on each renderer, not on the mesh.
  static const engine::MeshPtr dome = DomeMesh(kBubbleRadius, kDomeHeight);
  std::vector<Spot> spots = BubbleSpots(def.outline, kBubbleSpacing, kBubbleClearance);
  for (int side = 0; side < 2; ++side) {
    GameObject& nuts = scene.Create("Nuts" + std::to_string(side), &popit.transform());
    for (size_t i = 0; i < spots.size(); ++i) {
      GameObject& nut = scene.Create("Nut" + std::to_string(i), &nuts.transform());
      // Side 1 rises from the back face; the pop-it turns it toward the camera.
      float z = kBoardThickness / 2 + 0.004f;
      // Side 0 sits just in front of the board's -z face and side 1 just behind its +z face; the
      // 0.004 gap keeps the dome bases off the board's surface.
      nut.transform().SetLocalPosition({spots[i].at.x, spots[i].at.y, side == 0 ? -z : z});
      // The dome mesh rises toward -z, so a back bubble needs a half turn to point away from the
      // board.
      if (side == 1) nut.transform().SetLocalEulerAngles({0, 180, 0});
      // Renderer and collider share one object, which lets BlendNuts find the bubble from the
      // object the pointer hit.
      auto& skin = nut.AddComponent<engine::SkinnedMeshRenderer>();
      skin.SetSharedMesh(dome);
      skin.SetSharedMaterial(silicone);
      auto& hit = nut.AddComponent<engine::SphereCollider>();
      hit.SetRadius(kBubbleRadius);
    }
    // The entry must exist and the nuts must be built before AssignPopItData runs: it reads
    // `index` and collects the renderers found under that side's Nuts object.
    c.NutsData.push_back({&nuts, {}});
    c.index = side;
    c.AssignPopItData();
  }
  // One trigger on the root serves both sides. The colliders are on the nuts, and the handler
  // learns from the event which one was pressed.
  popit.AddComponent<engine::EventTrigger>()
      .On(engine::EventTriggerType::PointerDown)
      .Bind(
          c, [](PopItController& p, engine::BaseEventData& e) { p.BlendNuts(&e); },
          "PopItController.BlendNuts");
  return popit;
}

// --- a pop-it of bubble objects --------------------------------------------------

// "IsPlay" takes a bubble down: the dome sinks and its shine goes.
engine::AnimatorControllerPtr SplashController() {
  // Built once and shared by the bubbles; each bubble has its own Animator, so its own IsPlay
  // value.
  static const engine::AnimatorControllerPtr controller = [] {
    auto up = std::make_shared<engine::AnimationClip>("BubbleUp", 0.1f);
    up->AddCurve("Dome", engine::AnimProperty::LocalScaleZ,
                 engine::AnimationCurve::Constant(0, 0.1f, 0.5f));
    up->AddCurve("Shine", engine::AnimProperty::Active,
                 engine::AnimationCurve::Constant(0, 0.1f, 1));
    auto down = std::make_shared<engine::AnimationClip>("BubbleDown", 0.12f);
    // Starts at 0.5, the depth the Up clip holds and the dome is built with, so the sinking begins
    // without a jump.
    down->AddCurve("Dome", engine::AnimProperty::LocalScaleZ,
                   engine::AnimationCurve::EaseInOut(0, 0.5f, 0.12f, 0.3f));
    down->AddCurve("Shine", engine::AnimProperty::Active,
                   engine::AnimationCurve::Constant(0, 0.12f, 0));
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "PopItBubble";
    c->AddBool("IsPlay");
    auto& layer = c->AddLayer("Base");
    layer.AddState("Up", up).AddState("Down", down);
    // The two transitions test opposite values of IsPlay, so the bool alone decides the state and
    // a bubble can rise again.
    layer.AddTransition(
        {.from = "Up", .to = "Down", .conditions = {{engine::ConditionMode::If, "IsPlay"}}});
    layer.AddTransition(
        {.from = "Down", .to = "Up", .conditions = {{engine::ConditionMode::IfNot, "IsPlay"}}});
    return c;
  }();
  return controller;
}

GameObject& BuildBubbles(engine::Scene& scene, engine::Transform* parent, const ShapeDef& def,
                         const GameManagerPopIt& manager) {
  GameObject& shape = scene.Create(def.name, parent);
  shape.transform().SetLocalPosition({0, kShapeCentreY, 0});
  auto& support = shape.AddComponent<MyTrySupportOn3D>();
  support.Audio = &Source(shape);
  // Clips are held by position; the null keeps the chime in slot 2.
  support.audioClips = {Pop("popit-bubble", 620, 230), nullptr, Chime()};

  GameObject& board = Part(scene, &shape.transform(), "Board",
                           BoardMesh(def.name + "-board", def.outline, kBoardThickness * 0.7f),
                           Paint(def.name + "-board", def.board, 0.3f));
  // The tween is on the board, and the bubbles are the board's children, so they turn with it
  // while the shape's root keeps its rotation.
  auto& turn = board.AddComponent<engine::TweenAnimation>();
  turn.kind = engine::TweenAnimation::Kind::LocalRotate;
  turn.to = {0, 180, 0};
  turn.duration = 0.6f;
  turn.ease = engine::Ease::InOutQuad;
  turn.autoPlay = false;
  support.objectToRotate = &turn;

  static const engine::MeshPtr lens = engine::Primitives::GetMesh(engine::PrimitiveType::Sphere);
  static const engine::MeshPtr shine = engine::Primitives::GetMesh(engine::PrimitiveType::Sphere);
  static const engine::MaterialPtr gloss = Paint("popit-shine", {1, 1, 1, 0.85f}, 0.9f);
  std::vector<Spot> spots = BubbleSpots(def.outline, kBubbleSpacing, kBubbleClearance);
  for (size_t i = 0; i < spots.size(); ++i) {
    GameObject& bubble = scene.Create("Bubble" + std::to_string(i), &board.transform());
    // BoardMesh centres the board on z = 0, so the bubble lies in its middle plane and stays there
    // when the board turns about y.
    bubble.transform().SetLocalPosition({spots[i].at.x, spots[i].at.y, 0});
    bubble.AddComponent<engine::SphereCollider>().SetRadius(kBubbleRadius);
    bubble.AddComponent<engine::Animator>(SplashController());
    auto& splash = bubble.AddComponent<engine::TweenAnimation>();
    // A pulse as the bubble comes up: out to 1.25 and back.
    splash.kind = engine::TweenAnimation::Kind::Scale;
    splash.to = {1.25f, 1.25f, 1.25f};
    // With Yoyo the first loop grows the bubble and the second brings it back; a single loop would
    // leave it enlarged.
    splash.loops = 2;
    splash.loopType = engine::LoopType::Yoyo;
    splash.ease = engine::Ease::OutQuad;
    splash.autoPlay = false;
    // Child 0 the shine, child 1 the dome (the animator's paths, and DoSome's child).
    GameObject& highlight = Part(scene, &bubble.transform(), "Shine", shine, gloss);
    highlight.transform().SetLocalPosition({-0.11f, 0.12f, -0.2f});
    highlight.transform().SetLocalScale({0.16f, 0.12f, 0.06f});
    GameObject& dome = scene.Create("Dome", &bubble.transform());
    // The animator changes the dome's z scale while the pulse scales the parent bubble, so the two
    // never write to the same transform.
    dome.transform().SetLocalScale({2 * kBubbleRadius, 2 * kBubbleRadius, 0.5f});
    dome.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMesh(lens);
    auto& b = bubble.AddComponent<MyTryOn3D>();
    // Rainbow rows, top to bottom.
    static const BallColors kRows[] = {BallColors::Red,   BallColors::Orange, BallColors::Yellow,
                                       BallColors::Green, BallColors::Cyan,   BallColors::Blue,
                                       BallColors::Purple};
    // The row picks the colour and wraps after seven: row 0 is red, row 6 purple, row 7 red again.
    // White is not used.
    b._ballColors = kRows[spots[i].row % 7];
    b.DoSomething();
    b.DoSome();
    // The dome was given no material above; this call receives the palette, which must already be
    // filled and is ordered by BallColors.
    b.ApplyMaterial(manager.OrgMat);
    bubble.AddComponent<engine::EventTrigger>()
        .On(engine::EventTriggerType::PointerDown)
        .Bind(b, &MyTryOn3D::ChangeImageState, "MyTryOn3D.ChangeImageState");
  }
  // Set from the spots actually placed, so it matches the number of bubble objects built.
  support.TotalBubbles = static_cast<int>(spots.size());
  return shape;
}

}  // namespace

void BuildPopItWorld(engine::Scene& scene, GameManagerPopIt& manager) {
  // The raycaster on the camera is what lets pointer events reach the bubbles' colliders and so
  // their triggers.
  shell::room::MakeToyCamera(scene, kBackground)
      .gameObject()
      .AddComponent<engine::PhysicsRaycaster>();
  GameObject& light = scene.Create("Light");
  light.AddComponent<engine::Light>().intensity = 1.0f;
  light.transform().SetEulerAngles({40, -30, 0});
  engine::RenderSettings::SetAmbientLight({0.55f, 0.55f, 0.6f, 1});

  // Eight entries, one per BallColors value, pushed in the enum's order because the enum value is
  // the index. The lists are appended to, so this expects them empty.
  for (int c = 0; c < 8; ++c) {
    manager.OrgMat.push_back(Paint("popit-ball" + std::to_string(c), BallColour(c), 0.6f));
    manager.PressedMat.push_back(
        Paint("popit-pressed" + std::to_string(c), PressedColour(c), 0.2f));
  }

  const auto& sets = PopItSets();
  // Each outline grown (or shrunk) to fill the play area, the same for both kinds.
  auto fitted = [](ShapeDef def) {
    // Extents are measured from the origin, the point Scaled works about, so an off-centre outline
    // is limited by its farthest side.
    float half_w = 0, half_h = 0;
    for (engine::Vector2 p : def.outline) {
      half_w = std::max(half_w, std::fabs(p.x));
      half_h = std::max(half_h, std::fabs(p.y));
    }
    // The tightest limit wins and serves both axes, keeping the proportions. Half extents of 2 and
    // 3 allow 1.6 and 1.133, so the scale is 1.133 and the height just fits.
    float scale = std::min({kShapeScale, kMaxHalfWidth / half_w, kMaxHalfHeight / half_h});
    def.outline = Scaled(def.outline, scale, scale);
    return def;
  };
  for (size_t s = 0; s < sets.size(); ++s) {
    const SetDef& def = sets[s];
    GameObject& parent = scene.Create("PopItSet_" + def.gameName);
    PopItGamesData data;
    data.gameName = def.gameName;
    data.popItParent = &parent;
    for (size_t k = 0; k < def.shapes.size(); ++k) {
      // Fitting comes before the bubble spots are computed, so a larger outline gets more bubbles,
      // not bigger ones.
      const ShapeDef shape = fitted(def.shapes[k]);
      GameObject& go = shape.kind == ShapeKind::Blend
                           ? BuildBlend(scene, &parent.transform(), shape)
                           : BuildBubbles(scene, &parent.transform(), shape, manager);
      go.SetActive(false);
      data.Shapes.push_back(&go);
      // The first shape has no flag, so the flag of Shapes[k] lands at k - 1: four shapes give
      // three flags.
      if (k > 0) data.isShapeUnlock.push_back(shape.free);
    }
    parent.SetActive(false);
    // The sets' order must agree with the indices in the manager's kSetChoices table.
    manager.popItGamesData.push_back(std::move(data));
  }
}

}  // namespace toys::popit_content

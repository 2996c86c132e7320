/*
 * Builds a small pop-it scene in code and drives it for the tests. A test first changes Values(),
 * then calls Open, which boots the shell, presses a hub button and so runs BuildPopItFixture;
 * values changed later count only from the next load of the scene. The builders fill each set with
 * the same three shapes in a fixed order, and PopItTest finds them by name through the current
 * GameManagerPopIt. Taps are given as world positions, turned into screen points and sent through
 * the event system, so they pass the same raycast as real presses.
 */
#pragma once
// A small pop-it scene for the tests: three sets, each with a blend-shape
// pop-it, a pop-it of bubble objects and a third shape, seen by an
// orthographic camera whose physics raycaster lets presses reach the bubbles.
// The scene runs on the shell's own scenes (hub, transition, overlay), so the
// way home can be followed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/event_system.h"
#include "shell/ad_manager.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"
#include "toys/tactile/popit/bubble_popit.h"
#include "toys/tactile/popit/game_manager_popit.h"
#include "toys/tactile/popit/popit_controller.h"

namespace toys::popittest {

using engine::GameObject;
using engine::Vector3;

inline constexpr int kBlendBubbles = 3;   // per side
inline constexpr int kObjectBubbles = 4;  // on the bubble-object pop-it

// What a test may change in the scene before it is built.
struct SceneValues {
  int authoredSet = 0;
  std::string authoredType = "_Authored_";
  // Two entries for three shapes: entry k stands for shape k + 1, as the first shape needs none.
  // {true, false} therefore frees the blend-shape pop-it and leaves the third shape locked.
  std::vector<bool> freeShapes = {false, false};  // isShapeUnlock of every set
  int totalBubbles = kObjectBubbles;              // TotalBubbles of the bubble-object pop-its
  float delayPopUpDisplay = 5, resetTime = 5;
};
// One instance shared by the tests and the scene recipe. It outlives a single test, so
// PopItTest::SetUp puts the defaults back each time.
inline SceneValues& Values() {
  static SceneValues v;
  return v;
}

// Shape names of set s.
inline std::string BlendName(int s) { return "Blend" + std::to_string(s); }
inline std::string ObjectName(int s) { return "Bubbles" + std::to_string(s); }
inline std::string ThirdName(int s) { return "Third" + std::to_string(s); }

// A bubble: four vertices and the two blend shapes (press-in, settled).
inline engine::MeshPtr BubbleMesh() {
  // Built once and shared by every bubble; the blend weights belong to each renderer, so pressing
  // one bubble leaves the others alone.
  static engine::MeshPtr mesh = [] {
    auto m = engine::Mesh::Make("TestBubble");
    m->vertices = {{-0.4f, -0.4f, 0}, {0.4f, -0.4f, 0}, {0, 0.4f, 0}, {0, 0, -0.3f}};
    m->triangles = {0, 2, 3, 1, 3, 2};
    std::vector<Vector3> in(4), settle(4);
    // Only vertex 3, the tip, moves. It starts at z -0.3; the press-in at 100 takes it to 0.2, and
    // the settle on top of that brings it back to 0.1.
    in[3] = {0, 0, 0.5f};
    settle[3] = {0, 0, -0.1f};
    // The order of these two calls fixes the indices: the press-in must be blend shape 0 and the
    // settle 1, since they are addressed by number.
    m->AddBlendShapeFrame("PressIn", 100, in);
    m->AddBlendShapeFrame("Settled", 100, settle);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}

inline engine::AudioClipPtr TestClip(const std::string& name) {
  engine::ClipRecipe r;
  // The prefix keeps the clips of these tests apart from others that are registered by name;
  // "press" becomes "popittest-press".
  r.name = "popittest-" + name;
  engine::SoundPart p;
  p.frequency = 800;
  p.duration = 0.05f;
  r.parts.push_back(p);
  return engine::AudioClips::Register(r);
}

inline GameObject& BuildBlendPopIt(engine::Scene& scene, engine::Transform* parent,
                                   const std::string& name, float y) {
  GameObject& popit = scene.Create(name, parent);
  popit.transform().SetLocalPosition({0, y, 0});
  auto& c = popit.AddComponent<PopItController>();
  auto& source = popit.AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  c.PopItAudioSource = &source;
  c.PopItAudioClips = {TestClip("press")};
  for (int side = 0; side < 2; ++side) {
    GameObject& nuts = scene.Create("Nuts" + std::to_string(side), &popit.transform());
    for (int i = 0; i < kBlendBubbles; ++i) {
      GameObject& bubble = scene.Create("Nut" + std::to_string(i), &nuts.transform());
      // Side 1 sits behind the board and faces the camera once the pop-it has turned.
      float x = -1.5f + 1.5f * i;
      // Side 0 has x = -1.5, 0, 1.5 and side 1 the mirror image. A half turn about y negates x and
      // z, so bubble 0 of side 1 goes from (1.5, 0, 0.2) to (-1.5, 0, -0.2), exactly where bubble
      // 0 of side 0 was.
      bubble.transform().SetLocalPosition({side == 0 ? x : -x, 0, side == 0 ? -0.2f : 0.2f});
      bubble.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMesh(BubbleMesh());
      // With centres 1.5 apart and a radius of 0.5 the colliders do not overlap, so a tap on a
      // centre meets one bubble of the facing side.
      bubble.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    }
    // AssignPopItData takes as many renderers as Nuts has children, so all three bubbles must
    // exist and index must name this side before the call.
    c.NutsData.push_back({&nuts, {}});
    c.index = side;
    c.AssignPopItData();
  }
  // One trigger on the shape serves all its bubbles: the colliders sit on the children, and the
  // event data tells the controller which of them was entered.
  auto& trigger = popit.AddComponent<engine::EventTrigger>();
  engine::Ref<PopItController> ref(c);
  trigger.AddTrigger(
      engine::EventTriggerType::PointerDown,
      [ref](engine::BaseEventData& e) {
        // The captured Ref is tested first, so an event that comes after the controller is gone
        // does nothing.
        if (ref) ref->BlendNuts(&e);
      },
      "BlendNuts");
  return popit;
}

// A two-state machine that follows IsPlay: true leads from Up to Down, false leads back. Every
// call makes a new controller, so each bubble gets its own.
inline engine::AnimatorControllerPtr SplashController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddBool("IsPlay");
  auto& layer = c->AddLayer("Base");
  layer.AddState("Up").AddState("Down");
  layer.AddTransition(
      {.from = "Up", .to = "Down", .conditions = {{engine::ConditionMode::If, "IsPlay"}}});
  layer.AddTransition(
      {.from = "Down", .to = "Up", .conditions = {{engine::ConditionMode::IfNot, "IsPlay"}}});
  return c;
}

inline GameObject& BuildObjectPopIt(engine::Scene& scene, engine::Transform* parent,
                                    const std::string& name, float y) {
  GameObject& shape = scene.Create(name, parent);
  shape.transform().SetLocalPosition({0, y, 0});
  GameObject& board = scene.Create("Board", &shape.transform());
  auto& turn = board.AddComponent<engine::TweenAnimation>();
  turn.kind = engine::TweenAnimation::Kind::LocalRotate;
  turn.to = {0, 180, 0};
  turn.duration = 0.6f;
  // Does not play by itself: the board is to turn only when the completion starts it.
  turn.autoPlay = false;
  auto& support = shape.AddComponent<MyTrySupportOn3D>();
  // May be set higher than the number of bubbles built below, which lets a test check that the
  // count is clamped.
  support.TotalBubbles = Values().totalBubbles;
  support.objectToRotate = &turn;
  auto& source = shape.AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  support.Audio = &source;
  // Clips are picked by position: the tests expect the completion sound at index 2, so the unused
  // entry has to keep its place.
  support.audioClips = {TestClip("bubble"), TestClip("unused"), TestClip("done")};
  for (int i = 0; i < kObjectBubbles; ++i) {
    GameObject& bubble = scene.Create("Bubble" + std::to_string(i), &board.transform());
    // Four bubbles at x = -1.8, -0.6, 0.6 and 1.8, again further apart than the 1.0 width of a
    // collider.
    bubble.transform().SetLocalPosition({-1.8f + 1.2f * i, 0, 0});
    bubble.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    bubble.AddComponent<engine::Animator>(SplashController());
    auto& splash = bubble.AddComponent<engine::TweenAnimation>();
    splash.kind = engine::TweenAnimation::Kind::Scale;
    splash.useFrom = true;
    splash.from = {0.7f, 0.7f, 0.7f};
    splash.to = {1, 1, 1};
    splash.autoPlay = false;
    scene.Create("Splash", &bubble.transform());
    GameObject& dome = scene.Create("Dome", &bubble.transform());
    dome.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMesh(BubbleMesh());
    auto& b = bubble.AddComponent<MyTryOn3D>();
    // The colour indexes the manager's OrgMat and PressedMat, which hold eight materials each, so
    // it is kept in 0 to 7; the four bubbles here take 0 to 3.
    b._ballColors = static_cast<BallColors>(i % 8);
    // These two calls come after the animator, the tween and both child objects have been added to
    // the bubble.
    b.DoSomething();
    b.DoSome();
    engine::Ref<MyTryOn3D> ref(b);
    bubble.AddComponent<engine::EventTrigger>().AddTrigger(
        engine::EventTriggerType::PointerDown,
        [ref](engine::BaseEventData&) {
          if (ref) ref->ChangeImageState();
        },
        "ChangeImageState");
  }
  return shape;
}

// The scene's recipe, run again at each load, so a reload gets new objects but the same Values().
inline void BuildPopItFixture(engine::Scene& scene) {
  const SceneValues& v = Values();
  GameObject& cam = scene.Create("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 8;
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<engine::PhysicsRaycaster>();

  GameObject& root = scene.Create("GameManager");
  auto& m = root.AddComponent<GameManagerPopIt>();
  m.popItGameindex = v.authoredSet;
  m.type = v.authoredType;
  for (int c = 0; c < 8; ++c) {
    // Each entry is a separate material, so a test can tell colours and pressed states apart by
    // comparing pointers.
    m.OrgMat.push_back(engine::Material::Make());
    m.PressedMat.push_back(engine::Material::Make());
  }
  GameObject& popup = scene.Create("AdPopUp");
  // The pop-up and the hand start hidden, so when a test sees one shown, the running scene has
  // shown it.
  popup.SetActive(false);
  m.countdown.commercialAdPopUp = &popup;
  m.countdown.delayPopUpDisplay = v.delayPopUpDisplay;
  m.countdown.resetTime = v.resetTime;
  GameObject& hand = scene.Create("TutorialHand");
  hand.SetActive(false);
  m.Tutorialhand = &hand;
  for (int s = 0; s < 3; ++s) {
    PopItGamesData set;
    set.gameName = "Set" + std::to_string(s);
    GameObject& parent = scene.Create("Set" + std::to_string(s));
    // Hidden before the shapes are built under it, so none of them is active in the hierarchy
    // while its lists are still being filled.
    parent.SetActive(false);
    set.popItParent = &parent;
    GameObject& picker = scene.Create("Picker" + std::to_string(s));
    picker.SetActive(false);
    set.SelectionScrollView = &picker;
    // The order matters: shape 0 is the one on show after opening, and shape 1 is the one the
    // first entry of freeShapes unlocks.
    set.Shapes.push_back(&BuildObjectPopIt(scene, &parent.transform(), ObjectName(s), 0));
    set.Shapes.push_back(&BuildBlendPopIt(scene, &parent.transform(), BlendName(s), 0));
    set.Shapes.push_back(&scene.Create(ThirdName(s), &parent.transform()));
    set.isShapeUnlock = v.freeShapes;
    for (int k = 0; k < 2; ++k)
      set.ADImages.push_back(&scene.Create("Badge" + std::to_string(s) + "_" + std::to_string(k),
                                           &picker.transform()));
    m.popItGamesData.push_back(std::move(set));
  }
}

inline constexpr int kPopItIndex = 27;

// The shell's scenes with the fixture as "PopItFidget" at build index 27.
inline shell::testing::ShellHarnessOptions PopItOptions() {
  shell::EntryScene e;
  e.name = "PopItFidget";
  e.recipe = BuildPopItFixture;
  e.buildIndex = kPopItIndex;
  e.tab = shell::Tab::Toys;
  e.buttons = {{"PopIt Animals", "Pop-it Animals"},
               {"Popit Vessels", "Pop-it Vessels"},
               {"Popit Food", "Pop-it Food"}};
  engine::BuildList list = shell::content::MakeBuildList({e});
  shell::testing::ShellHarnessOptions o;
  o.startup_extra = shell::content::BuildSplash;
  // The hub is taken from the build list made with the fixture's entry, so that it has the three
  // pop-it buttons.
  o.main_menu = list[shell::kMainMenuIndex].recipe;
  for (size_t i = 2; i < list.size(); ++i) o.scenes.push_back(list[i]);
  return o;
}

class PopItTest : public ::testing::Test {
 protected:
  // Drops whatever an earlier test changed. An override has to call this before setting values of
  // its own.
  void SetUp() override { Values() = SceneValues{}; }

  // Through the splash to the hub with every ad slot filled, then the set's
  // hub button opens the scene.
  void Open(const std::string& set = "PopIt Animals") {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    ASSERT_TRUE(h.harness().RunUntil([&] { return h.ActiveSceneName() == "_MainMenu"; }, 6));
    // Clears the events of the start-up, so a test sees only those from the hub press onwards.
    h.analytics().Clear();
    std::string button = "Entry_";
    for (char c : set)
      if (c != ' ') button += c;
    ASSERT_TRUE(h.harness().Press(button)) << button;
    h.Advance(1.6);
    ASSERT_EQ(h.ActiveSceneName(), "PopItFidget");
    h.Frames(2);
    manager = GameManagerPopIt::Instance();
    ASSERT_NE(manager, nullptr);
  }

  // Searches the current set only and gives null when the name is not in it; hidden shapes are
  // found too.
  GameObject* Shape(const std::string& name) {
    PopItGamesData* set = manager->CurrentSet();
    for (auto& s : set->Shapes)
      if (s && s->name() == name) return s.get();
    return nullptr;
  }

  // The screen point of a world position.
  engine::Vector2 Screen(Vector3 world) {
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void TapAt(Vector3 world) { h.harness().Tap(Screen(world)); }

  // Presses every bubble of the side facing the camera.
  void PressSide(PopItController& c) {
    // The side is chosen once, before the first tap, so the loop stays on it even though its last
    // tap starts the flip.
    for (auto& bubble : c.NutsData[c.popitSideIndex].skinnedMeshRenderers)
      TapAt(bubble->transform().position());
  }
  // A whole flip: the side pressed, then the 1.5 s of the flip.
  void FlipOnce(PopItController& c) {
    PressSide(c);
    // Slightly more than the 1.5 s of the flip, so the new side is ready for presses on return.
    h.Advance(1.6);
  }

  // The placement of the interstitial on screen, closed and refilled; "" when none.
  std::string TakeShownInterstitial() {
    if (!h.ads().ShownAdUnit()) return "";
    // The placement is read before the ad is closed, while it still belongs to the ad on screen.
    std::string placement = shell::AdManager::Instance()->adLocation;
    h.ads().CloseAd();
    h.Frame();
    h.FinishAllLoads();
    return placement;
  }

  // Made before SetUp and before the test body, which is harmless to Values(): the options hold
  // the recipe itself, and the values are read only when it runs.
  shell::testing::ShellHarness h{PopItOptions()};
  GameManagerPopIt* manager = nullptr;
};

}  // namespace toys::popittest

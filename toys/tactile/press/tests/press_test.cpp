// The hydraulic press: the fruit line and its recycling at the sensor, the
// crush under the head (pieces, juice, particles, sound, replacement and
// hiding), the press button's stroke, the belts and the scene's countdown.
#include "toys/tactile/press/hydrolic_press.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/ad_manager.h"
#include "shell/hub/tests/hub_test_util.h"

namespace toys::press {
namespace {

using engine::GameObject;
using engine::Vector3;

// The samples are constant, and there are kAudioRate / 10 of them, which is a tenth of a second of
// mono sound. The tests count plays and never look at the samples.
engine::AudioClipPtr Clip(const char* name) {
  return engine::AudioClip::Create(name, 1, engine::kAudioRate,
                                   std::vector<float>(engine::kAudioRate / 10, 0.1f));
}

// Play on awake is switched off so that a play count moves only when something plays the source.
// The five-children test expects exactly 1 on the unit's own source without subtracting an earlier
// count.
engine::AudioSource& Source(GameObject& go, const char* clip) {
  auto& s = go.AddComponent<engine::AudioSource>();
  s.SetPlayOnAwake(false);
  s.SetClip(Clip(clip));
  return s;
}

// A fruit unit: body, particles, juice, three pieces and, with `own_sound`, a
// fifth child with its crushing sound.
engine::Prefab FruitUnit(std::string tag, bool own_sound) {
  // The lambda captures by value because the prefab outlives this call and builds units later, for
  // example as replacements in the line. The order of creation below is the contract: body 0,
  // particles 1, juice 2, pieces 3, sound 4, and the tests reach the children by those indices.
  return {tag, [tag, own_sound](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            GameObject& unit = scene.Create(tag, parent);
            GameObject& body =
                engine::Primitives::Create(scene, engine::PrimitiveType::Cube, &unit.transform());
            body.SetName("Body");
            // The tag sits on the body, not only in the unit's name, since the body's collider is
            // what gets passed to OnTriggerEnter.
            body.SetTag(tag);
            body.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
            body.AddComponent<engine::BoxCollider>();
            // A body of its own, held still, so the triggers it rides into report it.
            auto& rb = body.AddComponent<engine::Rigidbody>();
            rb.SetUseGravity(false);
            rb.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
            GameObject& particles = scene.Create("Particles", &unit.transform());
            // Not playing at the start, so isPlaying after a crush shows that the crush started
            // it.
            particles.AddComponent<engine::ParticleSystem>().main.playOnAwake = false;
            GameObject& juice =
                engine::Primitives::Create(scene, engine::PrimitiveType::Quad, &unit.transform());
            juice.SetName("Juice");
            // The juice starts at zero scale. The crush test measures its growth from here, and
            // the sensor test expects a new unit to have it at zero.
            juice.transform().SetLocalScale({0, 0, 0});
            GameObject& pieces = scene.Create("Pieces", &unit.transform());
            for (int i = 0; i < 3; ++i) {
              GameObject& piece = scene.Create("Piece", &pieces.transform());
              piece.transform().SetLocalPosition({-0.3f + 0.3f * i, 0, 0});
              piece.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 0.2f});
              piece.AddComponent<engine::Rigidbody2D>();
            }
            // Inactive until a crush, and switched off only after the three pieces exist under it.
            pieces.SetActive(false);
            if (own_sound) Source(scene.Create("Sound", &unit.transform()), "own");
            return unit;
          }};
}

// The box is centred on `at` and thin in x, so the sensor at x 3 spans 2.8 to 3.2. A body 0.8 wide
// reaches it with its centre near 2.4, well before the x 3 limit that the long physics test
// checks.
GameObject& Trigger(engine::Scene& scene, const char* name, const char* tag, Vector3 at) {
  GameObject& go = scene.Create(name);
  go.SetTag(tag);
  go.transform().SetPosition(at);
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({0.4f, 3, 3});
  go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  go.AddComponent<colliderScript>();
  return go;
}

// Plain pointers into the scene that BuildPress filled. They own nothing and are good only while
// that scene and the objects last, so units that may be destroyed are held through engine::Ref in
// the tests instead.
struct PressScene {
  hydrolicPress* press = nullptr;
  ParallexingScript* line = nullptr;
  GameObject* sensor = nullptr;
  GameObject* head = nullptr;
  GameObject* button = nullptr;
  GameObject* topBelt = nullptr;
};

// The line starts with four units at x 0, -1.5, -3, -4.5 (world), moving at
// `speed`; the sensor is at x 3 and the head at x 1.5, above the line.
PressScene BuildPress(engine::Scene& scene, float speed = 1, bool own_sounds = false) {
  PressScene out;
  GameObject& cam = scene.Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({0, 0, -10});

  GameObject& grid = scene.Create("FruitsGrid");
  GameObject& clones = scene.Create("Clones", &grid.transform());
  auto& line = scene.Create("Line").AddComponent<ParallexingScript>();
  line.fruitsGrid = &grid;
  line.fruitsCloneObject = &clones;
  line.speed = speed;
  // The starting units are all bananas and none of these prefabs is, so a body tagged apple, kiwi
  // or waterMelon must belong to a replacement.
  line.fruitPrefabs = {FruitUnit("apple", own_sounds), FruitUnit("kiwi", own_sounds),
                       FruitUnit("waterMelon", own_sounds)};
  for (int i = 0; i < 4; ++i) {
    GameObject& unit = FruitUnit("banana", own_sounds).build(scene, &clones.transform());
    unit.transform().SetLocalPosition({-1.5f * i, 0, 0});
    // Units are appended front to rear. The tests rely on this order, taking fruits[0] as the
    // front and fruits.back() as the rearmost.
    line.fruits.emplace_back(&unit);
  }
  out.line = &line;
  out.sensor = &Trigger(scene, "Sensor", "fruitDetection", {3, 0, 0});
  // The head's box is 3 high around y 3, so its lower edge is at 1.5, while a fruit body at y 0
  // reaches only 0.4. They do not touch by themselves, and the tests deliver a hit by calling
  // OnTriggerEnter on the head.
  out.head = &Trigger(scene, "Head", "machine", {1.5f, 3, 0});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddLayer("Base").AddState("Stroke");
  auto& animator = out.head->AddComponent<engine::Animator>(controller);
  // Disabled at the start, so the button test can see that a press enables it.
  animator.SetEnabled(false);

  auto& press = scene.Create("Press").AddComponent<hydrolicPress>();
  press.presser = out.head;
  // This is also the upper limit the crush test puts on the pieces' upward velocity.
  press.explosionForce = 4;
  press.fruitCrushingSounds = {&Source(scene.Create("Crush0"), "crush0"),
                               &Source(scene.Create("Crush1"), "crush1")};
  GameObject& canvas = scene.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  out.topBelt = &scene.CreateUI("TopBelt", &canvas.transform());
  out.topBelt->rectTransform()->SetAnchoredPosition({233, 500});
  press.topBelt = out.topBelt;
  press.bottomBelt = &scene.CreateUI("BottomBelt", &canvas.transform());
  press.bottomBelt->rectTransform()->SetAnchoredPosition({1767, -500});
  // The belts run in opposite directions over the same distance: the top one from 233 to 1767, the
  // bottom one from 1767 to 233. That is 1534 units, or 3.835 s at a speed of 400.
  press.topBeltEndX = 1767;
  press.bottomBeltEndX = 233;
  press.beltSpeed = 400;
  // Far longer than any fixture test runs, which keeps the countdown out of them. The app test
  // overwrites both values with short ones.
  press.adCountdown.delayPopUpDisplay = 1000;
  press.adCountdown.resetTime = 1000;
  GameObject& button = scene.CreateUI("PressButton", &canvas.transform());
  button.rectTransform()->SetSizeDelta({300, 300});
  button.AddComponent<engine::Image>();
  // Both names are references to scene objects, so the captures refer to those objects and not to
  // this function's locals, and they stay good after it returns.
  button.AddComponent<engine::Button>().onClick.AddPersistentListener(
      [&press, &button] { press.pressingFun(&button); }, "pressingFun");
  out.press = &press;
  out.button = &button;
  return out;
}

GameObject& Body(GameObject& unit) { return unit.transform().GetChild(0)->gameObject(); }

// Each test gets a fresh fixture and so its own harness and engine. A test calls Build first, then
// runs a frame before it measures or triggers anything.
class PressTest : public ::testing::Test {
 protected:
  // The build scope covers only the construction: it closes when this returns, before the test's
  // first frame.
  PressScene Build(float speed = 1, bool own_sounds = false) {
    engine::Scene& scene = h.engine().CreateScene("HydrolicPress");
    engine::Engine::BuildScope build(h.engine());
    return BuildPress(scene, speed, own_sounds);
  }
  // Copies the line in its own order, front first, as raw pointers for reading right away. They do
  // not follow later changes to the line.
  std::vector<GameObject*> Line(const PressScene& s) {
    std::vector<GameObject*> out;
    for (const auto& f : s.line->fruits) out.push_back(f.get());
    return out;
  }
  engine::testing::Harness h;
};

// The movement is read from the grid, the common ancestor of the units, and not from a single
// fruit. At speed 2 one second gives 2 units, and the tolerance of 0.04 is 0.02 s of travel.
TEST_F(PressTest, TheLineMovesAlongTheBeltAtItsSpeed) {
  PressScene s = Build(2);
  h.Frame();
  Vector3 at = s.line->fruitsGrid->transform().position();
  h.Advance(1);
  EXPECT_NEAR(s.line->fruitsGrid->transform().position().x - at.x, 2, 0.04f);
}

// Speed 0 holds the line still, so positions can be compared exactly. The rearmost unit is at
// -4.5, hence the new one must appear at -6.
TEST_F(PressTest, AFruitReachingTheSensorIsHiddenAndReplacedAtOnceBehindTheRearmost) {
  PressScene s = Build(0);
  h.Frame();
  // A Ref turns false once its object is destroyed, which the last check depends on.
  engine::Ref<GameObject> front = s.line->fruits[0];
  // Copied before the trigger, because afterwards fruits.back() is the new unit.
  Vector3 rearmost = s.line->fruits.back()->transform().localPosition();
  engine::LogCapture log;
  s.sensor->GetComponent<colliderScript>()->OnTriggerEnter(
      *Body(*front).GetComponent<engine::BoxCollider>());
  EXPECT_FALSE(front->activeSelf());
  EXPECT_FALSE(Body(*front).GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(log.Contains("On Collision Enter"));
  ASSERT_EQ(s.line->fruits.size(), 4u) << "the hidden unit left the line, a new one joined";
  GameObject* added = s.line->fruits.back().get();
  EXPECT_NE(added, front.get());
  EXPECT_EQ(added->transform().localPosition(), (rearmost - Vector3{1.5f, 0, 0}));
  EXPECT_EQ(added->transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(added->activeSelf());
  EXPECT_TRUE(Body(*added).GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(Body(*added).GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_EQ(added->transform().GetChild(2)->localScale(), (Vector3{0, 0, 0}));
  std::set<std::string> tags = {"apple", "kiwi", "waterMelon"};
  EXPECT_TRUE(tags.count(Body(*added).tag())) << Body(*added).tag();
  // Destruction takes effect with the frame, so until here the hidden unit could still be
  // inspected.
  h.Frame();
  EXPECT_FALSE(front) << "the hidden unit is destroyed";
}

// One crush followed along its timeline. After two frames the waits add up to 0.45, 0.55, 3.4 and
// 3.55 s, which brackets the replacement at 0.5 s and the hiding at 3.5 s from both sides.
TEST_F(PressTest, ACrushBurstsTheFruitReplacesItAfterHalfASecondAndHidesIt) {
  PressScene s = Build(0);
  h.Frame();
  engine::Ref<GameObject> unit = s.line->fruits[1];
  engine::Transform& t = unit->transform();
  s.head->GetComponent<colliderScript>()->OnTriggerEnter(
      *Body(*unit).GetComponent<engine::BoxCollider>());
  EXPECT_FALSE(Body(*unit).GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(Body(*unit).GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(t.GetChild(1)->GetComponent<engine::ParticleSystem>()->isPlaying());
  GameObject& pieces = t.GetChild(3)->gameObject();
  EXPECT_TRUE(pieces.activeSelf());
  // The pieces have just been activated and need physics steps before their velocities mean
  // anything. Gravity acts in those steps too, so the lower limit is slightly below zero.
  h.Frames(2);
  for (auto* body : pieces.GetComponentsInChildren<engine::Rigidbody2D>()) {
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_GE(body->velocity().y, -0.5f) << "an upward impulse, at most 4";
    EXPECT_LE(body->velocity().y, 4.f);
  }
  EXPECT_EQ(s.line->fruits.size(), 4u);
  h.Advance(0.45);
  EXPECT_EQ(s.line->fruits.size(), 4u) << "not replaced yet";
  h.Advance(0.1);
  EXPECT_EQ(s.line->fruits.size(), 5u) << "replaced after 0.5 s";
  Vector3 juice = t.GetChild(2)->localScale();
  EXPECT_NEAR(juice.x, 0.0015f, 1e-6f);
  EXPECT_NEAR(juice.y, 0.0015f, 1e-6f);
  h.Advance(2.85);
  EXPECT_TRUE(unit && unit->activeSelf()) << "still shown at 3.4 s";
  h.Advance(0.15);
  EXPECT_FALSE(unit) << "hidden and gone 3.5 s after the hit";
  // Four units, plus the replacement, minus the crushed one.
  EXPECT_EQ(s.line->fruits.size(), 4u);
}

TEST_F(PressTest, AUnitWithFiveChildrenUsesItsOwnSoundOtherwiseASharedOne) {
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "five children" : "four children");
    // Each pass has its own harness, so the second one starts with a new scene and new play
    // counts.
    engine::testing::Harness hh;
    engine::Scene& scene = hh.engine().CreateScene("HydrolicPress");
    PressScene s;
    {
      engine::Engine::BuildScope build(hh.engine());
      s = BuildPress(scene, 0, own);
    }
    hh.Frame();
    int shared_before = 0;
    for (const auto& src : s.press->fruitCrushingSounds) shared_before += src->playCount();
    GameObject& unit = *s.line->fruits[0];
    ASSERT_EQ(unit.transform().childCount(), own ? 5 : 4);
    s.head->GetComponent<colliderScript>()->OnTriggerEnter(
        *Body(unit).GetComponent<engine::BoxCollider>());
    // Starting from minus the earlier total makes the sum the number of new plays: with 0 before
    // and one play now, it is 1. Both shared sources are added up because either may be the one
    // chosen.
    int shared = -shared_before;
    for (const auto& src : s.press->fruitCrushingSounds) shared += src->playCount();
    if (own) {
      EXPECT_EQ(unit.transform().GetChild(4)->GetComponent<engine::AudioSource>()->playCount(), 1);
      EXPECT_EQ(shared, 0);
    } else {
      EXPECT_EQ(shared, 1);
    }
  }
}

// The same collider is reported three times, twice by the head and once by the sensor. The wait of
// 0.6 s passes the replacement delay but not the 3.5 s hiding, so a single replacement gives 4 + 1
// = 5; a second would give 6.
TEST_F(PressTest, AUnitIsProcessedOnceAndOtherTagsAreIgnored) {
  PressScene s = Build(0);
  h.Frame();
  GameObject& unit = *s.line->fruits[0];
  auto& box = *Body(unit).GetComponent<engine::BoxCollider>();
  auto* head = s.head->GetComponent<colliderScript>();
  auto* sensor = s.sensor->GetComponent<colliderScript>();
  head->OnTriggerEnter(box);
  head->OnTriggerEnter(box);
  sensor->OnTriggerEnter(box);
  h.Advance(0.6);
  EXPECT_EQ(s.line->fruits.size(), 5u) << "one replacement only";
  // A fruit tag outside the nine, and a collider on neither tagged object.
  GameObject& stray = *s.line->fruits[2];
  // The unit is otherwise intact, so only the tag can be the reason it is ignored.
  Body(stray).SetTag("grape");
  sensor->OnTriggerEnter(*Body(stray).GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(stray.activeSelf());
  GameObject& other = *s.line->fruits[3];
  // Here the fruit keeps a valid tag and the sensor loses its own, which shows that the reaction
  // depends on both sides.
  s.sensor->SetTag("Untagged");
  sensor->OnTriggerEnter(*Body(other).GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(other.activeSelf());
  EXPECT_EQ(s.line->fruits.size(), 5u);
}

TEST_F(PressTest, FruitRidingIntoTheSensorMeetsItThroughThePhysicsAndTheLineStaysBounded) {
  PressScene s = Build(3);
  engine::LogCapture log;
  int crushes = 0;
  // At 60 frames a second this is a minute of play. The head strikes at most once per 90 frames,
  // or 1.5 s, so crushes at 0, 1.5 and 3 s can all still linger before 3.5 s. That is where the
  // three extra units in the limit of 7 come from.
  for (int i = 0; i < 60 * 60; ++i) {
    h.Frame();
    // The head comes down on whatever is under it now and then.
    if (i % 90 == 0) {
      for (const auto& f : s.line->fruits) {
        if (!f) continue;
        float x = Body(*f).transform().position().x;
        auto* box = Body(*f).GetComponent<engine::BoxCollider>();
        // The window is 0.3 to either side of the head's x of 1.5. The enabled check skips fruit
        // that has already been crushed or met by the sensor.
        if (x > 1.2f && x < 1.8f && box->enabled()) {
          s.head->GetComponent<colliderScript>()->OnTriggerEnter(*box);
          ++crushes;
          // One crush per strike; the limit of seven units below counts on it.
          break;
        }
      }
    }
    // Four in line, and a crushed unit lingers 3.5 s: at most three of those.
    ASSERT_LE(s.line->fruits.size(), 7u) << i;
    for (const auto& f : s.line->fruits) {
      // A unit loses its collider when it is crushed or sensed, so an enabled one marks fruit that
      // nothing has handled yet.
      if (Body(*f).GetComponent<engine::BoxCollider>()->enabled()) {
        ASSERT_LT(Body(*f).transform().position().x, 3) << "past the sensor unmet";
      }
    }
  }
  // There are 3600 / 90 = 40 strikes, but many may find no fruit in the window, so the test asks
  // only for more than five hits.
  EXPECT_GT(crushes, 5);
  // A cap on live objects: units that were hidden but never destroyed would pile up over the
  // minute and exceed it.
  EXPECT_LE(h.engine().objectCount(), 200u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The line keeps its spacing.
  std::vector<GameObject*> line = Line(s);
  for (size_t i = 1; i < line.size(); ++i)
    EXPECT_LE(line[i]->transform().position().x, line[i - 1]->transform().position().x);
}

TEST_F(PressTest, ThePressButtonRestsForThreeTenthsWhileTheStrokePlaysFromItsStart) {
  PressScene s = Build(0);
  h.Frame();
  auto* animator = s.head->GetComponent<engine::Animator>();
  engine::LogCapture log;
  ASSERT_TRUE(h.Press("PressButton"));
  EXPECT_TRUE(log.Contains("Pressing Fun"));
  EXPECT_TRUE(animator->enabled());
  EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
  EXPECT_FALSE(s.button->GetComponent<engine::Button>()->interactable());
  h.Advance(0.25);
  EXPECT_FALSE(h.Press("PressButton"));
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
  h.Advance(0.07);
  EXPECT_TRUE(h.Press("PressButton"));
  // Before this press the stroke was beyond 0.2, so a value near zero means it was rewound and not
  // just left running.
  EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f) << "from the start";
}

// Positions are compared with the measured start, so the parent's layout does not matter.
TEST_F(PressTest, TheBeltsSlideToTheirEndsAtFourHundredAndStartOver) {
  PressScene s = Build(0);
  h.Frame();
  auto x = [&] { return s.topBelt->transform().localPosition().x; };
  float start = x();
  h.Advance(1);
  EXPECT_NEAR(x() - start, 400, 8);
  h.Advance(3);  // 1534 units take 3.835 s: it has started over
  // Four seconds cover 1600 units, 1534 of which are one full run, so the belt should be 66 past
  // its start.
  EXPECT_NEAR(x() - start, 400 * 4 - 1534, 10);
  EXPECT_LT(s.press->bottomBelt->transform().localPosition().x, 1767);
}

// The same scene, opened through the hub as an entry, so that ads and scene changes go through the
// real shell.
TEST(PressInTheApp, TheTimedCountdownAndTheBackKey) {
  shell::hubtest::HubOptions o;
  shell::EntryScene e;
  e.name = "HydrolicPress";
  e.tab = shell::Tab::Toys;
  e.recipe = [](engine::Scene& scene) {
    PressScene s = BuildPress(scene, 0.5f);
    // Replaces the long delay from BuildPress. The wait below allows 9 s, which leaves 2 s of
    // slack after the countdown's 7.
    s.press->adCountdown.delayPopUpDisplay = 7;
    s.press->adCountdown.resetTime = 60;
  };
  o.entries = {e};
  shell::hubtest::HubHarness hub(o);
  hub.BootToHub();
  hub.OpenEntry("HydrolicPress");
  hub.shell().harness().RunUntil([&] { return hub.shell().ads().ShownAdUnit().has_value(); }, 9);
  EXPECT_EQ(hub.TakeShownInterstitial(), "HydrolicPress_GamePlay");
  // Capture starts only now, so the error looked for below comes from the back key and not from
  // loading.
  engine::LogCapture log;
  hub.shell().harness().Back();
  hub.Frames(2);
  // The back key asks for a scene named Menu that the build lacks. The error is expected here, and
  // the app must still end up in the hub's home transition.
  EXPECT_TRUE(log.Contains("'Menu' is not in the build", engine::LogLevel::Error));
  EXPECT_EQ(hub.Active(), shell::kHomeTransitionName);
}

}  // namespace
}  // namespace toys::press

// The fish pond: spawning up to the cap, the scare under the finger and its
// timer, scared and calm fish, and the screen ripple's slots, parameters,
// mask and post-process.
#include "toys/physics/fishpond/fish_pond.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/layers.h"
#include "engine/render/light.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::fishpond {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using physics::testing::ScreenOf;

// The prefab is a name plus a builder that runs again for each spawn, so no two fish share state.
// The "Fish" tag is part of the contract: Pond::Fish and OneFish find fish by it.
engine::Prefab FishTemplate() {
  return {"Fish", [](Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& fish = s.Create("Fish", parent);
            fish.SetTag("Fish");
            // Without gravity the only pull on the fish is the velocity its controller gives it,
            // which the tests compare with the up direction.
            fish.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
            fish.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
            fish.AddComponent<FishController>();
            return fish;
          }};
}

// A small pond with one spawn point, two targets, the scare and the manager. The raw pointers own
// nothing: the objects live in the scene, which lives in the harness, so they are good only while
// the Pond is.
struct Pond {
  Pond() {
    scene = &h.engine().CreateScene("WaterRipple");
    // The scope lasts until the constructor returns, so it also covers the manager's fields, which
    // are filled in after AddComponent.
    engine::Engine::BuildScope build(h.engine());
    physics::testing::MakeCamera(*scene);
    // The targets carry the tag "FishTarget" and stand at x -3 and 3, before any fish exists. A
    // fish that starts later is expected to hold both in Targets.
    for (int i = 0; i < 2; ++i) {
      GameObject& t = scene->Create("FishTarget" + std::to_string(i));
      t.SetTag("FishTarget");
      t.transform().SetPosition({i == 0 ? -3.f : 3.f, 2, 0});
    }
    GameObject& spawn = scene->Create("Spawn");
    spawn.transform().SetPosition({0, -4, 0});
    scare = &scene->Create("ScaryObject");
    // A kinematic body goes where code puts it, and a trigger reports overlaps without pushing, so
    // the scare can drop onto a fish without shoving it.
    scare->AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    scare->AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
    scare->AddComponent<ScaryObjectManager>();
    // Starting inactive makes the later activeSelf checks prove that the press switched it on.
    scare->SetActive(false);
    GameObject& m = scene->Create("FishManager");
    manager = &m.AddComponent<FishManager>();
    // At the harness's 60 frames a second this means one fish per 60 frames, so the cap of 3 is
    // reached after about 180.
    manager->FishGenTime = 1;
    manager->maxFish = 3;
    manager->FishPos.push_back(&spawn.transform());
    manager->FishPrefab.push_back(FishTemplate());
    manager->ScaryObjectPrefab = scare;
  }
  // Counts what is really in the scene by tag instead of asking the manager, so the manager's own
  // list is not trusted for the check.
  int Fish() const { return static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Fish").size()); }
  engine::testing::Harness h;
  Scene* scene = nullptr;
  GameObject* scare = nullptr;
  FishManager* manager = nullptr;
};

// Runs just past the first gen time: 63 frames are 1.05 s, so one fish is out, has had a moment to
// start, and the second is nearly a second away. The check is an EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
FishController& OneFish(Pond& p) {
  p.h.Frames(63);
  auto fish = engine::GameObject::FindGameObjectsWithTag("Fish");
  EXPECT_EQ(fish.size(), 1u);
  return *fish.at(0)->GetComponent<FishController>();
}

// ---- spawning and the scare ----------------------------------------------------------

TEST(FishPond, AFishComesEveryGenTimeUpToTheCap) {
  Pond p;
  // 55 frames are 0.92 s, short of the gen time of 1 s; the 7 after them make 1.03 s. The margins
  // on both sides keep the test from hanging on the exact frame.
  p.h.Frames(55);
  EXPECT_EQ(p.Fish(), 0);
  p.h.Frames(7);
  EXPECT_EQ(p.Fish(), 1);
  p.h.Frames(60);
  EXPECT_EQ(p.Fish(), 2);
  // Five more gen times would bring the count from 2 to 7 without the cap.
  p.h.Frames(60 * 5);
  EXPECT_EQ(p.Fish(), 3) << "at the cap the timer restarts without a fish";
  EXPECT_GT(p.manager->_tempFishGenTime, 0);
  // A fish that goes makes room for the next one.
  engine::Object::Destroy(engine::GameObject::FindGameObjectsWithTag("Fish").at(0));
  // 61 frames are one frame more than a gen time, so the timer runs out at least once whatever it
  // stood at when the fish went.
  p.h.Frames(61);
  EXPECT_EQ(p.Fish(), 3);
}

TEST(FishPond, APressPutsTheScareUnderThePointerAndRestartsItsTimer) {
  Pond p;
  // The world point is turned into a screen point here and back into a world point by the manager,
  // hence the tolerance of 0.02.
  const Vector2 at = ScreenOf({1.5f, -2, 0});
  p.h.PointerDown(at);
  p.h.Frame();
  ASSERT_TRUE(p.scare->activeSelf());
  const Vector3 pos = p.scare->transform().position();
  EXPECT_NEAR(pos.x, 1.5f, 0.02f);
  EXPECT_NEAR(pos.y, -2, 0.02f);
  p.h.PointerUp(at);
  p.h.Frames(60);  // one second of its 1.25
  EXPECT_TRUE(p.scare->activeSelf());
  p.h.PointerDown(ScreenOf({-1, 1, 0}));
  p.h.Frame();
  auto* s = p.scare->GetComponent<ScaryObjectManager>();
  // 62 frames have passed since the first press, so without a restart the timer would be down to
  // about 0.22 s instead of 1.23 s.
  EXPECT_NEAR(s->_activeTimer, 1.25f - 1 / 60.f, 0.02f) << "a new press restarts the 1.25 s";
  EXPECT_NEAR(p.scare->transform().position().x, -1, 0.02f);
  // The pointer stays down from here on. 71 frames after the press are 1.18 s, still active; 81
  // are 1.35 s, over. Holding therefore does not extend the scare, only a new press does.
  p.h.Frames(70);
  EXPECT_TRUE(p.scare->activeSelf()) << "held: still within 1.25 s of the last press";
  p.h.Frames(10);
  EXPECT_FALSE(p.scare->activeSelf());
}

TEST(FishPond, ATouchedFishDartsToANewTargetAndSwimsAlongItsUp) {
  Pond p;
  FishController& fish = OneFish(p);
  ASSERT_TRUE(fish._myTarget);
  EXPECT_EQ(fish.Targets.size(), 2u);
  p.scare->SetActive(true);
  // The handler is called directly, so the result does not depend on where the fish has swum or on
  // the physics step finding the overlap.
  p.scare->GetComponent<ScaryObjectManager>()->OnTriggerEnter2D(
      *fish.gameObject().GetComponent<engine::CircleCollider2D>());
  EXPECT_EQ(fish._moveSpeed, 5);
  EXPECT_EQ(fish._turnSpeed, 300);
  ASSERT_TRUE(fish._myTarget);
  EXPECT_TRUE(fish._myTarget->gameObject().CompareTag("FishTarget"));
  // The velocity follows in the next frame. It is compared with the up direction of that moment
  // times 5: an up of (0.6, 0.8) would give (3, 4).
  p.h.Frame();
  const Vector2 v = fish.rb->velocity();
  const Vector3 up = fish.transform().up();
  EXPECT_NEAR(v.x, up.x * 5, 0.05f);
  EXPECT_NEAR(v.y, up.y * 5, 0.05f);
  // Something that is no fish is not scared.
  fish.CalmDown();
  // The rock has the same controller as a fish but not the "Fish" tag, so having a FishController
  // is not enough to be scared.
  GameObject& rock = p.scene->Create("Rock");
  rock.AddComponent<FishController>();
  p.scare->GetComponent<ScaryObjectManager>()->OnTriggerEnter2D(
      rock.AddComponent<engine::CircleCollider2D>());
  EXPECT_EQ(rock.GetComponent<FishController>()->_moveSpeed, 1);
}

// The delay of 2 s is 120 frames. Each case looks at frame 118, still scared, and at 122, calm.
// The second scare at frame 60 would move the calm to 180 if it restarted the delay, so the check
// at 122 shows that it does not.
TEST(FishPond, CalmingDownComesTwoSecondsAfterTheFirstScare) {
  struct Case {
    const char* what;
    int second_scare_frame;  // frames after the first; -1: none
    int calm_by_frame;       // calm by this frame after the first scare, scared two frames before
  } cases[] = {
      {"one scare", -1, 120},
      {"a second scare within 2 s", 60, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new pond for each case keeps resets pending from the previous one out of this one.
    Pond p;
    FishController& fish = OneFish(p);
    fish.Scare();
    for (int f = 1; f <= c.calm_by_frame + 2; ++f) {
      if (f == c.second_scare_frame) fish.Scare();
      p.h.Frame();
      if (f == c.calm_by_frame - 2) {
        EXPECT_EQ(fish._moveSpeed, 5) << f;
      }
    }
    EXPECT_EQ(fish._moveSpeed, 1);
    EXPECT_EQ(fish._turnSpeed, 100);
  }
  // A re-scare just after calming down is calmed at the next pending reset.
  Pond p;
  FishController& fish = OneFish(p);
  fish.Scare();
  p.h.Frames(122);
  ASSERT_EQ(fish._moveSpeed, 1);
  // A single reset per scare would have been used up at frame 120, and this scare's own would be
  // due 120 frames from now. Being calm within 2 frames takes resets that arrive close behind one
  // another.
  fish.Scare();
  p.h.Frames(2);
  EXPECT_EQ(fish._moveSpeed, 1) << "the earlier scare's piled resets still arrive";
}

TEST(FishPond, LeavingTheBorderCalmsAFish) {
  Pond p;
  FishController& fish = OneFish(p);
  // The border and the reed are built alike and differ in name alone, so the test pins the name
  // "border" as what calms the fish.
  GameObject& border = p.scene->Create("border");
  auto& edge = border.AddComponent<engine::BoxCollider2D>();
  GameObject& other = p.scene->Create("reed");
  auto& reed = other.AddComponent<engine::BoxCollider2D>();
  fish.Scare();
  fish.OnTriggerExit2D(reed);
  EXPECT_EQ(fish._moveSpeed, 5);
  fish.OnTriggerExit2D(edge);
  EXPECT_EQ(fish._moveSpeed, 1);
  EXPECT_EQ(fish._turnSpeed, 100);
}

// ---- the ripple --------------------------------------------------------------------

struct RipplePond {
  RipplePond() {
    scene = &h.engine().CreateScene("WaterRipple");
    engine::Engine::BuildScope build(h.engine());
    camera = &physics::testing::MakeCamera(*scene);
    hand = &scene->Create("Hand");
    // Hidden at first, so that the opening test can see the ripple show it.
    hand->SetActive(false);
    GameObject& go = scene->Create("Ripple");
    ripple = &go.AddComponent<ScreenClickRipple>();
    ripple->Hand = hand;
    // Each slot gets its own material, since the values written differ between them. A plain
    // shader will do: the tests read values back by name and look at no pixels.
    for (auto& m : ripple->m_Mat) m = engine::Material::Make("Unlit/Color");
    ripple->m_SdrRippleMask = "Custom/Mask";
  }
  Vector2 Screen() const {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  }
  // A full click takes two frames, one for the press and one for the release, so ripples already
  // running advance by 0.02 during it, while the new one has advanced by just 0.01 at the end.
  void Release(Vector2 at) {
    h.PointerDown(at);
    h.Frame();
    h.PointerUp(at);
    h.Frame();
  }
  engine::testing::Harness h;
  Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* hand = nullptr;
  ScreenClickRipple* ripple = nullptr;
};

TEST(FishPondRipple, OpeningShowsTheHandSetsTimeScaleOneAndMakesTheMask) {
  RipplePond r;
  // Stopped before the first frame, so the value of 1 read afterwards must come from the ripple's
  // start.
  engine::Time::SetTimeScale(0);
  r.h.Frame();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(r.hand->activeSelf());
  ASSERT_TRUE(r.ripple->m_RTCam);
  EXPECT_EQ(r.ripple->m_RTCam->gameObject().name(), "Ripple Mask Camera");
  // As a child of the main camera the mask camera moves with it, which keeps the mask lined up
  // with the picture.
  EXPECT_EQ(r.ripple->m_RTCam->transform().parent(), &r.camera->transform());
  EXPECT_FALSE(r.ripple->m_RTCam->enabled());
  ASSERT_TRUE(r.ripple->m_RTRippleMask);
  EXPECT_EQ(r.ripple->m_RTRippleMask->width(), engine::Screen::width());
  EXPECT_EQ(r.ripple->m_RTRippleMask->height(), engine::Screen::height());
  EXPECT_EQ(r.ripple->m_RTRippleMask->depth(), 24);
  EXPECT_EQ(r.ripple->m_RTRippleMask->name(), "Ripple Mask");
  EXPECT_EQ(r.ripple->m_Camera.get(), r.camera);
}

TEST(FishPondRipple, SlotsGoRoundRobinAndOnlyAReleaseRipples) {
  RipplePond r;
  r.h.Frame();
  const Vector2 s = r.Screen();
  // A held press does not ripple.
  r.h.PointerDown({s.x * 0.25f, s.y * 0.75f});
  r.h.Frames(10);
  EXPECT_TRUE(r.hand->activeSelf());
  EXPECT_EQ(r.ripple->m_CurrentRippleClick, 0);
  r.h.PointerUp({s.x * 0.25f, s.y * 0.75f});
  r.h.Frame();
  EXPECT_FALSE(r.hand->activeSelf());
  EXPECT_EQ(r.ripple->m_CurrentRippleClick, 1);
  // A reference to the live array: later checks through it see the new values, which is why p1 and
  // p2 below are copied first.
  const auto& slots = r.ripple->m_RippleClick;
  EXPECT_NEAR(slots[0].MouseX, 0.25f, 0.01f);
  EXPECT_NEAR(slots[0].MouseY, 0.75f, 0.01f) << "not flipped without anti-aliasing";
  EXPECT_NEAR(slots[0].Progress, 0.01f, 1e-4f);
  r.Release({s.x * 0.5f, s.y * 0.5f});
  r.Release({s.x * 0.6f, s.y * 0.4f});
  EXPECT_EQ(r.ripple->m_CurrentRippleClick, 0);
  // Slot 1 stands at 0.03 here, its first 0.01 plus the two frames of the third click, and slot 2
  // at 0.01. The fourth click takes them to 0.05 and 0.03.
  const float p1 = slots[1].Progress, p2 = slots[2].Progress;
  r.Release({s.x * 0.9f, s.y * 0.1f});
  EXPECT_NEAR(slots[0].MouseX, 0.9f, 0.01f) << "the fourth release reuses slot 0";
  EXPECT_NEAR(slots[0].Progress, 0.01f, 1e-4f);
  EXPECT_NEAR(slots[1].Progress, p1 + 0.02f, 1e-4f) << "the others keep growing";
  EXPECT_NEAR(slots[2].Progress, p2 + 0.02f, 1e-4f);
  // With anti-aliasing the height is flipped, and 8 samples are asked for.
  r.ripple->m_AntiAliasing = true;
  // The fourth release left slot 1 as the next one, so that is where this click lands; its height
  // of 0.2 becomes 1 - 0.2 = 0.8.
  r.Release({s.x * 0.5f, s.y * 0.2f});
  EXPECT_NEAR(slots[1].MouseY, 0.8f, 0.01f);
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
  r.ripple->m_AntiAliasing = false;
  r.h.Frame();
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 0);
}

TEST(FishPondRipple, ParametersAndTheCurrentMaterialAreWrittenEveryFrame) {
  RipplePond r;
  r.h.Frame();
  const Vector2 s = r.Screen();
  r.Release({s.x * 0.3f, s.y * 0.6f});
  const auto& m = r.ripple->m_Mat;
  EXPECT_FLOAT_EQ(m[0]->GetFloat("_Amplitude"), 0.8f);
  EXPECT_FLOAT_EQ(m[0]->GetFloat("_Gap"), 0.1f);
  EXPECT_FLOAT_EQ(m[1]->GetFloat("_Frequence"), 24);
  EXPECT_FLOAT_EQ(m[1]->GetFloat("_Velocity"), 16);
  EXPECT_FLOAT_EQ(m[2]->GetFloat("_Frequence"), 60);
  EXPECT_FLOAT_EQ(m[2]->GetFloat("_Speed"), 30);
  EXPECT_FLOAT_EQ(m[2]->GetFloat("_WaveWidth"), 0.3f);
  EXPECT_FLOAT_EQ(m[2]->GetFloat("_CurWaveDis"), r.ripple->m_RippleClick[0].Progress);
  // The shown ripple is centred under the release point.
  for (int i = 0; i < 3; ++i) {
    // The number in "_Ripple1" counts click slots from one, so it carries slot 0 in each material,
    // while i is the ripple type. In the vector x and y are the place, z the progress and w the
    // strength, which is filled for the second type alone.
    const Vector4 v = m[i]->GetVector("_Ripple1");
    EXPECT_NEAR(v.x, 0.3f, 0.01f);
    EXPECT_NEAR(v.y, 0.6f, 0.01f);
    EXPECT_NEAR(v.z, 0.01f, 1e-4f);
    EXPECT_EQ(v.w, i == 1 ? r.ripple->m_RippleClick[0].Strength : 0);
    EXPECT_EQ(m[i]->GetVector("_Ripple2").z, r.ripple->m_RippleClick[1].Progress);
  }
  // One entry after several frames shows that the list is not added to again on each frame.
  ASSERT_EQ(r.camera->postProcess.size(), 1u);
  EXPECT_EQ(r.camera->postProcess[0], m[static_cast<int>(r.ripple->m_RippleType)]);
  // Ripple2's strength starts at StrengthInit and decays per frame.
  r.ripple->m_RippleClick[1].Strength = 0.0003f;
  // With a decay of 0.0002 the first frame leaves 0.0001 and the second would go below zero, so an
  // exact 0 proves the strength is clamped.
  r.h.Frames(2);
  EXPECT_EQ(r.ripple->m_RippleClick[1].Strength, 0);
}

TEST(FishPondRipple, TheMaskCameraRunsExactlyWhileMaskObjectsAreOn) {
  RipplePond r;
  r.h.Frame();
  for (const auto& m : r.ripple->m_Mat) EXPECT_FALSE(m->IsKeywordEnabled("SR_MASK"));
  r.ripple->m_EnableMaskObjects = true;
  r.h.Frame();
  engine::Camera& rt = *r.ripple->m_RTCam;
  EXPECT_TRUE(rt.enabled());
  // A culling mask has one bit per layer, so the layer's number must be shifted; passing the
  // number itself would select other layers.
  EXPECT_EQ(rt.cullingMask, 1u << engine::LayerMask::NameToLayer("TransparentFX"));
  EXPECT_EQ(rt.clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(rt.backgroundColor.a, 1);
  EXPECT_EQ(rt.backgroundColor.r, 0);
  EXPECT_EQ(rt.targetTexture, r.ripple->m_RTRippleMask);
  EXPECT_EQ(rt.replacementShader(), "Custom/Mask");
  // Both cameras need the same orthographic size, or a masked object would cover a different area
  // in the mask than on screen.
  EXPECT_EQ(rt.orthographicSize, r.camera->orthographicSize);
  for (const auto& m : r.ripple->m_Mat) {
    EXPECT_TRUE(m->IsKeywordEnabled("SR_MASK"));
    EXPECT_EQ(m->GetTexture("_MaskTex"), r.ripple->m_RTRippleMask);
  }
  r.ripple->m_EnableMaskObjects = false;
  r.h.Frame();
  EXPECT_FALSE(rt.enabled());
  for (const auto& m : r.ripple->m_Mat) EXPECT_FALSE(m->IsKeywordEnabled("SR_MASK"));
}

TEST(FishPondRipple, TheInternalMapShowsTheMaskInTheBottomLeftBox) {
  RipplePond r;
  r.h.Frame();
  EXPECT_FALSE(r.ripple->m_InternalMap);
  r.ripple->m_ShowInternalMaps = true;
  r.h.Frame();
  ASSERT_TRUE(r.ripple->m_InternalMap);
  // The reference stays usable to the end because switching the map off hides the quad and does
  // not destroy it.
  GameObject& quad = *r.ripple->m_InternalMap;
  EXPECT_TRUE(quad.activeSelf());
  const Vector3 centre = r.camera->WorldToScreenPoint(quad.transform().position());
  // The box is 128 pixels wide with a margin of 10, so its centre lies at 10 + 64 = 74 and its
  // right edge at 10 + 128 = 138.
  EXPECT_NEAR(centre.x, 74, 0.5f);
  EXPECT_NEAR(centre.y, 74, 0.5f);
  const Vector3 corner = r.camera->WorldToScreenPoint(
      quad.transform().position() + Vector3{quad.transform().lossyScale().x / 2, 0, 0});
  EXPECT_NEAR(corner.x, 138, 0.5f);
  r.ripple->m_ShowInternalMaps = false;
  r.h.Frame();
  EXPECT_FALSE(quad.activeSelf());
}

}  // namespace
}  // namespace toys::fishpond

// The jelly's pull: the grab and what it loosens, the face, the pull's
// limits (length, cone, turn), the launch, the jump states and the picker.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/softbody2d/plane.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "toys/tactile/jelly/content/jelly_scene.h"
#include "toys/tactile/jelly/pull_and_release.h"
#include "toys/tactile/jelly/select_color.h"

namespace jelly::test {
namespace {

using engine::Vector2;
using engine::Vector3;
constexpr float kPi = 3.14159265f;

// The jelly's scene alone, one physics step a frame, the jelly settled on the floor.
struct Toy {
  Toy() : h(std::make_unique<engine::testing::Harness>(Options())) {
    engine::EventSystem::Of(h->engine());
    engine::Scene& scene = h->engine().CreateScene(content::kSceneName);
    {
      engine::Engine::BuildScope build(h->engine());
      content::BuildJellyPull(scene);
    }
    h->Frame();
    pull = engine::FindObjectOfType<PullAndRelease>();
    picker = engine::FindObjectOfType<SelectColor>();
    camera = engine::Camera::main();
    h->Advance(2.5);
  }
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    o.frame_dt = 0.02;
    return o;
  }
  engine::SoftBody& body() { return pull->body->body(); }
  Vector2 Screen(Vector2 world) {
    Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // A point `out` units beyond edge mass i's rest place.
  Vector2 BeyondEdge(int i, float out) {
    float a = 2 * kPi * i / content::kEdgeMasses;
    return body().LocalToWorld(Vector2{std::cos(a), std::sin(a)} * (content::kJellyRadius + out));
  }
  void Down(Vector2 world) {
    h->PointerDown(Screen(world));
    h->Frame();
  }
  void Move(Vector2 world) {
    h->PointerMove(Screen(world));
    h->Frame();
  }
  void Up() {
    h->PointerUp(Screen(pointer_));
    h->Frame();
  }
  void Pull(Vector2 from, Vector2 to) {
    Down(from);
    pointer_ = to;
    Move(to);
  }
  // Takes away the floor, walls and roof, and zooms out so a long pull
  // stays on the screen: the launch alone moves the body.
  void OpenSpace(bool gravity = true) {
    for (const char* name : {"Floor", "LeftWall", "RightWall", "Roof"})
      if (engine::GameObject* go = engine::GameObject::Find(name)) go->SetActive(false);
    camera->orthographicSize = 40;
    if (!gravity) engine::SoftBodyService::Current().world().settings.gravity = {0, 0};
    h->Frame();
  }
  Vector2 Base() { return body().LocalToWorld(body().baseShape().vertex(pull->pmIndex)); }

  std::unique_ptr<engine::testing::Harness> h;
  PullAndRelease* pull = nullptr;
  SelectColor* picker = nullptr;
  engine::Camera* camera = nullptr;
  Vector2 pointer_;
};

TEST(JellyGrab, LoosensTheGrabbedEdgeMassItsNeighboursAndItsInternalSprings) {
  struct Case {
    int adjacent;
    float dropoff;
    int grabbed;
    std::vector<int> edge;        // loosened edge masses after the grabbed one, in order
    std::vector<float> multiple;  // their multipliers
  } cases[] = {
      {1, 1, 5, {}, {}},
      {3, 1, 5, {6, 7, 4, 3}, {0.2f, 0.4f, 0.2f, 0.4f}},
      {3, 2, 0, {1, 2, 23, 22}, {1 / 6.f, 2 / 6.f, 1 / 6.f, 2 / 6.f}},
      {3, 1, 23, {0, 1, 22, 21}, {0.2f, 0.4f, 0.2f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grabbed);
    Toy t;
    t.pull->numAdjacentPoints = c.adjacent;
    t.pull->adjacentDropoff = c.dropoff;
    t.h->PointerMove(t.Screen(t.BeyondEdge(c.grabbed, 0.3f)));
    t.h->Frame();
    t.pull->GrabPointMass();
    engine::SoftBody& b = t.body();
    ASSERT_EQ(t.pull->pmIndex, c.grabbed);
    EXPECT_TRUE(b.kinematic());
    // The grabbed mass, then its edge neighbours, then the internal masses a
    // spring joins to it.
    std::vector<int> want = {c.grabbed};
    std::vector<float> mult = {0};
    want.insert(want.end(), c.edge.begin(), c.edge.end());
    mult.insert(mult.end(), c.multiple.begin(), c.multiple.end());
    for (const auto& s : b.springs()) {
      int other = s.massA == c.grabbed ? s.massB : (s.massB == c.grabbed ? s.massA : -1);
      if (other >= b.edgeMassCount()) {
        want.push_back(other);
        mult.push_back(1 / (c.dropoff + 2));
      }
    }
    EXPECT_GT(want.size(), 1 + c.edge.size());  // at least one internal mass
    EXPECT_EQ(t.pull->adjacentPointMasses, want);
    ASSERT_EQ(t.pull->oldMultipliers.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(b.pointMass(want[i]).shapeMultiplier, mult[i], 1e-6f) << want[i];
      EXPECT_FLOAT_EQ(t.pull->oldMultipliers[i], 1);
    }
    t.pull->ReleasePointMass();
    for (int i = 0; i < b.pointMassCount(); ++i) EXPECT_FLOAT_EQ(b.pointMass(i).shapeMultiplier, 1);
  }
}

TEST(JellyFace, APullOfTwoUnitsIsAngryJustUnderIsNot) {
  Toy t;
  t.pull->pullBackDistance = 2.0f * 2.0f;
  t.h->Frame();
  EXPECT_EQ(t.pull->liprender->sprite(), t.pull->lipsanger);
  for (auto& eye : t.pull->eyerender) EXPECT_EQ(eye->sprite(), t.pull->eyeOpen);
  t.pull->pullBackDistance = 1.99f * 1.99f;
  t.h->Frame();
  EXPECT_EQ(t.pull->liprender->sprite(), t.pull->lipssmile);
  for (auto& eye : t.pull->eyerender) EXPECT_EQ(eye->sprite(), t.pull->eyeClosed);
  // Through a real pull, and back once it ends.
  t.Pull(t.BeyondEdge(6, 0.1f), t.BeyondEdge(6, 3));
  EXPECT_TRUE(t.pull->pulling);
  EXPECT_EQ(t.pull->liprender->sprite(), t.pull->lipsanger);
  EXPECT_TRUE(t.pull->asource->enabled());
  t.Up();
  t.h->Frame();
  EXPECT_EQ(t.pull->liprender->sprite(), t.pull->lipssmile);
  EXPECT_FALSE(t.pull->asource->enabled());
}

// The body's speed just after a pull of `length` units straight out from the top.
float LaunchSpeed(float length) {
  Toy t;
  t.OpenSpace();
  t.body().settings.maxSpeed = 1e4f;  // the force itself, not the speed limit
  t.Pull(t.BeyondEdge(6, 0.1f), t.BeyondEdge(6, 0.1f) + Vector2{0, length});
  float shown = t.pull->pullBackDistance;
  Vector2 grabbed = t.body().pointMass(t.pull->pmIndex).position;
  float held = (grabbed - t.Base()).Magnitude();
  EXPECT_NEAR(shown, std::min(held * held, 100.f), 1e-3f);
  EXPECT_LE(held, 10 + 1e-4f);
  t.Up();
  t.h->Frame();  // the launch acts in the step after the release
  return t.body().velocity().Magnitude();
}

TEST(JellyLaunch, APullLongerThanTheLimitLaunchesAsTheLimitAndTheForceGrowsWithItsSquare) {
  float at_limit = LaunchSpeed(10);
  float beyond = LaunchSpeed(25);
  float half = LaunchSpeed(5);
  EXPECT_GT(at_limit, 1);
  EXPECT_NEAR(beyond, at_limit, at_limit * 1e-3f);
  EXPECT_NEAR(half / at_limit, 0.25f, 0.05f);
  // Away from the pull: a pull upwards flings it down.
  Toy t;
  t.OpenSpace();
  t.Pull(t.BeyondEdge(6, 0.1f), t.BeyondEdge(6, 6));
  t.Up();
  t.h->Frame();
  EXPECT_LT(t.body().velocity().y, -1);
  EXPECT_FALSE(t.body().kinematic());
  EXPECT_FALSE(t.pull->pulling);
}

TEST(JellyLaunch, AReleaseWithThePointerOnTheBodyLaunchesNothing) {
  // How far the body goes in half a second after a pull of 6 units, released
  // out there or after the pointer came back onto the body.
  auto moved = [](bool back_inside) {
    Toy t;
    t.OpenSpace(false);
    Vector2 centre = t.body().position();
    t.Pull(t.BeyondEdge(0, 0.1f), t.BeyondEdge(0, 6));
    if (back_inside) {
      t.Move(centre);  // onto the body: the masses are let go
      EXPECT_FLOAT_EQ(t.body().pointMass(t.pull->pmIndex).shapeMultiplier, 1);
      t.pointer_ = centre;
      t.h->Advance(0.5);  // held there a while
    }
    t.Up();
    t.h->Advance(0.5);
    return (t.body().position() - centre).Magnitude();
  };
  EXPECT_GT(moved(false), 1);
  EXPECT_LT(moved(true), 0.1f);
  // Out again after being on the body: the nearest edge mass is grabbed anew.
  Toy t;
  Vector2 centre = t.body().position();
  t.Pull(t.BeyondEdge(0, 0.1f), centre);
  t.Move(t.BeyondEdge(12, 2));
  EXPECT_EQ(t.pull->pmIndex, 12);
  EXPECT_FLOAT_EQ(t.body().pointMass(12).shapeMultiplier, 0);
}

TEST(JellyPullLimits, TheConeHoldsThePullWithinHalfItsAngleOfTheOutwardNormal) {
  struct Case {
    Vector2 pointer;  // from the grabbed edge point (edge mass 0, normal +x)
    Vector2 pull;     // where the pull point ends up
  } cases[] = {{{2, 0}, {2, 0}},
               {{2, 1.9f}, {2, 1.9f}},
               {{0.5f, 2}, {1.25f, 1.25f}},
               {{0.5f, -2}, {1.25f, -1.25f}},
               {{2.5f, 2.2f}, {2.5f, 2.2f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer.x * 100 + c.pointer.y);
    Toy t;
    t.pull->rotate = false;
    Vector2 base = t.BeyondEdge(0, 0);
    t.Pull(t.BeyondEdge(0, 0.1f), base + c.pointer);
    ASSERT_EQ(t.pull->pmIndex, 0);
    Vector2 want = c.pull;
    Vector2 got = t.pull->mousePosInWorld - t.Base();
    EXPECT_NEAR(got.x, want.x, 2e-2f) << got.y;
    EXPECT_NEAR(got.y, want.y, 2e-2f) << got.x;
  }
}

TEST(JellyPullLimits, WithRotateTheBodyTurnsTowardsThePullAtItsRate) {
  Toy t;
  float start = t.body().angle();
  Vector2 centre = t.body().position();
  t.Pull(t.BeyondEdge(0, 0.1f), centre + Vector2{0, 6});  // a quarter turn away
  t.Move(centre + Vector2{0, 6});
  // Each step turns it by the angle left x rotateSpeed x 0.02, counter-clockwise here.
  float turned = t.body().angle() - start;
  EXPECT_GT(turned, 2 * 3.0f);
  EXPECT_LT(turned, 3 * 3.6f + 0.1f);
  Vector2 to_pointer = centre + Vector2{0, 6} - t.body().position();
  Vector2 to_base = t.Base() - t.body().position();
  EXPECT_LT(engine::plane::AngleDegrees(to_pointer, to_base), 90 - 6);
  // The body is held where it was grabbed.
  EXPECT_NEAR((t.body().position() - centre).Magnitude(), 0, 1e-3f);
}

TEST(JellyJumps, GroundedAndAirJumpStates) {
  Toy t;
  t.pull->requireGrounded = true;
  t.h->Frames(2);
  EXPECT_TRUE(t.pull->grounded);
  auto tap_pull = [&] {
    t.Pull(t.BeyondEdge(6, 0.1f), t.BeyondEdge(6, 0.2f));
    bool pulled = t.pull->pulling;
    t.Up();
    return pulled;
  };
  EXPECT_TRUE(tap_pull());
  EXPECT_EQ(t.pull->jumpState, JumpState::FirstJumpOccured);
  // Up in the air: two more pulls, then none.
  t.body().SetPosition({0, 3});
  t.h->Frame();
  EXPECT_FALSE(t.pull->grounded);
  EXPECT_TRUE(tap_pull());
  EXPECT_EQ(t.pull->jumpState, JumpState::AirJumping);
  EXPECT_EQ(t.pull->numAirJumpsPreformed, 1);
  EXPECT_TRUE(tap_pull());
  EXPECT_EQ(t.pull->numAirJumpsPreformed, 2);
  EXPECT_FALSE(tap_pull());
  EXPECT_EQ(t.pull->jumpState, JumpState::Unable);
  // Landing gives the air jumps back; from Unable in the air nothing starts.
  t.body().SetPosition({0, -3.4f});
  t.h->Advance(0.5);
  EXPECT_TRUE(t.pull->grounded);
  EXPECT_EQ(t.pull->numAirJumpsPreformed, 0);
  t.body().SetPosition({0, 3});
  t.h->Frame();
  EXPECT_FALSE(tap_pull());
}

TEST(JellyLaunch, OneSecondAfterAReleaseItDriftsHomeUntilTheNextPull) {
  Toy t;
  t.Pull(t.BeyondEdge(6, 0.1f), t.BeyondEdge(6, 4));
  t.Up();
  t.h->Advance(0.9);
  EXPECT_FALSE(t.pull->check);
  t.h->Advance(0.2);
  EXPECT_TRUE(t.pull->check);
  EXPECT_TRUE(t.body().kinematic());
  t.h->Advance(4);
  EXPECT_LT(t.body().position().Magnitude(), 0.2f);
  // A pull clears it; the fling flies until its own reset.
  t.Pull(t.BeyondEdge(18, 0.1f), t.BeyondEdge(18, 3));
  EXPECT_FALSE(t.pull->check);
  t.Up();
  t.h->Advance(0.5);
  EXPECT_FALSE(t.pull->check);
  EXPECT_FALSE(t.body().kinematic());
}

TEST(JellyPicker, HoldingOnASwatchRecoloursOnceTheSelectedOneAndBadIndexesDoNothing) {
  Toy t;
  SelectColor& p = *t.picker;
  Vector3 at = p.selectableColliders[2]->transform().position();
  t.Down({at.x, at.y});
  EXPECT_EQ(p.selectedCollider, 2);
  EXPECT_EQ(p.meshLink->selectedSprite(), 2);
  EXPECT_EQ(p.sprites[0]->color, p.SelectableColors[2]);
  EXPECT_EQ(p.particleSystems[0]->main.startColor.min, p.SelectableColors[2]);
  EXPECT_EQ(t.camera->backgroundColor, p.BackgroundColors[2]);
  // Held there, the selected swatch is skipped: nothing changes again.
  t.camera->backgroundColor = engine::Color::Clear();
  t.h->Frames(3);
  EXPECT_EQ(t.camera->backgroundColor, engine::Color::Clear());
  t.Up();
  for (int bad : {-1, 5, 99}) {
    p.ChangeColor(bad);
    EXPECT_EQ(p.selectedCollider, 2);
  }
}

}  // namespace
}  // namespace jelly::test

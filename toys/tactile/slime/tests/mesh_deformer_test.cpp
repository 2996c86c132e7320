// The slime's deforming mesh and its input, on a tiny mesh under a camera.
#include "toys/tactile/slime/mesh_deformer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "shell/vibration.h"
#include "toys/tactile/base/tests/toy_test_util.h"
#include "toys/tactile/slime/game_play_sctipt.h"
#include "toys/tactile/slime/mesh_deformer_input.h"
#include "toys/tactile/slime/slime_bar_driver.h"

namespace slime {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kEps = 1e-5f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MeshDeformerStep, OneFrameOfOneVertexFollowsTheSpringDampingAndScale) {
  struct Case {
    Vector3 rest, displaced, velocity;
    float spring, damping, dt, scale;
    Vector3 wantVelocity, wantDisplaced;
  };
  const Case cases[] = {
      // Pure spring: v = -d * k * dt, then moved by v * dt.
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 10, 0, 0.1f, 1, {-1, 0, 0}, {0.9f, 0, 0}},
      // Damping halves that velocity.
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 10, 5, 0.1f, 1, {-0.5f, 0, 0}, {0.95f, 0, 0}},
      // Scale 2: the displacement counts double, the move half.
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 10, 0, 0.1f, 2, {-2, 0, 0}, {0.9f, 0, 0}},
      // At rest with a speed: only damping and the move.
      {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 10, 2, 0.25f, 1, {0, 0.5f, 0}, {0, 0.125f, 0}},
      // Rest away from the origin, nothing moving: nothing changes.
      {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 30, 3, 0.02f, 1, {0, 0, 0}, {1, 1, 1}},
      // Displaced below its rest, in z, with a speed toward it.
      {{0, 0, 2}, {0, 0, 1}, {0, 0, 1}, 4, 1, 0.5f, 1, {0, 0, 1.5f}, {0, 0, 1.75f}},
  };
  for (const Case& c : cases) {
    Vector3 d = c.displaced, v = c.velocity;
    MeshDeformer::UpdateVertex(c.rest, d, v, c.spring, c.damping, c.dt, c.scale);
    ExpectNear(v, c.wantVelocity);
    ExpectNear(d, c.wantDisplaced);
  }
}

TEST(MeshDeformerForce, IsZeroAtThePressedPointPeaksNearPoint32AndPullsTowardIt) {
  // Scale 1.25 makes |v| = distance: v = (vertex - point) * scale * 0.8.
  const float scale = 1.25f;
  EXPECT_EQ(MeshDeformer::ForceVelocity({0, 0, 0}, {0, 0, 0}, 10, 0.1f, scale).Magnitude(), 0.f);
  float best = 0, best_at = 0;
  for (float d = 0.02f; d < 2.f; d += 0.02f) {
    Vector3 v = MeshDeformer::ForceVelocity({d, 0, 0}, {0, 0, 0}, 10, 0.1f, scale);
    EXPECT_LT(v.x, 0) << "a positive force pulls toward the point, at " << d;
    if (-v.x > best) {
      best = -v.x;
      best_at = d;
    }
  }
  EXPECT_NEAR(best_at, 0.32f, 0.021f);
  // The strength is dt * force * |v| / (|v|^2 + 0.1) / 2.
  Vector3 at1 = MeshDeformer::ForceVelocity({0, 1, 0}, {0, 0, 0}, 10, 0.1f, scale);
  ExpectNear(at1, {0, -0.5f / 1.1f, 0});
  // Falls off beyond the peak.
  EXPECT_GT(best, -MeshDeformer::ForceVelocity({1.5f, 0, 0}, {}, 10, 0.1f, scale).x);
}

// A tiny mesh: a square of four vertices and a centre one, on a sphere
// collider the camera looks at.
struct Stage {
  explicit Stage(Vector3 scale = {1, 1, 1}) {
    engine::Scene& scene = h.engine().CreateScene("Slime");
    engine::Engine::BuildScope build(h.engine());
    toys::testing::MakeCamera(scene);

    engine::GameObject& blob = scene.Create("Blob");
    blob.transform().SetLocalScale(scale);
    auto mesh = engine::Mesh::Make("Tiny");
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, -1}};
    mesh->triangles = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};
    mesh->RecalculateNormals();
    blob.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    blob.AddComponent<engine::MeshRenderer>();
    blob.AddComponent<engine::SphereCollider>().SetRadius(1);
    deformer = &blob.AddComponent<MeshDeformer>();
    deformer->springForce = 0;
    deformer->damping = 0;

    engine::GameObject& fx = scene.Create("Particles");
    particles = &fx.AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    engine::GameObject& sound = scene.Create("Squelch");
    audio = &sound.AddComponent<engine::AudioSource>();
    audio->SetPlayOnAwake(false);
    audio->SetLoop(true);
    engine::ClipRecipe r;
    r.name = "slime-test-squelch";
    engine::SoundPart part;
    part.frequency = 200;
    part.duration = 0.5f;
    r.parts.push_back(part);
    audio->SetClip(engine::AudioClips::Register(r));

    engine::GameObject& in = scene.Create("Input");
    input = &in.AddComponent<MeshDeformerInput>();
    input->force = 10;
    input->forceOffset = 0.25f;
    input->particles = particles;
    input->slimeSound = audio;
  }
  void Frame() { h.Frame(); }
  void Frames(int n) { h.Frames(n); }
  // Screen pixels of a viewport point.
  static Vector2 Screen(float x, float y) { return toys::testing::Screen({x, y}); }

  engine::testing::Harness h;
  MeshDeformer* deformer = nullptr;
  MeshDeformerInput* input = nullptr;
  engine::ParticleSystem* particles = nullptr;
  engine::AudioSource* audio = nullptr;
};

TEST(MeshDeformerMesh, APushedVertexWobblesBackToRest) {
  Stage s;
  s.Frame();
  s.deformer->springForce = 40;
  s.deformer->damping = 3;
  s.deformer->displacedVertices[4] = {0, 0, -0.5f};
  std::vector<float> z;
  for (int i = 0; i < 360; ++i) {
    s.Frame();
    z.push_back(s.deformer->deformingMesh->vertices[4].z);
  }
  // It passes its rest point (z = -1) and comes back: a damped wobble.
  EXPECT_LT(*std::min_element(z.begin(), z.end()), -1.05f);
  EXPECT_NEAR(z.back(), -1.f, 1e-3f);
  EXPECT_NEAR(s.deformer->vertexVelocities[4].Magnitude(), 0.f, 1e-2f);
  // The mesh drawn is the deformer's, with its normals recomputed.
  EXPECT_EQ(s.deformer->deformingMesh->normals.size(), 5u);
}

TEST(MeshDeformerMesh, AnXScaleOfZeroLeavesTheVerticesAsTheyAreWithoutNaN) {
  Stage s({0, 1, 1});
  s.Frame();
  s.deformer->springForce = 40;
  s.deformer->displacedVertices[4] = {0, 0, -0.5f};
  s.deformer->AddDeformingForce({0, 0, -1}, 10);
  s.Frames(10);
  for (const Vector3& v : s.deformer->displacedVertices) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
  for (const Vector3& v : s.deformer->vertexVelocities) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
  ExpectNear(s.deformer->displacedVertices[4], {0, 0, -0.5f});
}

TEST(SlimeInput, AHitPressesAtTheHitLessTheNormalTimesTheOffsetWithParticlesAndSound) {
  Stage s;
  s.Frame();
  auto& in = s.h.engine().inputInjector();
  in.MouseMove(Stage::Screen(0.5f, 0.5f));
  in.MouseButton(0, true);
  s.Frame();
  EXPECT_TRUE(s.input->isFingerMoving);
  EXPECT_TRUE(s.input->pressedThisFrame());
  // The ray meets the unit sphere at (0, 0, -1) with the normal (0, 0, -1);
  // the force acts 0.25 inside.
  Vector3 point{0, 0, -0.75f};
  float dt = s.h.frameDt();
  for (size_t i = 0; i < s.deformer->originalVertices.size(); ++i)
    ExpectNear(s.deformer->vertexVelocities[i],
               MeshDeformer::ForceVelocity(s.deformer->originalVertices[i], point, 10, dt, 1),
               1e-4f);
  ExpectNear(s.particles->transform().position(), {0, 0, -1.5f}, 1e-4f);
  EXPECT_TRUE(s.particles->isPlaying());
  EXPECT_TRUE(s.audio->isPlaying());
  // The dent shows in the mesh drawn once the vertices move.
  s.Frame();
  EXPECT_NE(s.deformer->deformingMesh->vertices[0].x, -1.f);
}

TEST(SlimeInput, AMissNeitherPressesNorStopsTheSoundAndAReleaseStopsItAndVibration) {
  Stage s;
  s.Frame();
  s.audio->Play();
  auto& in = s.h.engine().inputInjector();
  in.MouseMove(Stage::Screen(0.9f, 0.9f));
  in.MouseButton(0, true);
  s.Frames(3);
  EXPECT_TRUE(s.input->isFingerMoving);
  EXPECT_FALSE(s.input->pressedThisFrame());
  for (const Vector3& v : s.deformer->vertexVelocities) EXPECT_EQ(v.SqrMagnitude(), 0.f);
  EXPECT_FALSE(s.particles->isPlaying());
  EXPECT_TRUE(s.audio->isPlaying());

  shell::Vibration::ClearRecord();
  in.MouseButton(0, false);
  s.Frame();
  EXPECT_FALSE(s.input->isFingerMoving);
  EXPECT_FALSE(s.audio->isPlaying());
  EXPECT_GE(shell::Vibration::record().cancels, 1);
}

TEST(SlimeInput, TheBarDriverFillsOverItsTimeOnlyWhileTheSlimeIsPressed) {
  Stage s;
  engine::GameObject& go = s.h.engine().activeScene()->Create("Bar");
  auto& controller = go.AddComponent<gamePlaySctipt>();
  auto& driver = go.AddComponent<SlimeBarDriver>();
  driver.fillSeconds = 2;
  driver.input = s.input;
  driver.controller = &controller;
  s.Frame();
  auto& in = s.h.engine().inputInjector();
  in.MouseMove(Stage::Screen(0.9f, 0.9f));  // off the slime
  in.MouseButton(0, true);
  s.Frames(30);
  EXPECT_EQ(controller.sliderCurrentValue, 0.f);
  in.MouseMove(Stage::Screen(0.5f, 0.5f));
  s.h.Advance(1.0);
  EXPECT_NEAR(controller.sliderCurrentValue, 0.5f, 0.02f);
  s.h.Advance(2.0);
  EXPECT_EQ(controller.sliderCurrentValue, 1.f);
}

}  // namespace
}  // namespace slime

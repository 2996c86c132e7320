#pragma once
// What the 3D table toys' scenes are made of: a camera looking down on the
// table with its light, solid shapes of one colour, and a one-shot burst of
// sparks.
#include <map>
#include <tuple>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace toys::table {

// One material per colour, shared.
inline engine::MaterialPtr Paint(engine::Color c) {
  static std::map<std::tuple<float, float, float, float>, engine::MaterialPtr> made;
  engine::MaterialPtr& m = made[{c.r, c.g, c.b, c.a}];
  if (!m) {
    m = engine::Material::Make("Standard");
    m->SetColor(c);
  }
  return m;
}

// A primitive of `size`, painted, at `at` in its parent.
inline engine::GameObject& Solid(engine::Scene& scene, engine::PrimitiveType type,
                                 const std::string& name, engine::Transform* parent,
                                 engine::Vector3 at, engine::Vector3 size, engine::Color c) {
  engine::GameObject& go = engine::Primitives::Create(scene, type, parent);
  go.SetName(name);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(size);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(c));
  return go;
}

// The main camera straight above the table's middle at `height`, and a warm
// light from the upper left.
inline engine::GameObject& TopCamera(engine::Scene& scene, float height, float fov,
                                     engine::Color background) {
  engine::GameObject& cam = scene.Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, height, 0});
  cam.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.fieldOfView = fov;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = background;
  engine::GameObject& sun = scene.Create("Light");
  sun.transform().SetRotation(engine::Quaternion::Euler(60, -30, 0));
  auto& light = sun.AddComponent<engine::Light>();
  light.color = {1, 0.97f, 0.92f, 1};
  light.intensity = 1.0f;
  return cam;
}

// Sparks that fly out once when played.
inline engine::ParticleSystem& Burst(engine::GameObject& go, engine::Color from, engine::Color to,
                                     int count) {
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.loop = false;
  ps.main.duration = 1;
  ps.main.startLifetime = {0.5f, 0.9f};
  ps.main.startSpeed = {3, 6};
  ps.main.startSize = {0.25f, 0.5f};
  ps.main.startColor = {from, to};
  ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0, count}};
  ps.shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  ps.shape.radius = 0.5f;
  ps.sizeOverLifetime.enabled = true;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = engine::Color::White();
  ps.colorOverLifetime.end = engine::Color::White().WithAlpha(0);
  return ps;
}

}  // namespace toys::table

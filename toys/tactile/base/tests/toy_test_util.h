#pragma once
// Fixtures for the toy base layer's tests: a stage with an orthographic main
// camera over a 1080 x 1920 screen, and helpers to place touchable objects.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"

namespace toys::testing {

// A main camera at z = -10 looking along +z, 10 units tall (5.625 wide).
inline engine::Camera& MakeCamera(engine::Scene& scene) {
  engine::GameObject& go = scene.Create("Main Camera");
  go.SetTag("MainCamera");
  auto& cam = go.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 5;
  go.transform().SetPosition({0, 0, -10});
  return cam;
}

// A box collider object of `size` units at `at`.
inline engine::GameObject& MakeBox(engine::Scene& scene, const std::string& name,
                                   engine::Vector3 at, float size) {
  engine::GameObject& go = scene.Create(name);
  go.transform().SetPosition(at);
  go.transform().SetLocalScale({size, size, size});
  go.AddComponent<engine::BoxCollider>();
  return go;
}

// Screen pixels of a viewport point on the 1080 x 1920 test screen.
inline engine::Vector2 Screen(engine::Vector2 viewport) {
  return {viewport.x * 1080, viewport.y * 1920};
}

}  // namespace toys::testing

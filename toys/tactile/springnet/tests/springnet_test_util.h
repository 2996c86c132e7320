#pragma once
// The sandbox's scene in a harness of its own, and ways to reach its parts.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "toys/tactile/springnet/content/springnet_scene.h"
#include "toys/tactile/springnet/net.h"
#include "toys/tactile/springnet/obstacles.h"
#include "toys/tactile/springnet/ui_manager.h"

namespace springnet::test {

struct Sandbox {
  explicit Sandbox(double frame_dt = 1.0 / 60.0)
      : h(std::make_unique<engine::testing::Harness>(Options(frame_dt))) {
    engine::EventSystem::Of(h->engine());
    engine::Scene& scene = h->engine().CreateScene(content::kSceneName);
    {
      engine::Engine::BuildScope build(h->engine());
      content::BuildMassSpring(scene);
    }
    h->Frame();
    manager = engine::FindObjectOfType<GameManager2>();
    settings = engine::FindObjectOfType<UIManager>();
    camera = engine::Camera::main();
  }

  static engine::testing::HarnessOptions Options(double frame_dt) {
    engine::testing::HarnessOptions o;
    o.frame_dt = frame_dt;
    return o;
  }

  // The net at the sliders' values, past the first second (when it starts moving).
  void Start() {
    h->Press("StartButton");
    h->Frame();
    if (engine::Time::fixedTime() < 1.1f) h->Advance(1.1 - engine::Time::fixedTime());
  }

  // A net of x columns and y rows, built at once.
  void Build(int x, int y) {
    manager->x = x;
    manager->y = y;
    manager->loadScene();
  }
  // An obstacle shown and put at the origin.
  engine::GameObject& ShowAtOrigin(const std::string& name) {
    engine::GameObject& go = Find(name);
    go.SetActive(true);
    go.transform().SetPosition({0, 0, 0});
    return go;
  }

  NodeScrypt& Node(int row, int col) { return *manager->nodeMatrix[row][col]; }
  engine::Vector2 ScreenOf(const NodeScrypt& n) {
    engine::Vector3 s = camera->WorldToScreenPoint(n.transform().position());
    return {s.x, s.y};
  }
  // An object by name, active or not.
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* found = nullptr;
    h->engine().ForEachObject(
        [&](engine::GameObject& go) {
          if (go.name() == name) found = &go;
          return found == nullptr;
        },
        true);
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }

  std::unique_ptr<engine::testing::Harness> h;
  GameManager2* manager = nullptr;
  UIManager* settings = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace springnet::test

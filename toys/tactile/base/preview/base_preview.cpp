// A developer tool: runs the toy base layer's fixture scene headless, drags
// across its cube and taps it, and writes a screenshot of the scene at play.
//
//   toys_tactile_base_preview OUT.png
#include <filesystem>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "platform/headless/headless_backend.h"
#include "toys/tactile/base/content/fixture_scene.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: toys_tactile_base_preview OUT.png\n";
    return 2;
  }
  std::filesystem::path out = argv[1];
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());

  engine::Engine engine;
  engine.screen().width = 540;
  engine.screen().height = 960;
  engine.SetBuildList({{toys::fixture::kSceneName, toys::fixture::BuildToyBaseFixture}});
  engine.LoadSceneNow(0, engine::LoadSceneMode::Single);

  platform::HeadlessBackend backend;
  if (!backend.Open()) return 1;
  constexpr double kDt = 1.0 / 60.0;
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Frame(kDt);
  };
  engine.Frame(kDt);

  // A finger turns the cube, then taps it to its next colour.
  engine::GameObject* cube = engine::GameObject::Find(toys::fixture::kCube);
  engine::Camera* cam = engine::Camera::main();
  if (!cube || !cam) return 1;
  engine::Vector3 c = cam->WorldToScreenPoint(cube->transform().position());
  auto& in = engine.inputInjector();
  in.MouseMove({c.x, c.y});
  in.MouseButton(0, true);
  engine.Frame(kDt);
  for (int i = 1; i <= 20; ++i) {
    in.MouseMove({c.x - 1.f * i, c.y + 1.2f * i});
    engine.Frame(kDt);
  }
  in.MouseButton(0, false);
  run(0.5);
  in.MouseMove({c.x, c.y});
  in.MouseButton(0, true);
  engine.Frame(kDt);
  in.MouseButton(0, false);
  run(2.3);

  backend.Draw(engine);
  if (!backend.Screenshot(out.string())) return 1;
  std::cout << "wrote " << out.string() << "; errors logged: " << engine::Log::ErrorCount() << "\n";
  return engine::Log::ErrorCount() == 0 ? 0 : 1;
}

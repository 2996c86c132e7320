// The screen ripple's frame update: the anti-aliasing state, the mask camera
// copied from the main one, the three slots' growth and every parameter of
// the three effect materials, and the current material set as the camera's
// post-process. A release every ten frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "toys/physics/fishpond/fish_pond.h"

namespace {

using toys::fishpond::ScreenClickRipple;

void BM_RippleUpdate(benchmark::State& state) {
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("WaterRipple");
  ScreenClickRipple* ripple = nullptr;
  {
    engine::Engine::BuildScope build(h.engine());
    engine::GameObject& cam = scene.Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>().orthographic = true;
    ripple = &cam.AddComponent<ScreenClickRipple>();
    for (auto& m : ripple->m_Mat) m = engine::Material::Make("Unlit/Color");
    ripple->m_SdrRippleMask = "Unlit/Color";
    ripple->m_EnableMaskObjects = state.range(0) != 0;
  }
  h.Frame();
  int frame = 0;
  for (auto _ : state) {
    // A release every ten frames, the pointer held down between them.
    const bool release = ++frame % 10 == 0;
    if (release) h.PointerUp({100.f + static_cast<float>(frame % 300), 400});
    h.Frame();
    if (release) h.PointerDown({200, 300});
    auto start = std::chrono::steady_clock::now();
    ripple->Update();
    ripple->LateUpdate();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_RippleUpdate)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();

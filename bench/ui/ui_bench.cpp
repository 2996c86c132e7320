// UI raycasts and the per-frame event-system cost over a screen of controls.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace {
using namespace engine;

// `count` buttons with an image and a label each, in panels of 20 (a grid of
// 1080 x 1920 cells), under one canvas.
struct Screen {
  Engine engine;
  Scene* scene;
  explicit Screen(int count) {
    scene = &engine.CreateScene("Bench");
    GameObject& canvas = scene->CreateUI("Canvas");
    canvas.AddComponent<Canvas>();
    int per_panel = 20;
    Transform* panel = nullptr;
    for (int i = 0; i < count; ++i) {
      if (i % per_panel == 0) {
        GameObject& p = scene->CreateUI("Panel", &canvas.transform());
        p.rectTransform()->Stretch();
        panel = &p.transform();
      }
      GameObject& go = scene->CreateUI("Button" + std::to_string(i), panel);
      RectTransform& rt = *go.rectTransform();
      rt.SetAnchors({0, 0}, {0, 0});
      rt.SetPivot({0, 0});
      int col = i % 20, row = (i / 20) % 40;
      rt.SetAnchoredPosition({col * 54.f, row * 48.f});
      rt.SetSizeDelta({50, 44});
      go.AddComponent<Image>();
      go.AddComponent<Button>();
    }
    engine.Frame(1.0 / 60);
  }
};

void BM_UiRaycast(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  UiService& ui = UiService::Of(s.engine);
  std::vector<RaycastResult> hits;
  hits.reserve(64);
  float x = 0;
  for (auto _ : state) {
    hits.clear();
    x = x > 1000 ? 0 : x + 7.3f;
    ui.Raycast({x, 300}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiRaycast)->Arg(100)->Arg(500);

// A whole frame with the pointer moving over the controls (hover, no press).
void BM_FrameWithEventSystem(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  EventSystem::Of(s.engine);
  float x = 0;
  for (auto _ : state) {
    x = x > 1000 ? 0 : x + 7.3f;
    s.engine.inputInjector().MouseMove({x, 300});
    s.engine.Frame(1.0 / 60);
  }
}
BENCHMARK(BM_FrameWithEventSystem)->Arg(500);

// The same frame with the event system off: the difference is its cost.
void BM_FrameWithoutEventSystem(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  EventSystem::Of(s.engine).SetEnabled(false);
  float x = 0;
  for (auto _ : state) {
    x = x > 1000 ? 0 : x + 7.3f;
    s.engine.inputInjector().MouseMove({x, 300});
    s.engine.Frame(1.0 / 60);
  }
}
BENCHMARK(BM_FrameWithoutEventSystem)->Arg(500);

// Collecting what the backend draws.
void BM_DrawList(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  UiDrawList list;
  for (auto _ : state) {
    UiService::Of(s.engine).CollectDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
}
BENCHMARK(BM_DrawList)->Arg(500);

}  // namespace

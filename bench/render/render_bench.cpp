// Drawing cost with the software renderer (no display): 2,000 sprites and 200
// texts at 1080 x 1920, and the draw-list build alone.
#include <benchmark/benchmark.h>

#include "engine/random/random.h"
#include "engine/render/render_service.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "platform/headless/headless_backend.h"

namespace {

using namespace engine;

struct Scene2k {
  testing::Harness h;
  Camera* cam = nullptr;
  explicit Scene2k(int sprites, int texts) {
    Scene& scene = h.engine().CreateScene("Bench");
    Engine::BuildScope scope(h.engine());
    cam = &scene.Create("Cam").AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 9.6f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->transform().SetPosition({0, 0, -10});
    SpritePtr kinds[4];
    SpriteRecipe::Shape shapes[4] = {SpriteRecipe::Shape::Circle, SpriteRecipe::Shape::RoundedRect,
                                     SpriteRecipe::Shape::Star, SpriteRecipe::Shape::Rect};
    for (int k = 0; k < 4; ++k) {
      SpriteRecipe r;
      r.shape = shapes[k];
      r.width = r.height = 64;
      r.corner_radius = 12;
      r.highlight = k == 0;
      r.fill = Color::Hex(0x3366CC + k * 0x202000);
      kinds[k] = Sprite::Make("s" + std::to_string(k), r);
    }
    RandomSource rng(3);
    for (int i = 0; i < sprites; ++i) {
      auto& sr = scene.Create("S").AddComponent<SpriteRenderer>();
      sr.SetSprite(kinds[i % 4]);
      sr.SetSortingOrder(i % 7);
      sr.transform().SetPosition({rng.Range(-5.f, 5.f), rng.Range(-9.f, 9.f), 0});
    }
    GameObject& canvas = scene.CreateUI("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < texts; ++i) {
      GameObject& t = scene.CreateUI("T", &canvas.transform());
      t.rectTransform()->SetSizeDelta({300, 60});
      t.rectTransform()->SetAnchoredPosition({rng.Range(-380.f, 380.f), rng.Range(-900.f, 900.f)});
      auto& text = t.AddComponent<Text>();
      text.text = "Score " + std::to_string(i * 37);
      text.fontSize = 40;
    }
  }
};

void BM_DrawSpritesAndTexts(benchmark::State& state) {
  Scene2k s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  platform::HeadlessBackend backend;
  backend.Open();
  s.h.Frame();
  backend.Draw(s.h.engine());  // textures made once
  for (auto _ : state) backend.Draw(s.h.engine());
  state.counters["sprites"] = backend.stats().sprites;
  state.counters["texts"] = backend.stats().texts;
  state.counters["calls"] = backend.stats().geometryCalls;
}
BENCHMARK(BM_DrawSpritesAndTexts)
    ->Args({2000, 200})
    ->Args({2000, 0})
    ->Args({0, 200})
    ->Unit(benchmark::kMillisecond);

void BM_BuildDrawList(benchmark::State& state) {
  Scene2k s(2000, 0);
  s.h.Frame();
  DrawList list;
  auto& service = s.h.engine().GetService<RenderService>();
  for (auto _ : state) {
    list.Build(*s.cam, service);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

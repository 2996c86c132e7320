// Drawing cost on the OpenGL device (Mesa's llvmpipe on SDL's offscreen
// driver, no display), against the old SDL software path and against a
// minimal batched GL program drawing the same quads:
//   - 2,000 sprites + 200 texts at 1080 x 1920;
//   - real scenes (hub, ball sort, block puzzle) at 540 x 960, and a headless
//     `shot` of each (draw, read back, PNG);
//   - what a steady frame allocates and creates.
// Each GL figure includes waiting for the GPU (glFinish).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/build_list.h"
#include "bench/render/minimal_gl.h"
#include "bench/render/software_reference.h"
#include "engine/random/random.h"
#include "engine/render/render_service.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/png_writer.h"
#include "platform/render_gl/gl_device.h"

// Counts heap allocations while `g_counting` is set.
static std::atomic<bool> g_counting{false};
// Counts calls, not bytes. Steady sets it to zero before the draw it measures.
static std::atomic<long> g_allocations{0};
// The compiler cannot see that these deletes pair with the mallocs below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <execinfo.h>
// Set while a stack is being printed, so an allocation made by the tracing itself is counted but
// does not start another trace on the same thread.
static thread_local bool g_in_trace = false;
// Replaces the global allocator for the whole program, so allocations inside the engine are
// counted too. With counting off, the added cost is one relaxed load.
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1);
    // The environment is looked up only for counted allocations, so timed loops, which run with
    // counting off, do not pay for it.
    if (!g_in_trace && std::getenv("CG_TRACE_ALLOCS")) {
      g_in_trace = true;
      void* frames[16];
      int k = backtrace(frames, 16);
      // Writes straight to stderr's descriptor; backtrace_symbols would allocate its result.
      backtrace_symbols_fd(frames, k, 2);
      fprintf(stderr, "----\n");
      g_in_trace = false;
    }
  }
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
// All four deletes end in free, because both forms of new take their memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

// A synthetic scene with a chosen number of sprites and texts. It owns its harness, so the engine
// lives as long as this object; cam points into the scene.
struct Scene2k {
  testing::Harness h;
  Camera* cam = nullptr;
  static testing::HarnessOptions Options() {
    testing::HarnessOptions o;
    o.screen_width = 1080;
    o.screen_height = 1920;
    return o;
  }
  Scene2k(int sprites, int texts) : h(Options()) {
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
      // Each step adds 0x20 to red and green without a carry: kind 0 is 3366CC, kind 1 is 5386CC,
      // kind 3 is 93C6CC.
      r.fill = Color::Hex(0x3366CC + k * 0x202000);
      std::string name = "s";
      name += std::to_string(k);
      kinds[k] = Sprite::Make(name, r);
    }
    // The fixed seed gives each benchmark the same layout for the same counts, so their figures
    // can be compared.
    RandomSource rng(3);
    for (int i = 0; i < sprites; ++i) {
      auto& sr = scene.Create("S").AddComponent<SpriteRenderer>();
      // 4 and 7 share no factor, so all 28 pairs of sprite and sorting order occur. Sprite 9, for
      // example, gets kind 1 and order 2, and neighbours in creation order differ in both.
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
      text.text = "Score ";
      // The strings all differ (text 2 reads "Score 74"), so no two labels can share a cached
      // line.
      text.text += std::to_string(i * 37);
      text.fontSize = 40;
    }
    h.Frame();
  }
};

// Keeps one backend for as long as the size stays the same, so benchmarks of equal size share its
// device. Asking for another size deletes it, which makes references from earlier calls invalid;
// each benchmark therefore fetches its own. The last backend lives until the process ends.
platform::HeadlessBackend& Backend(int w, int h) {
  static platform::HeadlessBackend* backend = nullptr;
  static int bw = 0, bh = 0;
  if (!backend || bw != w || bh != h) {
    delete backend;
    backend = new platform::HeadlessBackend();
    platform::HeadlessOptions o;
    o.width = bw = w;
    o.height = bh = h;
    if (!backend->Open(o)) std::abort();
  }
  return *backend;
}

// Called after the timed loop, so nothing here enters the timings. The first draw settles the
// frame and the second is the one counted.
void Steady(benchmark::State& state, platform::HeadlessBackend& backend, Engine& engine) {
  auto& r = *backend.renderer();
  auto& d = *backend.device();
  r.Draw(engine, backend.width(), backend.height(), true);
  g_allocations = 0;
  g_counting = true;
  r.Draw(engine, backend.width(), backend.height(), true);
  g_counting = false;
  // Stored only after counting has stopped, as adding a counter to the map can itself allocate.
  state.counters["allocs"] = static_cast<double>(g_allocations.load());
  state.counters["textures_made"] = d.stats().texturesCreated;
  state.counters["draw_calls"] = d.stats().drawCalls;
}

void BM_GlFrame(benchmark::State& state) {
  Scene2k s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& backend = Backend(1080, 1920);
  backend.Draw(s.h.engine());  // textures made once
  auto& r = *backend.renderer();
  for (auto _ : state) {
    // The scene does not change between iterations, so without the final true the renderer would
    // skip the drawing and the loop would time only the build.
    r.Draw(s.h.engine(), 1080, 1920, true);
    backend.device()->Finish();
  }
  state.counters["sprites"] = r.stats().sprites;
  state.counters["texts"] = r.stats().texts;
  Steady(state, backend, s.h.engine());
}
BENCHMARK(BM_GlFrame)
    ->Args({2000, 200})
    ->Args({2000, 0})
    ->Args({0, 200})
    ->Unit(benchmark::kMillisecond);

// The engine's side alone: packets built and hashed (an unchanged frame is not drawn).
void BM_GlFrameBuildOnly(benchmark::State& state) {
  Scene2k s(2000, 200);
  auto& backend = Backend(1080, 1920);
  backend.Draw(s.h.engine());
  // Leaves out both the forcing flag and the Finish that BM_GlFrame uses.
  for (auto _ : state) backend.renderer()->Draw(s.h.engine(), 1080, 1920);
  state.counters["skipped"] = backend.renderer()->stats().skipped;
}
BENCHMARK(BM_GlFrameBuildOnly)->Unit(benchmark::kMillisecond);

void BM_MinimalGl(benchmark::State& state) {
  Scene2k s(2000, 200);
  auto& backend = Backend(1080, 1920);
  // Has to come before MinimalGl is constructed: this draw builds the frame it copies and uses the
  // textures it looks up.
  backend.renderer()->Draw(s.h.engine(), 1080, 1920, true);
  bench::MinimalGl minimal(*backend.renderer(), *backend.device(), 1080, 1920);
  for (auto _ : state) {
    minimal.Draw();
    backend.device()->Finish();
  }
}
BENCHMARK(BM_MinimalGl)->Unit(benchmark::kMillisecond);

void BM_OldSoftwarePath(benchmark::State& state) {
  Scene2k s(2000, 200);
  bench::SoftwareReference old(1080, 1920);
  old.Draw(s.h.engine());  // textures made once
  for (auto _ : state) old.Draw(s.h.engine());
}
BENCHMARK(BM_OldSoftwarePath)->Unit(benchmark::kMillisecond);

void BM_BuildDrawList(benchmark::State& state) {
  Scene2k s(2000, 0);
  // Lives outside the loop, so the timing is of rebuilding an existing list rather than of making
  // a new one.
  DrawList list;
  auto& service = s.h.engine().GetService<RenderService>();
  for (auto _ : state) {
    list.Build(*s.cam, service);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// --- real scenes ---

struct AppScene {
  // The app's own scenes, reached by pressing buttons as a player would. 0 stays on the hub, 1
  // goes on to ball sort and 2 to block puzzle.
  testing::Harness h;
  static testing::HarnessOptions Options() {
    testing::HarnessOptions o;
    o.build_list = app::MakeBuildList();
    o.screen_width = 540;
    o.screen_height = 960;
    return o;
  }
  explicit AppScene(int which) : h(Options()) {
    h.Boot();
    h.Advance(12);  // the hub, past the splash and the first-visit hand
    // A missing button is reported on stderr and the walk goes on, so check that output before
    // trusting a scene's figures. The wait is engine time, run before the next button is looked
    // up.
    auto press = [&](const char* name, double wait) {
      if (!h.Press(name)) std::fprintf(stderr, "bench: no button %s\n", name);
      h.Advance(wait);
    };
    if (which == 1) {
      press("Entry_BallSortMenu", 2.5);
      press("ConsentYes", 1);
      press("PlayButton", 1);
      press("EasyButton", 1.5);
      press("TutorialOk", 3);
    } else if (which == 2) {
      press("Entry_Tilewick", 2);
      press("btn-classic", 3);
    }
  }
};

// Indexed by the benchmark argument, so the order must match the values of AppScene's which.
const char* kSceneNames[] = {"hub", "ballsort", "blockpuzzle"};

void BM_SceneFrame(benchmark::State& state) {
  AppScene s(static_cast<int>(state.range(0)));
  auto& backend = Backend(540, 960);
  backend.Draw(s.h.engine());
  auto& r = *backend.renderer();
  for (auto _ : state) {
    r.Draw(s.h.engine(), 540, 960, true);
    backend.device()->Finish();
  }
  state.SetLabel(kSceneNames[state.range(0)]);
  state.counters["packets"] = r.stats().packets;
  Steady(state, backend, s.h.engine());
}
// DenseRange includes both ends: 0, 1 and 2.
BENCHMARK(BM_SceneFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SceneShot(benchmark::State& state) {
  AppScene s(static_cast<int>(state.range(0)));
  auto& backend = Backend(540, 960);
  backend.Draw(s.h.engine());
  std::string path = (std::filesystem::temp_directory_path() / "bench-shot.png").string();
  for (auto _ : state) {
    backend.renderer()->Draw(s.h.engine(), 540, 960, true);
    // Each iteration writes the same path, so one file is left at the end and its size is read
    // after the loop.
    backend.Screenshot(path);
  }
  state.SetLabel(kSceneNames[state.range(0)]);
  state.counters["png_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
}
BENCHMARK(BM_SceneShot)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The PNG alone, for a 540 x 960 frame of the hub.
void BM_PngWrite(benchmark::State& state) {
  AppScene s(0);
  auto& backend = Backend(540, 960);
  backend.Draw(s.h.engine());
  std::vector<uint8_t> rgba;
  int w, h;
  // The pixels are read once, before the loop, so only encoding and writing the file are timed.
  backend.ReadPixels(rgba, w, h);
  std::string path = (std::filesystem::temp_directory_path() / "bench-png.png").string();
  for (auto _ : state) platform::WritePng(path, w, h, rgba);
}
BENCHMARK(BM_PngWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

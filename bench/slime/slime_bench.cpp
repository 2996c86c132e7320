// The slime's deforming mesh, one frame of it on the scene's blob: every
// vertex's spring step, the vertices written back and the normals
// recomputed; and a pressed frame, with the press's pull on every vertex.
#include <benchmark/benchmark.h>

#include "engine/physics3d/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "toys/tactile/slime/content/slime_mesh.h"
#include "toys/tactile/slime/mesh_deformer.h"

namespace {

// A running engine with one slime object in an otherwise bare scene. The harness owns the object,
// so deformer is valid only as long as h.
struct Blob {
  explicit Blob(int subdivisions) {
    engine::testing::HarnessOptions o;
    o.build_list = {{"Bench", nullptr}};
    h = std::make_unique<engine::testing::Harness>(o);
    h->Boot();
    engine::GameObject& go = h->engine().activeScene()->Create("Slime");
    go.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
    go.AddComponent<engine::MeshFilter>().SetSharedMesh(
        slime::content::MakeSlimeMesh(subdivisions));
    go.AddComponent<engine::MeshRenderer>();
    deformer = &go.AddComponent<slime::MeshDeformer>();
    deformer->springForce = 25;
    deformer->damping = 3;
    h->Frames(2);
    // One press before timing, so the springs have motion to work on even in the benchmark that
    // never presses again.
    deformer->AddDeformingForce({0.2f, 0.1f, -1}, 14);
  }
  std::unique_ptr<engine::testing::Harness> h;
  slime::MeshDeformer* deformer = nullptr;
};

void BM_DeformerFrame(benchmark::State& state) {
  Blob b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Called directly, so the rest of an engine frame stays out of the figure.
    b.deformer->Update();
    benchmark::DoNotOptimize(b.deformer->deformingMesh->normals.data());
  }
  // The argument is a subdivision level, so the vertex count is reported beside the time.
  state.counters["vertices"] = static_cast<double>(b.deformer->displacedVertices.size());
}
BENCHMARK(BM_DeformerFrame)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_DeformerPressedFrame(benchmark::State& state) {
  Blob b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Pressed again in each iteration, as under a held finger. The difference from
    // BM_DeformerFrame at the same level is roughly the cost of the pull.
    b.deformer->AddDeformingForce({0.2f, 0.1f, -1}, 14);
    b.deformer->Update();
    benchmark::DoNotOptimize(b.deformer->deformingMesh->normals.data());
  }
  state.counters["vertices"] = static_cast<double>(b.deformer->displacedVertices.size());
}
BENCHMARK(BM_DeformerPressedFrame)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

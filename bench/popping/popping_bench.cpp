// Whole frames of the popping toys, headless, as the app runs them: the bubble
// wrap with a finger sliding over its 96 bubbles (a point query a frame and
// the pops it finds), and the pop-it with a blend-shape shape flipping and a
// pop-it of bubble objects coming back up.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "shell/testing/app_entries.h"
#include "toys/tactile/popit/bubble_popit.h"
#include "toys/tactile/popit/game_manager_popit.h"
#include "toys/tactile/popit/popit_controller.h"
#include "toys/tactile/wrap/bubble_wrap.h"

namespace {

void Open(shell::testing::ShellHarness& h, const char* scene) {
  h.Boot();
  h.Advance(0.5);
  engine::SceneManager::LoadScene(scene);
  h.Advance(1);
}

// A finger held on the sheet, moving back and forth across a row each frame;
// the sheet is made whole whenever it is cleared.
void BM_WrapFrameWithAFingerSliding(benchmark::State& state) {
  shell::testing::ShellHarness h(shell::testing::AppEntryOptions());
  Open(h, "WrapBubble");
  toys::GestoreBubbleWrap* sheet = toys::GestoreBubbleWrap::Instance();
  engine::Camera* cam = engine::Camera::main();
  auto at = [&](int i) {
    auto& b = sheet->bolle[i % sheet->bolle.size()];
    engine::Vector3 p = cam->WorldToScreenPoint(b->transform().position());
    return engine::Vector2{p.x, p.y};
  };
  int i = 0;
  h.harness().PointerDown(at(0));
  for (auto _ : state) {
    h.harness().PointerMove(at(++i));
    h.Frame();
    if (sheet->scoppiate == 0 && i % 96 == 0) sheet->GenerateNewBubbleWrap(0);
  }
  h.harness().PointerUp(at(i));
}
BENCHMARK(BM_WrapFrameWithAFingerSliding)->Unit(benchmark::kMicrosecond);

// The wrap with nobody touching it: the frame's floor.
void BM_WrapFrameIdle(benchmark::State& state) {
  shell::testing::ShellHarness h(shell::testing::AppEntryOptions());
  Open(h, "WrapBubble");
  for (auto _ : state) h.Frame();
}
BENCHMARK(BM_WrapFrameIdle)->Unit(benchmark::kMicrosecond);

// The pop-it's Animals set: the cat's 22 bubbles pressed at once, then
// frames through the flip (grow, turn, shrink: 1.5 s) and its reset.
void BM_PopItFrameThroughAFlip(benchmark::State& state) {
  shell::testing::ShellHarness h(shell::testing::AppEntryOptions());
  Open(h, "PopItFidget");
  toys::GameManagerPopIt* manager = toys::GameManagerPopIt::Instance();
  manager->SelectShape("Cat");
  h.Frame();
  auto* cat = engine::GameObject::Find("Cat")->GetComponent<toys::PopItController>();
  engine::PointerEventData press;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 120 == 0 && !cat->isRotating) {
      for (auto& bubble : cat->NutsData[cat->popitSideIndex].skinnedMeshRenderers) {
        press.pointerEnter = &bubble->gameObject();
        cat->BlendNuts(&press);
      }
    }
    h.Frame();
  }
}
BENCHMARK(BM_PopItFrameThroughAFlip)->Unit(benchmark::kMicrosecond);

}  // namespace

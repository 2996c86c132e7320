/*
 * Swaps two words by fading one out before the other fades in, with a random hold before each
 * swap. Start launches Cycle, which awaits each fade in turn and then starts itself afresh.
 */
#include "toys/physics/breathing/mediation_game.h"

#include "engine/random/random.h"
#include "shell/hub/scene_flow.h"

namespace toys::breathing {

void MediationGame::Start() { StartRoutine(Cycle()); }

void MediationGame::loadNextScene() { shell::LoadSceneOrGoHome("Menu", "MediationGame"); }

// Sets the whole colour, so a tinted word turns white. A null word is skipped, and the fade keeps
// its timing.
void MediationGame::SetAlpha(engine::Text* text, float l) {
  if (text) text->color = engine::Color{1, 1, 1, l};
}

engine::Routine MediationGame::FadeOut(engine::Ref<engine::Text> text) {
  for (float l = 1; l >= 0; l -= kFadeStep) {
    SetAlpha(text.get(), l);
    co_await engine::Seconds(0.01);
  }
}

engine::Routine MediationGame::FadeIn(engine::Ref<engine::Text> text) {
  for (float l = 0; l <= 1; l += kFadeStep) {
    SetAlpha(text.get(), l);
    co_await engine::Seconds(0.01);
  }
}

engine::Routine MediationGame::Cycle() {
  co_await engine::Seconds(engine::Random::Range(kHoldMin, kHoldMax));
  {
    auto out = FadeOut(breathInText);
    co_await out;
  }
  {
    auto in = FadeIn(breathOutText);
    co_await in;
  }
  // Holds the second word before the way back.
  co_await engine::Seconds(engine::Random::Range(kHoldMin, kHoldMax));
  {
    auto out = FadeOut(breathOutText);
    co_await out;
  }
  {
    auto in = FadeIn(breathInText);
    co_await in;
  }
  // A new run of the cycle; this one ends.
  StartRoutine(Cycle());
}

}  // namespace toys::breathing

#pragma once
// The breathing toy: two texts, one to breathe in and one to breathe out,
// cross-fade in an endless cycle with random holds between the fades.
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"

namespace toys::breathing {

class MediationGame : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> breathInText;
  engine::Ref<engine::Text> breathOutText;

  // The shortest and longest hold between two fades, in seconds.
  static constexpr float kHoldMin = 2;
  static constexpr float kHoldMax = 4;
  // What one fade step changes of the alpha; a step lasts a frame.
  static constexpr float kFadeStep = 0.01f;

  void Start() override;
  // For a back button: the scene "Menu" by name (not in the build: home).
  void loadNextScene();

 private:
  engine::Routine Cycle();
  engine::Routine FadeOut(engine::Ref<engine::Text> text);
  engine::Routine FadeIn(engine::Ref<engine::Text> text);
  static void SetAlpha(engine::Text* text, float l);
};

}  // namespace toys::breathing

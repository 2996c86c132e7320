#pragma once
// The piano's authored scene.
#include "engine/scene/scene.h"

namespace toys::piano_content {

inline constexpr const char* kPianoSceneName = "PianoScene";
inline constexpr int kBars = 9;  // one per column a finger can fall in
inline constexpr int kSpeakers = 9;

// Eight coloured columns with their bars (a ninth, thin, at the right edge),
// nine looping voices and the countdown to the gameplay interstitial.
void BuildPianoScene(engine::Scene& scene);

}  // namespace toys::piano_content

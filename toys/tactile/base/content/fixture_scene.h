#pragma once
// A fixture scene of the toy base layer: a cube that turns under a dragging
// finger and changes colour on a tap (a World-mode Touchable), a pendulum
// that ticks near each end, a shuttle moving back and forth with a follower
// trailing it, and a lava lamp whose field lifts and drops floating balls.
// It has no hub entry; the layer's tests and its preview use it.
#include "engine/scene/scene.h"

namespace toys::fixture {

inline constexpr const char* kSceneName = "ToyBaseFixture";
// Object names the tests find.
inline constexpr const char* kCube = "Cube";
inline constexpr const char* kPendulum = "Pendulum";
inline constexpr const char* kShuttle = "Shuttle";
inline constexpr const char* kFollower = "Follower";
inline constexpr const char* kLamp = "LavaLamp";
inline constexpr const char* kSounds = "Sounds";
inline constexpr int kBallCount = 7;  // "Ball0" ...

void BuildToyBaseFixture(engine::Scene& scene);

}  // namespace toys::fixture

#pragma once
// The block puzzle's single-instance base, SingletonBlockPuzzle<T>: the
// engine's scene singleton. Instance() is the live one, else the first one
// found among the scene's objects, else a new one on an object named
// "Controller" in the active scene; a second one destroys its own object when
// it wakes.
#include "engine/scene/scene_singleton.h"

namespace blockpuzzle {

template <typename T>
using SingletonBlockPuzzle = engine::SceneSingleton<T>;

}  // namespace blockpuzzle

#pragma once
// The app's scene flow: the shell's fixed scenes and their build indices, and
// the safe way to load a scene by name.
#include <string>

#include "engine/core/engine.h"

namespace shell {

inline constexpr int kStartupSceneIndex = 0;
inline constexpr int kMainMenuIndex = 1;
inline constexpr int kHomeTransitionIndex = 25;
inline constexpr int kGameBarOverlayIndex = 26;

inline constexpr const char* kStartupSceneName = "StartupScene";
inline constexpr const char* kMainMenuSceneName = "_MainMenu";
inline constexpr const char* kHomeTransitionName = "HomeTransition";
inline constexpr const char* kGameBarOverlayName = "GameBarOverlay";

// Whether `name` is an entry scene of the engine's build list: a named scene
// that is none of the shell's own four.
bool IsEntryInBuild(engine::Engine& engine, const std::string& name);

// Loads `name` in place of the current scenes. A name that is not in the
// build is a logged error and the player is led home through the game bar's
// home path instead of being left on a dead screen. Returns whether the
// named scene was requested.
bool LoadSceneOrGoHome(const std::string& name, const char* caller);

// The same for a build index.
bool LoadSceneOrGoHome(int build_index, const char* caller);

// Loads a scene in place of the current ones as LoadSceneOrGoHome does and,
// when it was requested, adds the game bar overlay on top of it (an entry's
// own restart or next-round button).
bool LoadSceneWithOverlay(const std::string& name, const char* caller);
bool LoadSceneWithOverlay(int build_index, const char* caller);

}  // namespace shell

#pragma once
// Helpers shared by the sorting kit's tests.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/testing/harness.h"

namespace kittest {

// An animator controller with an idle default state and a "Show" and a
// "Hide" state of `seconds` each (non-looping).
inline engine::AnimatorControllerPtr PanelController(float seconds = 0.5f) {
  auto c = std::make_shared<engine::AnimatorController>();
  auto show = std::make_shared<engine::AnimationClip>("show", seconds, false);
  auto hide = std::make_shared<engine::AnimationClip>("hide", seconds, false);
  c->AddLayer("Base").AddState("Idle").AddState("Show", show).AddState("Hide", hide);
  c->layers[0].defaultState = "Idle";
  return c;
}

// A controller that has no "Show" or "Hide" state at all.
inline engine::AnimatorControllerPtr IdleOnlyController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddLayer("Base").AddState("Idle");
  return c;
}

inline std::string WriteFile(const std::string& dir, const std::string& name,
                             const std::string& text) {
  std::filesystem::create_directories(dir);
  std::string path = (std::filesystem::path(dir) / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A level file of `count` playable two-tube levels numbered 1 .. count.
inline std::string LevelFileText(int count) {
  std::string text = "{\"levels\": [";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ",";
    text += "{\"no\": " + std::to_string(i) +
            ", \"map\": [{\"values\": [0, 0, 0, 0]}, {\"values\": []}]}";
  }
  return text + "]}";
}

}  // namespace kittest

#pragma once
// A fixture for the physics toys' tests: the shell harness (scripted ads,
// recording analytics) with the run-long services at build index 0, an empty
// hub at 1, the room's scene at 2 and a stand-in for the game bar overlay at
// its own index, so restarts that reload the scene with its overlay can be
// followed; and an orthographic main camera for the screen and world
// conversions of pointer tests.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "shell/ad_manager.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"
#include "toys/tactile/base/tests/toy_test_util.h"

namespace toys::physics::testing {

using toys::testing::MakeCamera;

// A hidden warning pop-up for an entry's gameplay-ad countdown, which starts
// (and restarts) from `seconds`.
inline void AddAdPopUp(engine::Scene& scene, shell::GameplayAdCountdown& countdown, float seconds) {
  engine::GameObject& popup = scene.Create("AdPopUp");
  popup.SetActive(false);
  countdown.commercialAdPopUp = &popup;
  countdown.delayPopUpDisplay = seconds;
  countdown.resetTime = seconds;
}

// The screen pixel of a world point through the main camera.
inline engine::Vector2 ScreenOf(engine::Vector3 world) {
  engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

class RoomHarness {
 public:
  RoomHarness(std::string scene, engine::SceneRecipe recipe) : scene_(std::move(scene)) {
    shell::testing::ShellHarnessOptions o;
    o.scenes.push_back({scene_, std::move(recipe)});
    for (int i = 3; i < shell::kGameBarOverlayIndex; ++i)
      o.scenes.push_back({i == shell::kHomeTransitionIndex ? shell::kHomeTransitionName : "",
                          [](engine::Scene&) {}});
    o.scenes.push_back(
        {shell::kGameBarOverlayName, [](engine::Scene& s) { s.Create("GameBarOverlayStandIn"); }});
    shell_ = std::make_unique<shell::testing::ShellHarness>(std::move(o));
  }

  shell::testing::ShellHarness& shell() { return *shell_; }
  engine::Engine& engine() { return shell_->engine(); }
  void Frame() { shell_->Frame(); }
  void Frames(int n) { shell_->Frames(n); }
  void Advance(double s) { shell_->Advance(s); }
  bool RunUntil(const std::function<bool()>& done, double max_seconds) {
    return shell_->harness().RunUntil(done, max_seconds);
  }

  // Starts the services, with every ad slot filled unless asked not to.
  void Boot(bool with_ads = true) {
    shell_->Boot();
    if (with_ads) {
      ASSERT_TRUE(shell_->StartAds());
      shell_->FinishAllLoads();
    }
  }
  // Opens the room's scene and runs one frame.
  void OpenRoom() {
    engine().sceneLoaded.AddListener(
        [this](engine::Scene& s, engine::LoadSceneMode) { ++loads_[s.name()]; });
    engine().LoadSceneNow(engine().BuildIndexOf(scene_), engine::LoadSceneMode::Single);
    Frame();
    ASSERT_EQ(shell_->ActiveSceneName(), scene_);
  }
  void Open(bool with_ads = true) {
    Boot(with_ads);
    OpenRoom();
  }

  // How many times a scene was loaded since Open (the first load counts).
  int Loads(const std::string& name) const {
    auto it = loads_.find(name);
    return it == loads_.end() ? 0 : it->second;
  }
  int RoomLoads() const { return Loads(scene_); }
  int OverlayLoads() const { return Loads(shell::kGameBarOverlayName); }

  // The placement of the interstitial now on screen ("" when none), closing it.
  std::string TakeShownInterstitial() {
    if (!shell_->ads().ShownAdUnit()) return "";
    shell::AdManager* ads = shell::AdManager::Instance();
    std::string placement = ads ? ads->adLocation : "?";
    shell_->ads().CloseAd();
    shell_->Frame();
    shell_->FinishAllLoads();
    return placement;
  }

 private:
  std::string scene_;
  std::unique_ptr<shell::testing::ShellHarness> shell_;
  std::map<std::string, int> loads_;
};

}  // namespace toys::physics::testing

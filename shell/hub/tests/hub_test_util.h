#pragma once
// A fixture for the hub's tests: the shell's authored scenes on the shell
// harness (scripted ads, recording analytics), with stand-in entry scenes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "shell/ad_manager.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/main_menu.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"

namespace shell::hubtest {

// A stand-in for an entry's scene: one object named after the scene.
inline void BuildFixtureEntry(engine::Scene& scene) { scene.Create(scene.name() + "Root"); }

inline EntryScene Fixture(const std::string& name, engine::SceneRecipe recipe = BuildFixtureEntry) {
  EntryScene e;
  e.name = name;
  e.recipe = std::move(recipe);
  return e;
}

struct HubOptions {
  std::vector<EntryScene> entries;
  bool network_reachable = true;
};

class HubHarness {
 public:
  explicit HubHarness(HubOptions o = {}) {
    engine::BuildList list = content::MakeBuildList(o.entries);
    testing::ShellHarnessOptions so;
    so.startup_extra = content::BuildSplash;
    so.main_menu = list[kMainMenuIndex].recipe;
    so.network_reachable = o.network_reachable;
    for (size_t i = 2; i < list.size(); ++i) so.scenes.push_back(list[i]);
    shell_ = std::make_unique<testing::ShellHarness>(std::move(so));
  }

  testing::ShellHarness& shell() { return *shell_; }
  engine::Engine& engine() { return shell_->engine(); }
  std::string Active() { return shell_->ActiveSceneName(); }
  void Advance(double s) { shell_->Advance(s); }
  void Frames(int n) { shell_->Frames(n); }
  bool Press(const std::string& name) { return shell_->harness().Press(name); }

  // Start-up through the splash to the hub, with the ads service running
  // and every slot filled.
  void BootToHub(bool with_ads = true) {
    shell_->Boot();
    if (with_ads) {
      ASSERT_TRUE(shell_->StartAds());
      shell_->FinishAllLoads();
    }
    shell_->harness().RunUntil([this] { return Active() == kMainMenuSceneName; }, 6);
    ASSERT_EQ(Active(), kMainMenuSceneName);
    Frames(2);
  }

  // A later run on the same data folder.
  void Restart() { shell_->Restart(); }

  // The placement of the interstitial the last step put on screen (closing
  // it and refilling the slots), or "" when none was shown.
  std::string TakeShownInterstitial() {
    if (!shell_->ads().ShownAdUnit()) return "";
    std::string placement = AdManager::Instance() ? AdManager::Instance()->adLocation : "?";
    shell_->ads().CloseAd();
    shell_->Frame();
    shell_->FinishAllLoads();
    return placement;
  }

  // Presses an entry's hub button and waits for the entry with its overlay.
  void OpenEntry(const std::string& argument, const std::string& scene) {
    std::string button = "Entry_";
    for (char c : argument)
      if (c != ' ') button += c;
    ASSERT_TRUE(Press(button)) << button;
    Advance(1.6);
    ASSERT_EQ(Active(), scene);
    ASSERT_NE(engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
  }
  void OpenEntry(const std::string& scene) { OpenEntry(scene, scene); }

  // The overlay's home button, through the transition to the hub.
  void GoHome() {
    ASSERT_TRUE(Press("btnHome"));
    Frames(1);
    ASSERT_EQ(Active(), kHomeTransitionName);
    Advance(1.6);
    ASSERT_EQ(Active(), kMainMenuSceneName);
    Frames(2);
  }

  engine::GameObject* Find(const std::string& name) {
    engine::GameObject* found = nullptr;
    engine().ForEachObject(
        [&](engine::GameObject& go) {
          if (go.name() == name) found = &go;
          return found == nullptr;
        },
        true);
    return found;
  }

 private:
  std::unique_ptr<testing::ShellHarness> shell_;
};

}  // namespace shell::hubtest

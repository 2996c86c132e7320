#pragma once
// The one include a room (a game or a toy of the hub) needs of the app:
//
// - its entry registration: label, tab, icon, fixed build index, inner scenes
//   (shell/hub/entry_scenes.h), made once in its content library:
//     const shell::room::Registration kEntry{
//         {.name = "BubbleShooter", .recipe = BuildBubbleShooter, .label = "Bubble Shooter"}};
// - the ad placements: ShowTopBanner, ShowInterstitial, ShowRewarded below;
// - the way home: GoHome, and LoadSceneOrGoHome for a scene by name;
// - the progress store (DataController: levels, unlocks, chosen items) and the
//   hub's settings keys (keys:: below);
// - the overlay keeper LoadsceneAdditive, for a room's menu scene;
// - the screen builders (engine/ui/build.h) and the app's look (look.h).
//
// Every call works without the app's services (a room's own tests): ads are
// then skipped and reported as not shown.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/build.h"
#include "shell/data_controller.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/hub/scene_loaders.h"
#include "shell/room/look.h"

namespace shell::room {

using Entry = EntryScene;
using Registration = EntryRegistration;

// ---- Ads ----------------------------------------------------------------------

// The top banner, without a callback.
void ShowTopBanner();
// An interstitial for `placement` after `delay` unscaled seconds: the first
// ready one of the service's interstitial slots, or none.
void ShowInterstitial(const std::string& placement, float delay = 0);
// The same on every other call of the run (1st, 3rd, ...), one count shared
// with the hub's entry buttons and the game bar's home button.
void ShowInterstitialAlternating(const std::string& placement, float delay = 0);
// A rewarded ad for `placement`; `reward` runs once it is earned, unless
// `owner` is gone by then. False when there is no ads service (nothing shown).
bool ShowRewarded(const engine::Object& owner, std::function<void()> reward,
                  const std::string& placement);

// ---- The way home --------------------------------------------------------------

// What the game bar's home button does: the alternating "HomeBtn"
// interstitial, the run's start state put back, the transition to the hub.
void GoHome();

// ---- The hub's settings keys ------------------------------------------------------

namespace keys {
// The entry opened last (the hub scrolls back to its row).
inline constexpr const char* kSceneName = "SceneName";
// Present once an entry has been opened.
inline constexpr const char* kEnableAd = "EnableAd";
// The pop-it set chosen last (DataController::PopItType).
inline constexpr const char* kPopItType = "popItType";
}  // namespace keys

}  // namespace shell::room

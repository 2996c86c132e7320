#pragma once
// In the window, a full-screen ad of the simulated ad network is drawn as a
// placeholder with a close button (and, for a rewarded ad, the time left
// until it pays).
//
// The ad takes the pointer for itself, as a phone's full-screen ad does: from
// the window's event path (not the engine's input), every press that begins
// while the ad is up goes to the placeholder, with all its moves and its
// release, even when the ad closes in between. So the click on the close
// button reaches nothing under it, and the game's own input switches (the
// event system, a game's input lock) are never touched. A press the game took
// before the ad came up still gets its release. Keys likewise: a key pressed
// while the ad is up is the ad's, and the back key (Escape) closes it.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/immediate_gui.h"

namespace platform {
class DesktopBackend;
}

namespace app {

// The placeholder's controls on a screen of `width` x `height` pixels: the
// full-screen backdrop with the title, the reward line (only when
// `reward_line` is not empty) and the close button. Every text fits its box.
struct AdPlaceholderLayout {
  engine::ImmediateControl backdrop;
  engine::ImmediateControl reward;
  engine::ImmediateControl close;
  bool hasReward = false;
};
AdPlaceholderLayout LayoutAdPlaceholder(float width, float height, const std::string& title,
                                        const std::string& reward_line);
// The close button's box (GUI space: pixels from the top-left, y down).
engine::Rect AdCloseButtonRect(float width, float height);

// Draws the placeholder over the engine's frames and takes the window's
// pointer events while an ad is up. The window must outlive the engine's
// services (it is detached when the placeholder goes).
void InstallAdPlaceholder(engine::Engine& engine, platform::DesktopBackend& window);

}  // namespace app

#pragma once
// The unlock of a skin, board or other item by a rewarded ad, held by the
// entry's controller: selecting a locked item asks for a rewarded ad; the
// reward stores the unlock flag in the progress store and selects the item.
// A reward that arrives after the controller is gone is dropped.
//
//   RewardedItemUnlock unlock{*this};   // a member of the controller
//   unlock.kind = UnlockFamily::Spinner();
//   unlock.placement = "UnlockSpinner";
//   unlock.storeSelection = ...; unlock.apply = [this](int i) { ApplySkin(i); };
//   unlock.eventPrefix = "Spinner_";
//   void OnSkinButton(int i) { unlock.Select(i); }   // bound to the item buttons
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace shell {

// One unlock family of the progress store: its test and its store.
struct UnlockFamily {
  std::function<bool(int)> isUnlocked;
  std::function<void(int)> unlock;

  static UnlockFamily WrapBubble();
  static UnlockFamily Spinner();
  static UnlockFamily TrisBoard();
  static UnlockFamily KnifeHit();
  static UnlockFamily BalloonPumping();
  static UnlockFamily Slim();
  static UnlockFamily StretchBall();
};

class RewardedItemUnlock {
 public:
  // `owner` is the behaviour that holds this helper; its end drops a late reward.
  explicit RewardedItemUnlock(engine::Behaviour& owner) : owner_(owner) {}
  RewardedItemUnlock(const RewardedItemUnlock&) = delete;
  RewardedItemUnlock& operator=(const RewardedItemUnlock&) = delete;

  // Per instance.
  UnlockFamily kind;
  std::string placement;
  // Stores the chosen item in the progress store, where the kind has a kept selection.
  std::function<void(int)> storeSelection;
  // The entry's apply step (move the selection mark, rebuild, reload, ...).
  std::function<void(int)> apply;
  // Design event prefix; empty: no event.
  std::string eventPrefix;
  // The items' watch-ad icons, by index (optional).
  std::vector<engine::Ref<engine::GameObject>> watchAdIcons;

  // The locked item asked for last.
  int rememberedIndex = -1;

  // Selects item i: a locked item asks for a rewarded ad; an unlocked one is applied.
  void Select(int i);
  // The reward: stores the remembered item's flag and selects it.
  void OnReward();
  // Hides the watch-ad icon of every item whose flag is present.
  void HideUnlockedIcons();

 private:
  void ApplySelection(int i);
  engine::Behaviour& owner_;
};

}  // namespace shell

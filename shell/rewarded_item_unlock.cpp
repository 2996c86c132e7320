/*
 * Applies an unlocked item at once, and for a locked one remembers its index and asks for a
 * rewarded ad. The reward stores the flag and runs the same selection again, which now finds the
 * item unlocked. Flags are reached only through the family's pair of functions, so one flow serves
 * every kind of item.
 */
#include "shell/rewarded_item_unlock.h"

#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"

namespace shell {

UnlockFamily UnlockFamily::WrapBubble() {
  return {&DataController::GetUnlockWrapBubble, &DataController::SetUnlockWrapBubbles};
}
UnlockFamily UnlockFamily::Spinner() {
  return {&DataController::GetUnlockSpinner, &DataController::SetUnlockSpinner};
}
UnlockFamily UnlockFamily::TrisBoard() {
  return {&DataController::GetUnlockTrisBoard, &DataController::SetUnlockTrisBoard};
}
UnlockFamily UnlockFamily::KnifeHit() {
  return {&DataController::GetUnlockKnifeHit, &DataController::SetUnlockKnifeHit};
}
UnlockFamily UnlockFamily::BalloonPumping() {
  return {&DataController::GetUnlockBalloonPumping, &DataController::SetUnlockBalloonPumping};
}
UnlockFamily UnlockFamily::Slim() {
  return {&DataController::GetUnlockSlim, &DataController::SetUnlockSlim};
}
UnlockFamily UnlockFamily::StretchBall() {
  return {&DataController::GetUnlockStretchBall, &DataController::SetUnlockStretchBall};
}

void RewardedItemUnlock::Select(int i) {
  // A family without a test counts as unlocked.
  bool unlocked = kind.isUnlocked ? kind.isUnlocked(i) : true;
  if (!unlocked) {
    // The latest request wins: asking for 3 and then 5 leaves 5 to be unlocked by whichever reward
    // arrives.
    rememberedIndex = i;
    if (AdManager* ads = AdManager::Instance())
      ads->ShowRewarded(RewardCallback(owner_, [this] { OnReward(); }), placement);
    return;
  }
  ApplySelection(i);
}

void RewardedItemUnlock::OnReward() {
  if (rememberedIndex < 0) return;
  // Must come before Select, which would otherwise find the item still locked and ask for another
  // ad.
  if (kind.unlock) kind.unlock(rememberedIndex);
  Select(rememberedIndex);
}

void RewardedItemUnlock::ApplySelection(int i) {
  if (storeSelection) storeSelection(i);
  if (i >= 0 && i < static_cast<int>(watchAdIcons.size()) && watchAdIcons[i])
    watchAdIcons[i]->SetActive(false);
  if (apply) apply(i);
  // Prefix "Spinner_" and item 2 give the event "Spinner_2".
  if (!eventPrefix.empty()) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance())
      analytics->CustomEvent(eventPrefix + std::to_string(i));
  }
}

void RewardedItemUnlock::HideUnlockedIcons() {
  if (!kind.isUnlocked) return;
  for (size_t i = 0; i < watchAdIcons.size(); ++i)
    if (watchAdIcons[i] && kind.isUnlocked(static_cast<int>(i))) watchAdIcons[i]->SetActive(false);
}

}  // namespace shell

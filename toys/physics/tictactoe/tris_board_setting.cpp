/*
 * Runs the scene around the boards: choosing skins, raising the result panels and timing the ads.
 * A skin choice goes through the unlock helper, which calls ApplySkin once the skin is available.
 * A finished board starts ShowCongrats or ShowDefeated, and the isGameOver flag they set stops the
 * countdown until Continue clears it.
 */
#include "toys/physics/tictactoe/tris_board_setting.h"

#include <string>

#include "engine/log/log.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"

namespace toys {

void TrisBoardSetting::Awake() {
  instance_ = this;
  unlock_.kind = shell::UnlockFamily::TrisBoard();
  unlock_.placement = "UnlockTrisBoard";
  unlock_.apply = [this](int index) { ApplySkin(index); };
}

void TrisBoardSetting::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void TrisBoardSetting::Start() {
  unlock_.watchAdIcons = AdsIcon;
  unlock_.HideUnlockedIcons();
  if (auto* analytics = shell::AnalyticsManager::instance())
    analytics->CustomEvent("TrisBoard" + std::to_string(TrisBoardIndex));
}

void TrisBoardSetting::Update() {
  if (!isGameOver) countdown.Tick();
}

void TrisBoardSetting::ChangeTrisBoard(int index) {
  if (index < 0 || index >= static_cast<int>(TrisBoards.size())) {
    engine::Log::Errorf("TrisBoard: no skin ", index, " among ", TrisBoards.size());
    return;
  }
  unlock_.watchAdIcons = AdsIcon;
  // Set for a locked skin only, and before Select, so UnlockTrisBoard can hand the index on to the
  // reward.
  if (!shell::DataController::GetUnlockTrisBoard(index)) TrisBoardIndex = index;
  unlock_.Select(index);
}

void TrisBoardSetting::UnlockTrisBoard() {
  unlock_.rememberedIndex = TrisBoardIndex;
  unlock_.OnReward();
}

// The unlocked branch of a skin change (the unlock has already hidden the
// skin's ad icon): every board hidden and reset, then the chosen one shown.
void TrisBoardSetting::ApplySkin(int index) {
  for (size_t i = 0; i < TrisBoards.size(); ++i) {
    // Entries may be null and the other lists shorter than TrisBoards, so each is tested by
    // itself.
    if (TrisBoards[i]) TrisBoards[i]->SetActive(false);
    if (i < trisControllers.size() && trisControllers[i]) trisControllers[i]->Ripeti();
    if (i < SelectionImage.size() && SelectionImage[i]) SelectionImage[i]->SetActive(false);
  }
  auto at = static_cast<size_t>(index);
  if (TrisBoards[at]) TrisBoards[at]->SetActive(true);
  if (at < SelectionImage.size() && SelectionImage[at]) SelectionImage[at]->SetActive(true);
}

engine::Routine TrisBoardSetting::ShowCongrats() { return ShowPanel(congratsPanel); }
engine::Routine TrisBoardSetting::ShowDefeated() { return ShowPanel(defeatedPanel); }

engine::Routine TrisBoardSetting::ShowPanel(engine::Ref<engine::GameObject> panel) {
  // The routine runs on the board that started it, so this object may be destroyed during the
  // wait; the reference is tested before any member is used.
  engine::Ref<TrisBoardSetting> self(this);
  co_await engine::Seconds(panelDelay);
  if (!self) co_return;
  if (panel) panel->SetActive(true);
  isGameOver = true;
}

void TrisBoardSetting::Continue() {
  isGameOver = false;
  if (congratsPanel) congratsPanel->SetActive(false);
  if (defeatedPanel) defeatedPanel->SetActive(false);
  currentIndex += 1;
  if (currentIndex > 1) {
    // Starting again from -1 makes later requests three presses apart, while the first comes on
    // the second press.
    currentIndex = -1;
    shell::AdManager::StartInterstitial("TrisBoard_ConinueBtn", 0);
  }
}

}  // namespace toys

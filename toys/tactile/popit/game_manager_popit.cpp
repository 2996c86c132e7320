/*
 * Decides which pop-it set and shape is on screen and keeps the unlocks. Start turns the hub's
 * choice into a set index, opens the first shape and selects it by the same SelectShape the
 * buttons use. SelectShape either swaps the active object or, for a locked shape, requests a
 * rewarded ad; the reward stores the unlock and calls SelectShape again, with PopItname carrying
 * the name across. The progress store, ads and analytics may each be absent and are checked before
 * use.
 */
#include "toys/tactile/popit/game_manager_popit.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"
#include "shell/hub/game_bar.h"
#include "toys/tactile/popit/popit_controller.h"

namespace toys {

namespace {
// The hub's set names, the set each shows and its text in the analytics event.
struct SetChoice {
  // Compared exactly, including case: "PopIt Animals" but "Popit Vessels".
  const char* hubName;
  int index;
  const char* type;
};
constexpr SetChoice kSetChoices[] = {{"PopIt Animals", 0, "_Animals_"},
                                     {"Popit Vessels", 1, "_Vessels_"},
                                     {"Popit Food", 2, "_Food_"}};

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  // Empty references are skipped, so a scene may leave out a picker, badge or hand.
  if (go) go->SetActive(on);
}
}  // namespace

GameManagerPopIt::GameManagerPopIt() : countdown(PopItFlipCountdown()) {}

void GameManagerPopIt::Awake() { instance_ = this; }

void GameManagerPopIt::OnDestroy() {
  // Another manager may have taken the slot already; only the current holder clears it.
  if (instance_.get() == this) instance_ = nullptr;
}

bool GameManagerPopIt::ShapeUnlocked(const std::string& name) {
  // Without the progress store nothing can be locked or kept.
  if (shell::DataController* store = shell::DataController::Instance())
    return store->GetUnlockPopIt(name);
  return true;
}

void GameManagerPopIt::StoreShapeUnlocked(const std::string& name) {
  if (shell::DataController* store = shell::DataController::Instance()) store->SetUnlockPopIt(name);
}

PopItGamesData* GameManagerPopIt::CurrentSet() {
  if (popItGameindex < 0 || popItGameindex >= static_cast<int>(popItGamesData.size()))
    return nullptr;
  // Points into the vector, so it must not be kept while sets are being added.
  return &popItGamesData[popItGameindex];
}

void GameManagerPopIt::Start() {
  const std::string chosen = shell::DataController::PopItType();
  // If no name matches, the index and type keep their authored values.
  for (const SetChoice& c : kSetChoices) {
    if (chosen != c.hubName) continue;
    popItGameindex = c.index;
    type = c.type;
  }
  if (!shell::DataController::Instance())
    engine::Log::Error("GameManagerPopIt: no progress store; every shape is open and none is kept");
  PopItGamesData* set = CurrentSet();
  if (!set) {
    engine::Log::Errorf("GameManagerPopIt: no pop-it set ", popItGameindex, " (the scene has ",
                        popItGamesData.size(), "); showing set 0");
    popItGameindex = 0;
    set = CurrentSet();
  }
  // The set can still be null here, when the scene has no sets at all.
  if (!set || set->Shapes.empty() || !set->Shapes[0]) {
    engine::Log::Error("GameManagerPopIt: the pop-it set has no shapes");
    return;
  }

  const std::string first = set->Shapes[0]->name();
  // Stored before selecting, or SelectShape would find the first shape locked and ask for an ad.
  if (!ShapeUnlocked(first)) StoreShapeUnlocked(first);
  SelectShape(first);
  SetActive(set->popItParent, true);
  SetActive(set->SelectionScrollView, true);

  for (size_t k = 0; k < set->isShapeUnlock.size(); ++k) {
    if (!set->isShapeUnlock[k]) continue;
    if (k + 1 < set->Shapes.size() && set->Shapes[k + 1]) {
      const std::string& name = set->Shapes[k + 1]->name();
      StoreShapeUnlocked(name);
      engine::Log::Info(name);
    }
    // SelectShape updated the badges before these free shapes were stored, so theirs are hidden
    // here.
    if (k < set->ADImages.size()) SetActive(set->ADImages[k], false);
  }

  if (shell::AdManager* ads = shell::AdManager::Instance()) ads->ShowBanner();
  // For example, type "_Animals_" and a shape named Bear give "PopitType__Animals_Bear".
  if (shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance())
    analytics->CustomEvent("PopitType_" + type + PopItname);

  // The tutorial hand is up only until the tutorial has been done once.
  SetActive(Tutorialhand, !engine::Prefs::HasKey("tutorialFidget"));
}

void GameManagerPopIt::Update() { countdown.Tick(); }

void GameManagerPopIt::SelectShape(const std::string& name) {
  // Recorded even for a locked shape, because the reward later reads it.
  PopItname = name;
  PopItGamesData* set = CurrentSet();
  if (!set) return;
  bool known = std::any_of(set->Shapes.begin(), set->Shapes.end(),
                           [&](const auto& shape) { return shape && shape->name() == name; });
  if (!known) {
    engine::Log::Errorf("GameManagerPopIt: the set has no shape named '", name, "'");
    for (auto& shape : set->Shapes) SetActive(shape, false);
    return;
  }
  if (!ShapeUnlocked(name)) {
    // Returns before anything is hidden, so the shape on screen stays while the ad is requested.
    WatchVideoAd();
    return;
  }
  // Hidden first, then shown: showing a shape resets it.
  for (auto& shape : set->Shapes) SetActive(shape, false);
  for (auto& shape : set->Shapes)
    if (shape && shape->name() == name) shape->SetActive(true);
  for (size_t k = 0; k < set->ADImages.size(); ++k) {
    if (k + 1 < set->Shapes.size() && set->Shapes[k + 1] &&
        ShapeUnlocked(set->Shapes[k + 1]->name()))
      SetActive(set->ADImages[k], false);
  }
}

void GameManagerPopIt::Home() { shell::btnHome::GoHome(shell::btnHome::HomeAd::None); }

void GameManagerPopIt::WatchVideoAd() {
  if (shell::AdManager* ads = shell::AdManager::Instance())
    ads->ShowRewarded(shell::RewardCallback(*this, [this] { PlayLevelAfterVideoAd(); }),
                      "UnlockPopit");
}

void GameManagerPopIt::PlayLevelAfterVideoAd() { StartRoutine(UnlockAfterReward()); }

engine::Routine GameManagerPopIt::UnlockAfterReward() {
  co_await engine::Seconds(0.3f);
  // Must precede SelectShape, which would otherwise request another ad.
  StoreShapeUnlocked(PopItname);
  SelectShape(PopItname);
}

}  // namespace toys

/*
 * Runs the hub screen: it places the entry list, switches tabs, shows panels and opens entries.
 * Opening an entry checks the build, stores the scene name in the preferences, and starts a
 * routine that shows the loading panel before loading the scene and the bar. The stored name is
 * read again when a hub starts, which brings the list back to the row last used. Preference keys
 * also remember across runs whether the tutorial, the rating and the first opening have happened.
 */
#include "shell/hub/main_menu.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"
#include "shell/hub/run_start_state.h"
#include "shell/hub/scene_flow.h"
#include "shell/hub/store_page.h"

namespace shell {
namespace {

using engine::Prefs;

// ScrollAnimation compares its target with these constants by exact equality, which holds because
// Selection copies them unchanged.
constexpr float kGamesScroll = 1.0f;
constexpr float kToysScroll = 0.55f;
constexpr float kScrollSeconds = 0.3f;

struct AnchorRow {
  float y;
  std::vector<const char*> scenes;
};

// Scene names must match exactly, case included. The y values also serve as the keys of
// MainMenu::rowPositions, so changing one here means changing it there.
const std::array<AnchorRow, 3>& AnchorRows() {
  static const std::array<AnchorRow, 3> rows = {{
      {1353,
       {"FidgetSpinner", "PianoScene", "BallCollector", "MiniGolf", "StretchBall", "ToysTrade",
        "GameMatch"}},
      {2852,
       {"Slimy", "HydrolicPress", "PipePuzzle", "ToothPaste", "GoFarming", "Firework",
        "WoodSmasher", "Cleanthewindow"}},
      {4334,
       {"BubblePop", "WaterRipple", "BrickBreaker", "BalloonPop", "Mediation", "DrawingBoard",
        "pendulum", "lampbutton", "penWriting", "LampScene", "2dBalls"}},
  }};
  return rows;
}

void ShowTopBanner() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
}

void DesignEvent(const std::string& name) {
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->CustomEvent(name);
}

bool IsPopItSet(const std::string& name) {
  return name == "PopIt Animals" || name == "Popit Vessels" || name == "Popit Food";
}

}  // namespace

MainMenu* MainMenu::Instance() {
  // The reference is looked up again once it is empty, for example after OnDestroy has reset it.
  if (!instance_) instance_ = engine::FindObjectOfType<MainMenu>(true);
  return instance_.get();
}

float MainMenu::ScrollAnchorFor(const std::string& sceneName) {
  for (const AnchorRow& row : AnchorRows())
    for (const char* scene : row.scenes)
      if (sceneName == scene) return row.y;
  return 0;
}

void MainMenu::Awake() {
  // An instance that is already set is kept, so a second menu does not take its place.
  if (!instance_) instance_ = this;
  // The first hub of a run comes before any entry: what the engine holds
  // now is what the run started with (the start-up scene may have noted it
  // already).
  RememberRunStartState(gameObject().engine());
}

void MainMenu::OnDestroy() {
  // Only the menu that is stored clears the reference; another one being destroyed leaves it
  // intact.
  if (instance_.get() == this) instance_.Reset();
}

void MainMenu::Start() {
  // TutorialHand writes the key at its very end, after 1 + 5 seconds, so a run that ends sooner
  // shows the hand again next time.
  if (!Prefs::HasKey("HandShows")) StartRoutine(TutorialHand());
  if (ButtonContainer) {
    float anchor = ScrollAnchorFor(Prefs::GetString("SceneName"));
    // The table's anchor is a key here, not the final position. "MiniGolf" gives 1353; if
    // rowPositions maps 1353 to 900, the list goes to 900, and without a mapping it stays at 1353.
    if (auto it = rowPositions.find(anchor); it != rowPositions.end()) anchor = it->second;
    ButtonContainer->SetAnchoredPosition({0, anchor});
  }
  engine::Physics2D::SetGravity({0, -9.8f});
  ShowTopBanner();
}

engine::Routine MainMenu::TutorialHand() {
  engine::Log::Info("Hand Shows");
  co_await engine::Seconds(1);
  SetActive(Hand, true);
  co_await engine::Seconds(5);
  SetActive(Hand, false);
  Prefs::SetString("HandShows", "Done");
  ShowTopBanner();
}

bool MainMenu::CanOpen(const std::string& sceneName) const {
  // This also refuses an empty name and the shell's own scenes, so those end in the same logged
  // error although they may be in the build.
  if (IsEntryInBuild(gameObject().engine(), sceneName)) return true;
  engine::Log::Errorf("MainMenu: the entry scene '", sceneName,
                      "' is not in the build; staying in the hub");
  return false;
}

void MainMenu::BtnGotoScene(const std::string& sceneName) {
  if (!CanOpen(sceneName)) return;
  Prefs::SetString("SceneName", sceneName);
  StartRoutine(LoadingIEnumerator(sceneName));
  DesignEvent("Game_" + sceneName);
  ClickSound();
  // Tested before the key is written below, so the first opening ever asks for no interstitial.
  // Opening a toy writes the key too, so a game opened after it does ask.
  if (Prefs::HasKey("EnableAd")) {
    if (AdManager* ads = AdManager::Instance()) ads->Show_InterstitialAdAlter(sceneName + "_In", 0);
  }
  Prefs::SetString("EnableAd", "Enable");
}

void MainMenu::BtnGotoSceneToys(const std::string& sceneName) {
  bool pop_it = IsPopItSet(sceneName);
  std::string scene = pop_it ? "PopItFidget" : sceneName;
  // Checked before anything is stored, so a refused press changes neither the pop-it type nor the
  // remembered scene.
  if (!CanOpen(scene)) return;
  if (pop_it) DataController::SetPopItType(sceneName);
  // For the pop-it sets this stores the shared scene "PopItFidget", while the chosen set is kept
  // by DataController. The event below reports the set, for example "Toys_Popit Food".
  Prefs::SetString("SceneName", scene);
  StartRoutine(LoadingIEnumerator(scene));
  DesignEvent("Toys_" + (scene == "PopItFidget" ? DataController::PopItType() : scene));
  ClickSound();
  Prefs::SetString("EnableAd", "Enable");
}

// The name is taken by value because the routine goes on after its caller has returned; a
// reference could dangle after the first co_await.
engine::Routine MainMenu::LoadingIEnumerator(std::string name) {
  engine::Time::SetTimeScale(1);
  SetActive(LoadingPanel, true);
  co_await engine::Seconds(1.5);
  // The single load has to be requested first: it replaces what is loaded, so an overlay added
  // before it would be lost.
  engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
  engine::SceneManager::LoadScene(kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
}

void MainMenu::Selection(const std::string& type) {
  // Presses during a running animation are dropped, not queued, so two animations never move the
  // scrollbar at once.
  if (isScrolling) return;
  if (type == "Games")
    targetScrollValue = kGamesScroll;
  else if (type == "Toys")
    targetScrollValue = kToysScroll;
  else
    return;
  StartRoutine(ScrollAnimation());
}

void MainMenu::SetTabLook(engine::Button* button, bool selected) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>())
    image->sprite = selected ? selectedSprite : UnselectSprite;
  if (engine::Transform* label = button->transform().GetChild(0)) {
    if (auto* text = label->gameObject().GetComponent<engine::Text>())
      text->color = selected ? selectedTextColor : unSelectTextColor;
  }
}

engine::Routine MainMenu::ScrollAnimation() {
  isScrolling = true;
  float start = _scrollbar ? _scrollbar->value() : 0.f;
  // Copied so that the tab looks and the whole movement use one target even if the public field
  // changes meanwhile.
  float target = targetScrollValue;
  if (target == kGamesScroll) {
    SetTabLook(GameBtn.get(), true);
    SetTabLook(ToysBtn.get(), false);
  } else if (target == kToysScroll) {
    SetTabLook(ToysBtn.get(), true);
    SetTabLook(GameBtn.get(), false);
  }
  float elapsed = 0;
  while (elapsed < kScrollSeconds) {
    // Linear interpolation: halfway, at 0.15 of 0.3 seconds, t is 0.5, and a move from 1.0 to 0.55
    // stands at 0.775.
    float t = engine::mathf::Clamp01(elapsed / kScrollSeconds);
    if (_scrollbar) _scrollbar->SetValue(start + t * (target - start));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The last step in the loop still has t below 1, so the exact end value is set here.
  if (_scrollbar) _scrollbar->SetValue(target);
  isScrolling = false;
}

void MainMenu::SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void MainMenu::BtnOptions() {
  SetActive(OptionsPanel, true);
  SetActive(QuitPanel, false);
  ShowTopBanner();
}

void MainMenu::BtnOptionsBack() {
  SetActive(OptionsPanel, false);
  SetActive(QuitPanel, false);
  ShowTopBanner();
}

// The quit and options panels exclude each other: opening one closes the other, and both back
// buttons close the two together.
void MainMenu::QuitOptions() {
  SetActive(QuitPanel, true);
  SetActive(OptionsPanel, false);
  ShowTopBanner();
}

void MainMenu::QuitOptionsBack() {
  SetActive(OptionsPanel, false);
  SetActive(QuitPanel, false);
  AdManager::StartInterstitial("QuitPanel_Cross", 0);
}

void MainMenu::QuitGame() { engine::Application::Quit(); }

void MainMenu::ShowRateUsPanel() {
  // Only RateUs writes this key. After NoThanks the panel can therefore appear again on a later
  // call.
  if (Prefs::HasKey("FeedBack")) return;
  StartRoutine(RateUsPanelDelayed());
}

engine::Routine MainMenu::RateUsPanelDelayed() {
  co_await engine::Seconds(1);
  SetActive(RateUsPanel, true);
  ShowTopBanner();
}

void MainMenu::RateUs() {
  Prefs::SetString("FeedBack", "Done");
  StorePage::Open();
  SetActive(RateUsPanel, false);
  DesignEvent("RateUsClick");
}

void MainMenu::NoThanks() {
  SetActive(RateUsPanel, false);
  ShowTopBanner();
}

void MainMenu::CustomLink() { StorePage::Open(); }

void MainMenu::ClickSound() {
  // The empty check keeps the random pick from indexing into a list without clips.
  if (!AudioSourceUi || AudioClipsUi.empty()) return;
  int pick = engine::Random::Range(0, static_cast<int>(AudioClipsUi.size()));
  AudioSourceUi->PlayOneShot(AudioClipsUi[pick]);
}

void MainMenu::BannerDisplay() { ShowTopBanner(); }

}  // namespace shell

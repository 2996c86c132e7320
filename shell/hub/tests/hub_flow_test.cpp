// The hub and the scene flow between hub and entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/physics2d/physics2d.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "shell/data_controller.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/scene_loaders.h"
#include "shell/hub/store_page.h"
#include "shell/hub/tests/hub_test_util.h"

namespace shell::hubtest {
namespace {

using engine::Prefs;

// KnifeHit and TrisBoard serve as Games entries and Cleanthewindow as a Toys entry. Several of
// these also have their own scroll row in the hub.
HubOptions StandardEntries() {
  HubOptions o;
  o.entries = {Fixture("KnifeHit"), Fixture("TrisBoard"),   Fixture("Cleanthewindow"),
               Fixture("2dBalls"),  Fixture("PopItFidget"), Fixture("FidgetSpinner")};
  return o;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Alternating Games entries and home presses: which of them put an
// interstitial on screen, in order.
std::vector<std::string> AlternateEntriesAndHome(HubHarness& h, int rounds) {
  // Each round adds two items, first the entry's placement and then the home press's, with an
  // empty string where nothing was shown. Three rounds therefore give six items.
  std::vector<std::string> shown;
  for (int i = 0; i < rounds; ++i) {
    // Even rounds open KnifeHit and odd rounds TrisBoard, so the placement names tell the rounds
    // apart.
    h.OpenEntry(i % 2 ? "TrisBoard" : "KnifeHit");
    shown.push_back(h.TakeShownInterstitial());
    h.GoHome();
    shown.push_back(h.TakeShownInterstitial());
  }
  return shown;
}

TEST(HubFlow, FirstRunOnlyTheHomePressesAskForAnInterstitial) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  EXPECT_FALSE(Prefs::HasKey("EnableAd"));
  // The first entry makes no request because "EnableAd" is not stored yet. Home is then request 1
  // and shows, the second entry is request 2 and is skipped, and the second home press is request
  // 3 and shows. Every later entry falls on an even request in the same way.
  EXPECT_EQ(AlternateEntriesAndHome(h, 3),
            (std::vector<std::string>{"", "HomeBtn", "", "HomeBtn", "", "HomeBtn"}));
  EXPECT_EQ(Prefs::GetString("EnableAd"), "Enable");
}

TEST(HubFlow, LaterRunOnlyTheGamesEntriesAskWithTheirPlacement) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  // Opening an entry before the restart is what makes the next run a later one, with "EnableAd"
  // already stored.
  h.OpenEntry("KnifeHit");
  h.Restart();
  h.BootToHub();
  // Now the first entry is request 1 and shows, and home is request 2 and is skipped. This is the
  // reverse of the first run's pattern.
  EXPECT_EQ(AlternateEntriesAndHome(h, 2),
            (std::vector<std::string>{"KnifeHit_In", "", "TrisBoard_In", ""}));
}

// An entry's own home button that never asks for an ad takes the same way
// home, and leaves the alternating count to the next request.
TEST(HubFlow, AWayHomeWithoutTheAdTakesTheTransitionAndLeavesTheCountAlone) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  h.OpenEntry("KnifeHit");
  EXPECT_EQ(h.TakeShownInterstitial(), "");
  // Time is stopped first, so the check for 1 below proves that this way home restores it too.
  engine::Time::SetTimeScale(0);
  btnHome::GoHome(btnHome::HomeAd::None);
  h.Frames(1);
  EXPECT_EQ(h.Active(), kHomeTransitionName);
  // The transition replaces the loaded scenes, and the overlay goes with them.
  EXPECT_EQ(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(h.TakeShownInterstitial(), "");
  // The transition waits 1.5 s before it loads the hub, so 1.6 s is just past it.
  h.Advance(1.6);
  ASSERT_EQ(h.Active(), kMainMenuSceneName);
  // The next alternating request is still the run's first: it asks.
  h.OpenEntry("TrisBoard");
  EXPECT_EQ(h.TakeShownInterstitial(), "TrisBoard_In");
}

TEST(HubFlow, AGamesEntryStoresItsNameSendsItsEventAndOpensWithTheOverlay) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  // The button is pressed directly, not through OpenEntry, so that the state between the press and
  // the load can be checked.
  ASSERT_TRUE(h.Press("Entry_KnifeHit"));
  EXPECT_EQ(Prefs::GetString("SceneName"), "KnifeHit");
  EXPECT_TRUE(Contains(h.shell().DesignEvents(), "Game_KnifeHit"));
  EXPECT_TRUE(h.Find("LoadingPanel")->activeSelf());
  h.Advance(1.4);
  EXPECT_EQ(h.Active(), kMainMenuSceneName);  // the loading panel stays 1.5 s
  // 1.4 s plus 0.2 s passes the 1.5 s for which the panel stays.
  h.Advance(0.2);
  EXPECT_EQ(h.Active(), "KnifeHit");
  EXPECT_NE(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
}

TEST(HubFlow, APopItSetOpensTheSharedSceneAndReportsTheSet) {
  HubOptions o = StandardEntries();
  HubHarness h(o);
  h.BootToHub();
  // The set and the scene have different names here: "Popit Food" is the set, and PopItFidget is
  // the scene it opens in. "popItType" keeps the set, while "SceneName" keeps the scene.
  h.OpenEntry("Popit Food", "PopItFidget");
  EXPECT_EQ(Prefs::GetString("popItType"), "Popit Food");
  EXPECT_EQ(DataController::PopItType(), "Popit Food");
  EXPECT_EQ(Prefs::GetString("SceneName"), "PopItFidget");
  EXPECT_TRUE(Contains(h.shell().DesignEvents(), "Toys_Popit Food"));
  // An event named after the shared scene would not tell which set was chosen.
  EXPECT_FALSE(Contains(h.shell().DesignEvents(), "Toys_PopItFidget"));
  EXPECT_EQ(h.TakeShownInterstitial(), "");  // a Toys entry asks for none
  h.GoHome();
  // The stored scene name PopItFidget leads back to the top of the list.
  EXPECT_EQ(MainMenu::Instance()->ButtonContainer->anchoredPosition().y, 0);
}

TEST(HubFlow, ToysEntriesNeverAskForAnInterstitial) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  // With the key stored by hand, a missing "EnableAd" cannot be the reason that no interstitial
  // appears.
  Prefs::SetString("EnableAd", "Enable");
  for (int i = 0; i < 2; ++i) {
    h.OpenEntry("Cleanthewindow");
    EXPECT_EQ(h.TakeShownInterstitial(), "");
    EXPECT_TRUE(Contains(h.shell().DesignEvents(), "Toys_Cleanthewindow"));
    h.GoHome();
    // Takes whatever the home press showed, so that the next round's check sees the Toys entry
    // alone.
    h.TakeShownInterstitial();
  }
}

// A stored scene name and the vertical list position the hub should take for it.
struct AnchorCase {
  const char* scene;
  float y;
};

TEST(HubFlow, TheHubScrollsToTheRowOfTheLastEntry) {
  // The last cases share the fallback of 0: an empty name, a name in the wrong case and an unknown
  // name all leave the list at the top.
  const AnchorCase cases[] = {{"Cleanthewindow", 2852}, {"2dBalls", 4334}, {"FidgetSpinner", 1353},
                              {"KnifeHit", 0},          {"MainMenu", 0},   {"", 0},
                              {"cleanthewindow", 0},    {"NotAnEntry", 0}};
  for (const AnchorCase& c : cases) EXPECT_EQ(MainMenu::ScrollAnchorFor(c.scene), c.y) << c.scene;

  HubHarness h(StandardEntries());
  h.BootToHub();
  for (const AnchorCase& c : cases) {
    Prefs::SetString("SceneName", c.scene);
    // A wrong gravity is set before each load, so the -9.8 below can come only from the hub's own
    // reset.
    engine::Physics2D::SetGravity({0, 3});
    engine::SceneManager::LoadScene(kMainMenuIndex);
    h.Frames(2);
    EXPECT_EQ(MainMenu::Instance()->ButtonContainer->anchoredPosition().y, c.y) << c.scene;
    EXPECT_EQ(engine::Physics2D::gravity().y, -9.8f);
  }
  // Coming back from an entry lands on its row, and stays there.
  h.OpenEntry("2dBalls");
  h.GoHome();
  h.Advance(0.5);
  EXPECT_EQ(MainMenu::Instance()->ButtonContainer->anchoredPosition().y, 4334);
}

TEST(HubFlow, TheSplashResetsTheLastEntryForEachRun) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  // Cleanthewindow has its row at 2852. A position of 0 after the restart therefore shows that the
  // splash replaced the stored name with KnifeHit.
  h.OpenEntry("Cleanthewindow");
  h.Restart();
  h.BootToHub();
  EXPECT_EQ(Prefs::GetString("SceneName"), "KnifeHit");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt("btnBack", -1), 0);
  EXPECT_EQ(MainMenu::Instance()->ButtonContainer->anchoredPosition().y, 0);
}

TEST(HubFlow, TheTabAnimationIgnoresAPressWhileItRuns) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  MainMenu& menu = *MainMenu::Instance();
  engine::Scrollbar& bar = *menu._scrollbar;
  // The bar rests at 1 for the Games tab and moves to 0.55 for the Toys tab.
  EXPECT_FLOAT_EQ(bar.value(), 1);

  ASSERT_TRUE(h.Press("ToysBtn"));
  // The flag and the button sprites change with the press itself, before the bar has finished
  // moving.
  EXPECT_TRUE(menu.isScrolling);
  EXPECT_EQ(menu.ToysBtn->GetComponent<engine::Image>()->sprite, menu.selectedSprite);
  EXPECT_EQ(menu.GameBtn->GetComponent<engine::Image>()->sprite, menu.UnselectSprite);
  // Six frames catch the animation partway, strictly between its two ends.
  h.Frames(6);
  float mid = bar.value();
  EXPECT_LT(mid, 1);
  EXPECT_GT(mid, 0.55f);
  ASSERT_TRUE(h.Press("GameBtn"));  // ignored: the Toys animation goes on
  // Had the second press been taken, the target would have gone back to 1.
  EXPECT_FLOAT_EQ(menu.targetScrollValue, 0.55f);
  h.Advance(0.4);
  EXPECT_FALSE(menu.isScrolling);
  EXPECT_FLOAT_EQ(bar.value(), 0.55f);
  EXPECT_EQ(menu.ToysBtn->GetComponent<engine::Image>()->sprite, menu.selectedSprite);
  // The tab's text is on the button's first child, not on the button itself.
  auto* toys_text =
      menu.ToysBtn->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(toys_text->color, menu.selectedTextColor);

  // A press after the end animates from where the bar is, and moves the list.
  float y_toys = menu.ButtonContainer->anchoredPosition().y;
  // The list moves up as the bar value falls, so the Toys position is above 0.
  EXPECT_GT(y_toys, 0);
  ASSERT_TRUE(h.Press("GameBtn"));
  h.Frames(3);
  EXPECT_GT(bar.value(), 0.55f);
  EXPECT_LT(bar.value(), 1);
  h.Advance(0.4);
  EXPECT_FLOAT_EQ(bar.value(), 1);
  EXPECT_EQ(menu.GameBtn->GetComponent<engine::Image>()->sprite, menu.selectedSprite);
  // The list position follows from the bar value, so it is compared with half a unit of slack.
  EXPECT_NEAR(menu.ButtonContainer->anchoredPosition().y, 0, 0.5f);

  menu.Selection("Other");  // anything else does nothing
  EXPECT_FALSE(menu.isScrolling);
}

TEST(HubFlow, TimeScaleIsOneWhenAnEntryOpensAndAfterHome) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  engine::Time::SetTimeScale(0);  // as a pause screen could leave it
  ASSERT_TRUE(h.Press("Entry_KnifeHit"));
  // Time is already running right after the press, while the hub is still the active scene.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  h.Advance(1.6);
  ASSERT_EQ(h.Active(), "KnifeHit");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Stopped a second time, so that the way home is tested apart from the opening of an entry.
  engine::Time::SetTimeScale(0);
  h.GoHome();
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(HubFlow, OptionsPauseTheEntryAndHomeRestoresTime) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  h.OpenEntry("KnifeHit");
  h.Advance(0.2);  // the options screen has hidden itself
  engine::GameObject* screen = h.Find("OptionsScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->activeSelf());
  // The same button opens and closes the screen, and the time scale goes to 0 and back to 1 with
  // it.
  ASSERT_TRUE(h.Press("btnOptions"));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(screen->activeSelf());
  ASSERT_TRUE(h.Press("btnOptions"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(screen->activeSelf());

  ASSERT_TRUE(h.Press("btnOptions"));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // Home is pressed while the entry is paused. Time must run again at once, or the hub would
  // inherit the pause.
  ASSERT_TRUE(h.Press("PausedHomeButton"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  h.Advance(1.6);
  EXPECT_EQ(h.Active(), kMainMenuSceneName);
  EXPECT_EQ(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
}

TEST(HubFlow, TheQuitPanelsBackButtonAsksForTheQuitInterstitial) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  ASSERT_TRUE(h.Press("OptionsButton"));
  EXPECT_TRUE(h.Find("OptionsPanel")->activeSelf());
  ASSERT_TRUE(h.Press("QuitButton"));
  EXPECT_TRUE(h.Find("QuitPanel")->activeSelf());
  EXPECT_FALSE(h.Find("OptionsPanel")->activeSelf());
  ASSERT_TRUE(h.Press("QuitBackButton"));
  EXPECT_FALSE(h.Find("QuitPanel")->activeSelf());
  h.Frames(2);
  // No entry has been opened in this run, so this request does not depend on "EnableAd" being
  // stored.
  EXPECT_EQ(h.TakeShownInterstitial(), "QuitPanel_Cross");
  // Not an alternating request: it asks every time.
  ASSERT_TRUE(h.Press("OptionsButton"));
  ASSERT_TRUE(h.Press("QuitButton"));
  ASSERT_TRUE(h.Press("QuitBackButton"));
  h.Frames(2);
  EXPECT_EQ(h.TakeShownInterstitial(), "QuitPanel_Cross");
}

TEST(HubFlow, QuitEndsTheRun) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  ASSERT_TRUE(h.Press("OptionsButton"));
  ASSERT_TRUE(h.Press("QuitButton"));
  ASSERT_TRUE(h.Press("QuitYesButton"));
  // The request is read back from the engine one frame later, while the harness still holds it.
  h.Frames(1);
  EXPECT_TRUE(h.engine().quit_requested());
}

TEST(HubFlow, TheRatePanelIsOfferedUntilTheStoreIsOpened) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  StorePage& store = StorePage::Of(h.engine());
  int opened = 0;
  // A headless run does not allow opening, so the test allows it by hand and swaps the opener.
  // Nothing reaches the desktop, and each call is counted.
  store.allowOpen = true;
  store.opener = [&](const std::string& address) {
    EXPECT_EQ(address, StorePage::Address());
    ++opened;
    return true;
  };
  ASSERT_TRUE(h.Press("OptionsButton"));
  ASSERT_TRUE(h.Press("RateButton"));
  // The panel appears about a second after the button: it is still hidden at 0.9 s and visible at
  // 1.1 s.
  h.Advance(0.9);
  EXPECT_FALSE(h.Find("RateUsPanel")->activeSelf());
  h.Advance(0.2);
  EXPECT_TRUE(h.Find("RateUsPanel")->activeSelf());
  ASSERT_TRUE(h.Press("RateUsButton"));
  EXPECT_EQ(Prefs::GetString("FeedBack"), "Done");
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(h.Find("RateUsPanel")->activeSelf());
  EXPECT_TRUE(Contains(h.shell().DesignEvents(), "RateUsClick"));

  // With "FeedBack" stored as "Done" the panel stays hidden, even after 1.5 s, well past the delay
  // seen above.
  MainMenu::Instance()->ShowRateUsPanel();
  h.Advance(1.5);
  EXPECT_FALSE(h.Find("RateUsPanel")->activeSelf());
}

TEST(HubFlow, TheStorePageIsOnlyLoggedWhenOpeningIsNotAllowed) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  StorePage& store = StorePage::Of(h.engine());
  EXPECT_FALSE(store.allowOpen);  // headless runs never hand links over
  bool called = false;
  store.opener = [&](const std::string&) { return called = true; };
  engine::LogCapture log;
  ASSERT_TRUE(h.Press("OptionsButton"));
  ASSERT_TRUE(h.Press("MoreGamesButton"));
  EXPECT_FALSE(called);
  // Open counts the request before it checks whether opening is allowed, so a refused one counts
  // as well.
  EXPECT_EQ(store.requests, 1);
  EXPECT_TRUE(log.Contains(StorePage::Address()));
}

TEST(HubFlow, TheHubOffersAButtonForEachEntryInTheBuildOnly) {
  HubOptions o = StandardEntries();
  EntryScene extra = Fixture("FixtureGame");
  extra.label = "Fixture Game";
  o.entries.push_back(extra);
  // The extra entry is put in the harness's entries and also registered, because the hub takes the
  // label from the registration. Clearing first keeps other registrations out of the result.
  EntryScenes::Clear();
  EntryRegistration registered{extra};
  HubHarness h(o);
  h.BootToHub();
  // The Pop-It buttons are named after sets, so they have no scene of the same name among the
  // entries above.
  for (const char* built :
       {"Entry_KnifeHit", "Entry_Cleanthewindow", "Entry_2dBalls", "Entry_PopItAnimals",
        "Entry_PopitVessels", "Entry_PopitFood", "Entry_FixtureGame"})
    EXPECT_NE(h.Find(built), nullptr) << built;
  for (const char* absent : {"Entry_Slimy", "Entry_BallSortMenu", "Entry_Tilewick"})
    EXPECT_EQ(h.Find(absent), nullptr) << absent;
  // Each button sits in the row block of its scroll anchor.
  EXPECT_EQ(h.Find("Entry_Cleanthewindow")->transform().parent()->gameObject().name(), "Row2852");
  EXPECT_EQ(h.Find("Entry_2dBalls")->transform().parent()->gameObject().name(), "Row4334");
  EXPECT_EQ(h.Find("Entry_FidgetSpinner")->transform().parent()->gameObject().name(), "Row1353");
  EXPECT_EQ(h.Find("Entry_KnifeHit")->transform().parent()->gameObject().name(), "Row0");
  // An entry the hub does not list shows its registered label.
  auto* label = h.Find("Entry_FixtureGame")->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Fixture Game");
  h.OpenEntry("FixtureGame");
  // An entry the hub does not list is reported as a Games entry.
  EXPECT_TRUE(Contains(h.shell().DesignEvents(), "Game_FixtureGame"));
  EntryScenes::Clear();
}

TEST(HubFlow, AnEntryNotInTheBuildLeavesThePlayerInTheHub) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  engine::LogCapture log;
  // One call goes through the Games path and one through the Toys path, as both have to refuse a
  // missing scene.
  MainMenu::Instance()->BtnGotoScene("Slimy");
  MainMenu::Instance()->BtnGotoSceneToys("BubblePop");
  h.Advance(2);
  EXPECT_EQ(h.Active(), kMainMenuSceneName);
  EXPECT_FALSE(h.Find("LoadingPanel")->activeSelf());
  // The name written by the splash is still there and "EnableAd" was not stored, so the refusal
  // comes before any key is changed.
  EXPECT_EQ(Prefs::GetString("SceneName"), "KnifeHit");
  EXPECT_FALSE(Prefs::HasKey("EnableAd"));
  EXPECT_TRUE(log.Contains("'Slimy' is not in the build", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("'BubblePop' is not in the build", engine::LogLevel::Error));
}

TEST(HubFlow, TheTutorialHandShowsOnceOnTheFirstVisit) {
  HubHarness h(StandardEntries());
  // The capture starts before the boot because the hub logs the line while it opens.
  engine::LogCapture log;
  h.BootToHub();
  EXPECT_TRUE(log.Contains("Hand Shows"));
  engine::GameObject* hand = h.Find("Hand");
  EXPECT_FALSE(hand->activeSelf());
  h.Advance(1.1);
  EXPECT_TRUE(hand->activeSelf());
  // This brings the time to 5.8 s, with the hand still visible. At 6.1 s it is gone, and
  // "HandShows" is stored by then, not when the hand first appears.
  h.Advance(4.7);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_FALSE(engine::Prefs::HasKey("HandShows"));
  h.Advance(0.3);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(Prefs::GetString("HandShows"), "Done");
  // The first visit's line is removed, so the check below covers the second visit alone.
  log.Clear();
  engine::SceneManager::LoadScene(kMainMenuIndex);
  h.Advance(2);
  EXPECT_FALSE(log.Contains("Hand Shows"));
  EXPECT_FALSE(h.Find("Hand")->activeSelf());
}

TEST(HubFlow, TheTransitionShowsTheBannerPlaceholderOnlyWithANetwork) {
  // Each case gets its own harness, so the network state is fixed from the start of the run.
  for (bool reachable : {true, false}) {
    HubOptions o = StandardEntries();
    o.network_reachable = reachable;
    HubHarness h(o);
    h.BootToHub(reachable);
    h.OpenEntry("KnifeHit");
    // The button is pressed directly because the GoHome helper goes on to the hub, and the test
    // has to look at the transition scene.
    ASSERT_TRUE(h.Press("btnHome"));
    h.Frames(1);
    ASSERT_EQ(h.Active(), kHomeTransitionName);
    EXPECT_EQ(h.Find("Banner")->activeSelf(), reachable);
    h.Advance(1.4);
    EXPECT_EQ(h.Active(), kHomeTransitionName);
    h.Advance(0.2);
    EXPECT_EQ(h.Active(), kMainMenuSceneName);
  }
}

TEST(HubFlow, HelpersThatLoadAMissingSceneLeadHome) {
  HubHarness h(StandardEntries());
  h.BootToHub();
  h.OpenEntry("KnifeHit");
  engine::LogCapture log;
  // The helper is added to the running entry scene by hand, in place of a scene that was authored
  // with it.
  auto& menu = h.engine().activeScene()->Create("Menu").AddComponent<MenuScript>();
  menu.loadMediationScene();  // "Mediation" is not built
  h.Frames(1);
  EXPECT_TRUE(log.Contains("'Mediation' is not in the build", engine::LogLevel::Error));
  EXPECT_EQ(h.Active(), kHomeTransitionName);
  h.Advance(1.6);
  EXPECT_EQ(h.Active(), kMainMenuSceneName);

  h.OpenEntry("KnifeHit");
  auto& by_index = h.engine().activeScene()->Create("Calls").AddComponent<scenescallscript>();
  // Index 99 lies past the end of the build list, which tests the index overload as the name was
  // tested above.
  by_index.scene(99);
  h.Frames(1);
  EXPECT_EQ(h.Active(), kHomeTransitionName);

  // A scene that is in the build is loaded in place.
  h.Advance(1.6);
  h.OpenEntry("KnifeHit");
  h.engine().activeScene()->Create("Menu").AddComponent<MenuScript>().loadKnifeHitScene();
  h.Frames(1);
  EXPECT_EQ(h.Active(), "KnifeHit");
  // The load replaces the overlay too, and LoadSceneOrGoHome does not add it again as
  // LoadSceneWithOverlay would.
  EXPECT_EQ(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
}

TEST(HubFlow, TheOverlayKeeperAddsTheOverlayOnceWhenMissing) {
  HubOptions o = StandardEntries();
  o.entries.push_back(Fixture("KeptEntry", [](engine::Scene& scene) {
    scene.Create("Keeper").AddComponent<LoadsceneAdditive>();
  }));
  HubHarness h(o);
  h.BootToHub();
  // Loading the scene directly goes around the hub, so the entry starts without an overlay and the
  // keeper has work to do.
  engine::SceneManager::LoadScene("KeptEntry");
  h.Frames(1);
  EXPECT_EQ(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
  // The keeper waits 0.5 s: the overlay is still missing after 0.45 s and there after 0.55 s.
  h.Advance(0.45);
  EXPECT_EQ(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
  h.Advance(0.1);
  EXPECT_NE(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);

  // Opened from the hub the overlay is there already: no second one.
  h.GoHome();
  h.OpenEntry("KeptEntry", "KeptEntry");
  // A full second passes the keeper's delay, so a second overlay would be loaded by now.
  h.Advance(1);
  // Counts the loaded scenes, since a lookup by build index would not show a duplicate.
  int overlays = 0;
  for (engine::Scene* s : h.engine().loadedScenes())
    if (s->buildIndex() == kGameBarOverlayIndex) ++overlays;
  EXPECT_EQ(overlays, 1);
}

}  // namespace
}  // namespace shell::hubtest

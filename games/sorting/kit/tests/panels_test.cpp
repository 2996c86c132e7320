/*
 * Drives the kit's panels, sound buttons and preference helpers through their public calls and
 * compares the visible state, the logged errors and the stored preferences. Fixtures build a
 * pop-up or a row of sound buttons inside a build scope, so their fields are filled in before the
 * scope closes. Much of the state lives outside the objects, in preferences, static events and
 * registered settings. Tests that loop over cases therefore reset it for each case, and what is
 * registered statically is removed at the end.
 */
#include "games/sorting/kit/panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"
#include "kit_test_util.h"

namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;
using State = Game::ShowState;

// At 0.1 seconds a frame, Frames(6) covers 0.6 seconds, twice the 0.3 second show or hide
// animation of the pop-up fixture.
HarnessOptions Step() {
  HarnessOptions o;
  o.frame_dt = 0.1;
  return o;
}

// A pop-up with a title, a message and `buttons` buttons, each with a label
// below it; animated when `animated`.
struct PopUpFixture {
  // Without an animator the pop-up changes state at once, so those tests read Showing() straight
  // after a call. With one, frames must pass before it counts as shown or hidden.
  PopUpFixture(int buttons, bool animated) : h(Step()) {
    scene = &h.engine().CreateScene("T");
    engine::Engine::BuildScope scope(h.engine());
    auto& go = scene->CreateUI("PopUpPanel");
    popup = &go.AddComponent<Game::PopUpPanel>();
    if (animated) popup->anim = &go.AddComponent<engine::Animator>(kittest::PanelController(0.3f));
    popup->_titleTxt = &scene->CreateUI("Title", &go.transform()).AddComponent<engine::Text>();
    popup->_messageTxt = &scene->CreateUI("Message", &go.transform()).AddComponent<engine::Text>();
    for (int i = 0; i < buttons; ++i) {
      auto& b = scene->CreateUI("Button" + std::to_string(i), &go.transform());
      popup->_buttons.emplace_back(&b.AddComponent<engine::Button>());
      scene->CreateUI("Label", &b.transform()).AddComponent<engine::Text>();
    }
    // The pop-up starts hidden, so the first show call is a real change of state; showing a
    // visible panel is refused with an error.
    go.SetActive(false);
  }
  engine::Button& button(int i) { return *popup->_buttons[static_cast<size_t>(i)]; }
  std::string label(int i) {
    // The fixture gives each button a label child, so the result is used without a null check.
    return button(i).gameObject().GetComponentInChildren<engine::Text>(true)->text;
  }
  Harness h;
  engine::Scene* scene = nullptr;
  Game::PopUpPanel* popup = nullptr;
};

// Three buttons for two answers: "No" takes button 0, "Yes" takes button 1, and the spare third
// one is switched off.
TEST(PopUpPanel, ConfirmationUsesTwoButtonsAndAnswersInTheTappingFrame) {
  PopUpFixture f(3, true);
  std::vector<bool> answers;
  f.popup->ShowAsConfirmation("Exit?", "Are you sure want to exit the game?",
                              [&](bool yes) { answers.push_back(yes); });
  EXPECT_EQ(f.popup->_titleTxt->text, "Exit?");
  EXPECT_EQ(f.popup->_messageTxt->text, "Are you sure want to exit the game?");
  EXPECT_EQ(f.label(0), "No");
  EXPECT_EQ(f.label(1), "Yes");
  EXPECT_TRUE(f.button(0).gameObject().activeSelf());
  EXPECT_TRUE(f.button(1).gameObject().activeSelf());
  EXPECT_FALSE(f.button(2).gameObject().activeSelf());
  EXPECT_EQ(f.popup->CurrentShowState(), State::ShowAnimation);
  f.h.Frames(6);
  // The press below is meant for a pop-up whose show animation has ended, so the test stops here
  // if it is still running.
  ASSERT_EQ(f.popup->CurrentShowState(), State::Show);

  EXPECT_TRUE(f.button(1).Press());
  // The answer arrives inside Press() itself, while the hide animation has only just begun and
  // needs the frames below to end.
  EXPECT_EQ(answers, std::vector<bool>{true}) << "without waiting for the hide";
  EXPECT_EQ(f.popup->CurrentShowState(), State::HideAnimation);
  f.h.Frames(6);
  EXPECT_FALSE(f.popup->Showing());
}

// Both layouts append to the same list, so a handler left over from the first would show up as a
// second false after one press.
TEST(PopUpPanel, NoAnswersFalseAndRelayoutsDoNotStackHandlers) {
  PopUpFixture f(2, false);
  int authored = 0;
  // Stands for a handler set up on the button itself, which a new layout has to leave in place
  // while it replaces the one added from code.
  f.button(0).onClick.AddPersistentListener([&] { ++authored; }, "Authored");
  std::vector<bool> answers;
  f.popup->ShowAsConfirmation("A", "B", [&](bool yes) { answers.push_back(yes); });
  // The pop-up is hidden between the two layouts because a second show while visible would log an
  // error.
  f.popup->Hide(false, {});
  f.popup->ShowAsConfirmation("A", "B", [&](bool yes) { answers.push_back(yes); });
  EXPECT_TRUE(f.button(0).Press());
  EXPECT_EQ(answers, std::vector<bool>{false}) << "one handler from code, the latest";
  EXPECT_EQ(authored, 1) << "handlers authored on the button stay";
  EXPECT_FALSE(f.popup->Showing());
}

// The content is replaced even though the show step that follows is refused: the error is logged,
// the pop-up stays visible, and "Ok" runs the new callback. Button 1, in use for the confirmation,
// has to be switched off.
TEST(PopUpPanel, InfoWhileVisibleReplacesTheContentAndStaysVisible) {
  PopUpFixture f(2, false);
  f.popup->ShowAsConfirmation("Exit?", "Sure?", {});
  engine::LogCapture log;
  bool closed = false;
  f.popup->ShowAsInfo("Congratulations!", "You have successfully Completed this Game Mode",
                      [&] { closed = true; });
  EXPECT_EQ(f.popup->_titleTxt->text, "Congratulations!");
  EXPECT_EQ(f.label(0), "Ok");
  EXPECT_FALSE(f.button(1).gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("Show is not allowed", engine::LogLevel::Error));
  EXPECT_TRUE(f.popup->Showing());
  f.button(0).Press();
  EXPECT_TRUE(closed);
}

// A confirmation needs two buttons and this pop-up has one. The request is turned down before the
// texts or the view model change, so both still hold "Old".
TEST(PopUpPanel, TooManyButtonsKeepsThePreviousContentAndDoesNotShow) {
  PopUpFixture f(1, false);
  f.popup->ShowAsInfo("Old", "Old message", {});
  // Hidden first, so that if the pop-up were visible at the end, only the refused request could
  // have shown it.
  f.popup->Hide(false, {});
  engine::LogCapture log;
  f.popup->ShowAsConfirmation("New", "New message", {});
  EXPECT_TRUE(log.Contains("Too Many Buttons", engine::LogLevel::Error));
  EXPECT_EQ(f.popup->_titleTxt->text, "Old");
  EXPECT_EQ(f.popup->MViewModel().Title, "Old");
  EXPECT_FALSE(f.popup->Showing());
}

// Two sound buttons with their pictures, enabled or not.
struct SoundFixture {
  SoundFixture() {
    scene = &h.engine().CreateScene("T");
    on = engine::Sprite::Make("on", {});
    off = engine::Sprite::Make("off", {});
    for (int i = 0; i < 3; ++i) {
      engine::Engine::BuildScope scope(h.engine());
      auto& go = scene->CreateUI("Sound" + std::to_string(i));
      auto& image = go.AddComponent<engine::Image>();
      go.AddComponent<engine::Button>().SetTargetGraphic(&image);
      auto& b = go.AddComponent<Game::SoundButton>();
      // The order matters: index 0 is the picture for sound on, index 1 the one for sound off.
      b._soundEnableAndDisableSprites = {on, off};
      buttons.push_back(&b);
    }
    // Disabled only after its scope has closed, so it has already taken the "on" picture at
    // start-up; the image is given no sprite here.
    buttons[2]->SetEnabled(false);
  }
  engine::SpritePtr shown(int i) { return buttons[i]->GetComponent<engine::Image>()->sprite; }
  Harness h;
  engine::Scene* scene = nullptr;
  engine::SpritePtr on, off;
  std::vector<Game::SoundButton*> buttons;
};

// A tap flips the one stored setting, and the enabled buttons follow it whether or not they were
// tapped. Button 0 switches the sound off and button 1 switches it back on, so no button keeps a
// state of its own.
TEST(SoundButton, TappingWithSoundOnStoresZeroAndUpdatesEveryEnabledButton) {
  SoundFixture f;
  EXPECT_EQ(f.shown(0), f.on);
  f.buttons[0]->OnClick();
  // The fallback of 1 makes a missing key fail this check; only a stored 0 passes.
  EXPECT_EQ(engine::Prefs::GetInt("IsSoundEnable", 1), 0);
  EXPECT_FALSE(Game::AudioManager::IsSoundEnable());
  EXPECT_EQ(f.shown(0), f.off);
  EXPECT_EQ(f.shown(1), f.off);
  EXPECT_EQ(f.shown(2), f.on) << "a disabled button does not follow";
  f.buttons[1]->OnClick();
  EXPECT_EQ(engine::Prefs::GetInt("IsSoundEnable", 1), 1);
  EXPECT_EQ(f.shown(0), f.on);
}

TEST(AudioManager, RaisesOnlyWhenTheValueChangesAndSharesTheKeyWithTheOtherGame) {
  Harness h;
  int raised = 0;
  auto id = Game::AudioManager::SoundStateChanged.AddListener([&](bool) { ++raised; });
  Game::AudioManager::SetIsSoundEnable(true);  // already on by default
  EXPECT_EQ(raised, 0);
  Game::AudioManager::SetIsSoundEnable(false);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(GameColorSort::AudioManagerColorSort::IsSoundEnable());
  // Written directly to the preferences, past the setter, to store a value the setter has no way
  // to produce from a boolean.
  engine::Prefs::SetInt("IsSoundEnable", 2);
  EXPECT_FALSE(Game::AudioManager::IsSoundEnable()) << "only 1 means on";
  // The event is static and the listener refers to the local counter, so it must be removed before
  // this function returns.
  Game::AudioManager::SoundStateChanged.RemoveListener(id);
}

// The default counts only when the key is absent. A stored value is true when it is exactly 1, so
// 2 and -1 read as false even with a default of true.
TEST(PrefManager, BooleansAreOneAndZero) {
  Harness h;
  struct Case {
    const char* stored;  // nullptr: absent
    int value;
    bool def;
    bool expected;
  } cases[] = {{nullptr, 0, true, true}, {nullptr, 0, false, false}, {"k", 1, false, true},
               {"k", 0, true, false},    {"k", 2, true, false},      {"k", -1, true, false}};
  for (const Case& c : cases) {
    // Clears the value of the previous row, so that a row with nothing stored really finds the key
    // absent.
    engine::Prefs::DeleteKey("k");
    if (c.stored) engine::Prefs::SetInt(c.stored, c.value);
    EXPECT_EQ(Game::PrefManager::GetBool("k", c.def), c.expected)
        << (c.stored ? c.value : -99) << " default " << c.def;
  }
  Game::PrefManager::SetBool("b", true);
  // The fallback 7 is neither 1 nor 0, so a value that was not written cannot pass for a stored
  // boolean.
  EXPECT_EQ(engine::Prefs::GetInt("b", 7), 1);
  Game::PrefManager::SetBool("b", false);
  EXPECT_EQ(engine::Prefs::GetInt("b", 7), 0);
  EXPECT_EQ(Game::PrefManager::GetInt("absent", 12), 12);
}

// The count must be above the minimum, not equal to it. With nothing stored, 5 games are too few
// and 6 are enough; with a minimum of 55, the prompt waits for game 56. A stored "Rated" of 1
// blocks it, while 0 counts like an absent key.
TEST(RatingPopUp, AvailableAfterTheFinishedGameCountPassesTheNextMinimum) {
  Harness h;
  struct Case {
    int rated;  // -1: absent
    int next;   // -1: absent
    int games;
    bool expected;
  } cases[] = {{-1, -1, 0, false}, {-1, -1, 5, false},  {-1, -1, 6, true}, {1, -1, 6, false},
               {0, -1, 6, true},   {-1, 55, 55, false}, {-1, 55, 56, true}};
  for (const Case& c : cases) {
    // Keys a row marks with -1 must be absent, so what earlier rows stored is wiped first.
    engine::Prefs::DeleteAll();
    if (c.rated >= 0) engine::Prefs::SetInt("Rated", c.rated);
    if (c.next >= 0) engine::Prefs::SetInt("Rating_NEXT_MIN_COUNT", c.next);
    engine::Prefs::SetInt("TOTAL_GAME_COUNT", c.games);
    EXPECT_EQ(Game::RatingPopUp::Available(), c.expected)
        << "rated " << c.rated << " next " << c.next << " games " << c.games;
  }
}

TEST(RatingPopUp, LaterPutsTheNextPromptFiftyGamesAwayAndRateStoresRated) {
  Harness h;
  auto& go = h.engine().CreateScene("T").CreateUI("Rating");
  auto& popup = go.AddComponent<Game::RatingPopUp>();
  engine::Prefs::SetInt("TOTAL_GAME_COUNT", 7);
  popup.OnClickLater();
  // 7 finished games plus 50 gives 57. As the count has to pass the minimum, the prompt is next
  // due at 58.
  EXPECT_EQ(engine::Prefs::GetInt("Rating_NEXT_MIN_COUNT", 0), 57);
  EXPECT_FALSE(popup.Showing());
  // "Later" has hidden the pop-up, so its object is switched on again before the second answer.
  go.SetActive(true);
  popup.OnClickRate();
  EXPECT_TRUE(Game::RatingButton::Rated());
  EXPECT_FALSE(Game::RatingPopUp::Available());
}

// Each round uses a fresh harness and one state of the settings. The privacy button shows only
// when settings are registered and enable it; when none are registered it stays hidden and an
// error is logged. The enabled round answers yes and the other two answer no, and both answers
// hide the panel.
TEST(ConsentPanel, ShowsThePrivacyButtonAsTheSettingsSayAndHidesOnEitherAnswer) {
  for (int registered : {0, 1, 2}) {  // none, enabled, disabled
    SCOPED_TRACE(registered);
    Harness h;
    // Capturing starts before the panel is built, because the error about missing settings is
    // logged while the panel starts up.
    engine::LogCapture log;
    if (registered == 0) {
      Game::GameSettings::Unregister();
    } else {
      Game::GameSettings settings;
      settings._privatePolicySetting.enable = registered == 1;
      Game::GameSettings::Register(settings);
    }
    engine::Scene& scene = h.engine().CreateScene("T");
    Game::ConsentPanel* panel = nullptr;
    engine::GameObject* privacy = nullptr;
    {
      engine::Engine::BuildScope scope(h.engine());
      auto& go = scene.CreateUI("ConsentPanel");
      privacy = &scene.CreateUI("Privacy", &go.transform());
      panel = &go.AddComponent<Game::ConsentPanel>();
      // Set inside the scope, since the panel decides on the button's visibility by the time the
      // scope has closed.
      panel->_privatePolicyBtn = privacy;
    }
    EXPECT_EQ(privacy->activeSelf(), registered == 1);
    EXPECT_EQ(log.Contains("GameSettings", engine::LogLevel::Error), registered == 0);
    EXPECT_TRUE(panel->Showing()) << "visible when its scene opens";
    if (registered == 1)
      panel->OnClickYes();
    else
      panel->OnClickNo();
    EXPECT_FALSE(panel->Showing());
  }
  // The registration is static and outlives the harness, so it is removed here to keep it from
  // later tests.
  Game::GameSettings::Unregister();
}

// The accessors are static and look for a holder object. Before one exists they answer null and
// log an error; afterwards they answer the panels assigned to it.
TEST(SharedUIManager, AnswersNoneWithoutAHolderAndTheHolderPanelsWithOne) {
  Harness h;
  engine::LogCapture log;
  EXPECT_EQ(Game::SharedUIManager::LoadingPanel(), nullptr);
  EXPECT_EQ(Game::SharedUIManager::RatingPopUp(), nullptr);
  EXPECT_EQ(GameColorSort::SharedUIManagerColorSort::PausePanel(), nullptr);
  EXPECT_EQ(Game::SharedUIManager::PopUpPanel(), nullptr);
  EXPECT_TRUE(log.Contains("no holder", engine::LogLevel::Error));

  engine::Scene& scene = h.engine().CreateScene("T");
  Game::LoadingPanel* loading_ptr = nullptr;
  Game::PopUpPanel* popup_ptr = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& holder_go = scene.CreateUI("SharedUIManager");
    auto& holder = holder_go.AddComponent<Game::SharedUIManager>();
    loading_ptr =
        &scene.CreateUI("Loading", &holder_go.transform()).AddComponent<Game::LoadingPanel>();
    popup_ptr = &scene.CreateUI("PopUp", &holder_go.transform()).AddComponent<Game::PopUpPanel>();
    holder._loadingPanel = loading_ptr;
    holder._popUpPanel = popup_ptr;
  }
  auto& loading = *loading_ptr;
  auto& popup = *popup_ptr;
  EXPECT_EQ(Game::SharedUIManager::LoadingPanel(), &loading);
  EXPECT_EQ(Game::SharedUIManager::PopUpPanel(), &popup);
  // The holder belongs to the ball-sort copy. The colour-sort copy is a separate type with its own
  // instance, so it still answers null.
  EXPECT_EQ(GameColorSort::SharedUIManagerColorSort::LoadingPanel(), nullptr);
}

// The speed can be set before the panel knows its animator: it starts at 1 and keeps the 5. Once
// `anim` is assigned, the next SetSpeed also changes the animator's own speed, here to 3.
TEST(LoadingPanel, SpeedDrivesItsAnimation) {
  Harness h;
  auto& go = h.engine().CreateScene("T").CreateUI("Loading");
  auto& animator = go.AddComponent<engine::Animator>(kittest::PanelController());
  auto& panel = go.AddComponent<Game::LoadingPanel>();
  EXPECT_EQ(panel.Speed(), 1.f);
  panel.SetSpeed(5.f);
  EXPECT_EQ(panel.Speed(), 5.f);
  panel.anim = &animator;
  panel.SetSpeed(3.f);
  EXPECT_EQ(animator.speed, 3.f);
}

}  // namespace

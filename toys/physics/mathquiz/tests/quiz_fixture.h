/*
 * Builds a playable quiz scene in code and runs it under a shell harness for the quiz's play and
 * menu tests. BuildQuizFixture creates the objects and connects them to the fields of the menu,
 * game and rate components, and QuizTest registers it as the scene "MathGame", boots the shell,
 * starts the ads and loads the scene. Load then looks the components up into plain pointers,
 * through which the tests read state while the helpers press buttons by name and advance time.
 * Those pointers belong to the loaded scene, so a reload has to go through Load, which finds them
 * again.
 */
#pragma once
// A small quiz scene for the tests, as a recipe: the three panels and their
// switcher, the game with its equation row, four answer buttons (each label
// with a hint child), the time bar (floor 0), the menu contents and the rate
// prompt. Buttons are named so tests press them as a player would.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "toys/physics/mathquiz/button_helper.h"
#include "toys/physics/mathquiz/game_manager.h"
#include "toys/physics/mathquiz/menu_manager.h"
#include "toys/physics/mathquiz/menus.h"

namespace Wren::MathGame::testing {

inline engine::Text& MakeText(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent) {
  return scene.CreateUI(name, &parent.transform()).AddComponent<engine::Text>();
}

template <typename Helper>
inline engine::GameObject& MakeButton(engine::Scene& scene, const std::string& name,
                                      engine::GameObject& parent) {
  auto& go = scene.CreateUI(name, &parent.transform());
  go.AddComponent<engine::Image>();
  go.AddComponent<engine::Button>();
  go.AddComponent<Helper>();
  return go;
}

// Switches off the object's own flag only. Children added to it later stay active themselves and
// show as soon as it is switched on.
inline engine::GameObject& Hidden(engine::Scene& scene, const std::string& name,
                                  engine::GameObject& parent) {
  auto& go = scene.CreateUI(name, &parent.transform());
  go.SetActive(false);
  return go;
}

// The default total of 10 is what the play tests count on: a full bar of 10, a wrong answer
// costing 10 / 5 = 2, and a level 1 game of about 10 / 0.02 = 500 frames.
inline void BuildQuizFixture(engine::Scene& scene, int timeTotalGame = 10) {
  auto& root = scene.CreateUI("Canvas");
  root.AddComponent<engine::Canvas>();
  auto& menus = root.AddComponent<MenuTovane::MenuManager>();
  auto& rate = root.AddComponent<RateUsManager>();
  auto& background = scene.CreateUI("Background", &root.transform()).AddComponent<engine::Image>();
  // The game manager gets this same image further down, so the menu and the game colour one shared
  // background.
  menus.BACKGROUND_BACK = &background;
  menus.NORMAL_COLOR = engine::Color::Hex(0xF4F1E8);

  // MENU: first-time and game-over contents, the title, the tutorial.
  auto& menu = scene.CreateUI("MENU", &root.transform());
  auto& logic = menu.AddComponent<MenuLogic>();
  auto& firstTime = scene.CreateUI("FirstTimeMenu", &menu.transform());
  MakeButton<PlayButton>(scene, "Play", firstTime);
  auto& gameOver = Hidden(scene, "GameOverMenu", menu);
  auto& over = gameOver.AddComponent<MenuGameOver>();
  over.level = &MakeText(scene, "Level", gameOver);
  over.score = &MakeText(scene, "Score", gameOver);
  over.bestScore = &MakeText(scene, "Best", gameOver);
  over.newBestScoreLabel = &Hidden(scene, "NewBest", gameOver);
  MakeButton<PlayButton>(scene, "Replay", gameOver);
  MakeButton<ButtonSetting>(scene, "Settings", menu);
  auto& title = scene.CreateUI("Title", &menu.transform());
  // The two arrays run in parallel, in the order in which the title is read. Names repeat (two
  // "LetterM", two "LetterA"), so a letter is reached through its field and not by its name.
  engine::Ref<engine::Text>* letters[] = {&logic.M, &logic.A,  &logic.T,  &logic.H,
                                          &logic.G, &logic.A_, &logic.M_, &logic.E};
  const char* word[] = {"M", "A", "T", "H", "G", "A", "M", "E"};
  for (int i = 0; i < 8; ++i) {
    auto& letter = MakeText(scene, std::string("Letter") + word[i], title);
    letter.text = word[i];
    *letters[i] = &letter;
  }
  logic.FirstTimeMenu = &firstTime;
  logic.GameOverMenu = &gameOver;
  logic.Title = &title;
  logic.tutorialPanel = &Hidden(scene, "TutorialPanel", root);

  // GAME.
  auto& game = scene.CreateUI("GAME", &root.transform());
  // The music source before the game, so it is enabled when the game starts it.
  auto& music = game.AddComponent<engine::AudioSource>();
  auto& gm = game.AddComponent<GameManager>();
  music.SetPlayOnAwake(false);
  music.SetLoop(true);
  music.SetClip(engine::AudioClip::Silent("Music"));
  gm.timeTotalGame = timeTotalGame;
  gm.NORMAL_COLOR = menus.NORMAL_COLOR;
  gm.GOOD_COLOR = engine::Color::Green();
  gm.FAIL_COLOR = engine::Color::Red();
  gm.BACKGROUND_BACK = &background;
  gm.point = &MakeText(scene, "Point", game);
  gm.pointsText = &MakeText(scene, "Points", game);
  gm.levelText = &MakeText(scene, "LevelText", game);
  auto& bar = scene.CreateUI("TimeBar", &game.transform()).AddComponent<engine::Slider>();
  // A floor of 0 lets the bar come to rest at exactly 0, the value at which the game ends.
  bar.SetMinValue(0);
  bar.draggable = false;
  gm.slider = &bar;
  auto& row = scene.CreateUI("Question", &game.transform());
  gm.QUESTIONS_GO = &row;
  engine::Ref<engine::Text>* parts[] = {&gm.questionNumber1, &gm.questionOperator,
                                        &gm.questionNumber2, &gm.questionResult};
  // Each text gets a holder of its own with one "Selected" marker beside it. Tests go from the
  // text to its parent to find the marker, so a marker placed elsewhere would not be found.
  for (int i = 0; i < 4; ++i) {
    auto& holder = scene.CreateUI("Part" + std::to_string(i), &row.transform());
    *parts[i] = &MakeText(scene, "Text", holder);
    Hidden(scene, "Selected", holder);
  }
  auto& buttons = scene.CreateUI("Buttons", &game.transform());
  gm.BUTTONS_GO = &buttons;
  // The number in the button's name equals the index in reponses. RightButton returns that index
  // and PressAnswer turns it back into a name, so the two must stay in step.
  for (int i = 0; i < 4; ++i) {
    auto& answer = MakeButton<AnswerInGameButton>(scene, "Answer" + std::to_string(i), buttons);
    auto& label = MakeText(scene, "Label", answer);
    Hidden(scene, "Hint", label.gameObject());
    gm.reponses[i] = &label;
  }
  gm.ParticleSystemSuccessPrefab = {
      "SuccessBurst", [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
        auto& go = s.Create("SuccessBurst", parent);
        auto& burst = go.AddComponent<engine::ParticleSystem>();
        burst.main.loop = false;
        // With no loop, no start on awake and a rate of 0, the system emits nothing by itself, so
        // the particles a test counts are those the game asks for.
        burst.main.playOnAwake = false;
        burst.main.startLifetime = 0.5f;
        burst.emission.rateOverTime = 0;
        return go;
      }};
  // Longer than the particles' 0.5 s lifetime, and short enough that the play test finds the burst
  // gone 1.23 s after the answer.
  gm.burstLifetime = 1;
  gm.countdown.placement = "MathGame_GamePlay";
  gm.countdown.commercialAdPopUp = &Hidden(scene, "CommercialAdPopUp", root);
  gm.countdown.delayPopUpDisplay = 60;
  gm.countdown.resetTime = 60;

  // SETTING.
  auto& setting = scene.CreateUI("SETTING", &root.transform());
  MakeButton<ButtonCloseSetting>(scene, "CloseSettings", setting);

  menus.MENU = &menu;
  menus.GAME = &game;
  menus.SETTING = &setting;

  // The rate prompt.
  auto& prompt = scene.CreateUI("RatePrompt", &root.transform());
  // The prompt is left active here. The rate test expects it off after loading, so that state has
  // to come from the manager and not from the fixture.
  rate.popupCanvasGroup = &prompt.AddComponent<engine::CanvasGroup>();
  // These buttons carry no helper component, since the rate manager adds their listeners itself,
  // once the prompt has faded in.
  auto plainButton = [&](const char* name) -> engine::Button* {
    auto& go = scene.CreateUI(name, &prompt.transform());
    go.AddComponent<engine::Image>();
    return &go.AddComponent<engine::Button>();
  };
  rate.btnYes = plainButton("Yes");
  rate.btnLater = plainButton("Later");
  rate.btnNever = plainButton("Never");
}

}  // namespace Wren::MathGame::testing

#include <gtest/gtest.h>

#include "shell/testing/shell_harness.h"

namespace Wren::MathGame::testing {

// The fixture scene as the entry "MathGame" of a shell harness, ads ready.
class QuizTest : public ::testing::Test {
 protected:
  QuizTest() : h(Options()) {}
  // Static because it runs in the constructor's initialiser list, before h exists.
  static shell::testing::ShellHarnessOptions Options() {
    shell::testing::ShellHarnessOptions o;
    // The lambda is needed because BuildQuizFixture has a second parameter, and a default argument
    // does not make it callable through a one-argument function type.
    o.scenes.push_back({"MathGame", [](engine::Scene& scene) { BuildQuizFixture(scene); }});
    return o;
  }
  void SetUp() override {
    // Run-long statics start clean when the tests share one process.
    MenuGameOver::adcountMath = 0;
    GameManager::OnGameOver.RemoveAllListeners();
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    // Drops the calls made while starting up, so that InterstitialShows counts only what the test
    // causes.
    h.ads().ClearCalls();
    Load();
  }
  // Loads the scene and runs its first frame (Start).
  void Load() {
    h.engine().LoadScene("MathGame", engine::LoadSceneMode::Single, false);
    h.Frames(2);
    Find();
  }
  // Passing true includes inactive objects. The game panel is inactive behind the menu after a
  // load, so the game manager would otherwise not be found.
  void Find() {
    game = engine::FindObjectOfType<GameManager>(true);
    menus = engine::FindObjectOfType<MenuTovane::MenuManager>(true);
    logic = engine::FindObjectOfType<MenuLogic>(true);
    rate = engine::FindObjectOfType<RateUsManager>(true);
    ASSERT_TRUE(game && menus && logic && rate);
  }
  engine::GameObject& Panel(const char* name) { return *engine::GameObject::Find(name); }
  // True only if the object and all its parents are active. Tests that care about an object's own
  // flag read activeSelf instead.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  // Presses Play and waits for the panels to settle.
  void StartGame(const char* button = "Play") {
    ASSERT_TRUE(h.harness().Press(button)) << button;
    // Covers a whole panel change: the leaving panel is gone by 0.25 s and the coming one is at
    // full scale by 0.45 s.
    h.Advance(0.45);
  }
  // The button holding the right answer (the operator's at its code).
  int RightButton() const {
    // With the operator hidden the labels are "+", "-", "x", "÷" in the order of their codes 0 to
    // 3, so the answer's code is also its button's index.
    if (game->questionOperator->text == "?") return game->GOODANSWER;
    for (int i = 0; i < 4; ++i)
      if (QuizRules::ParseAnswer(game->reponses[i]->text) == game->GOODANSWER) return i;
    // No label parses to the answer. A label that does not parse gives an empty optional, which
    // equals no number.
    return -1;
  }
  // The next button round, so 3 gives 0. The four labels differ from each other, so a neighbour of
  // the right one is wrong.
  int WrongButton() const { return (RightButton() + 1) % 4; }
  // Clicks an answer between frames.
  bool PressAnswer(int i) {
    // No frame runs here, so a test can compare the bar before and after a press without the drain
    // of a frame in the difference.
    return engine::testing::PressButton(h.engine(), "Answer" + std::to_string(i));
  }
  // A right answer, then the wait for the next question.
  void AnswerRight() {
    ASSERT_TRUE(PressAnswer(RightButton()));
    // Just past the 0.21 s after which the game asks the next question. Pressing sooner would
    // still meet the old one.
    h.Advance(0.25);
  }
  // Frames until the game is over (the menu's game-over content shows),
  // then until the panels have settled.
  bool PlayToGameOver(double seconds = 20) {
    // False when the time runs out first. The default of 20 s leaves ample room for a full bar of
    // 10, about 8.3 s at level 1 and 60 frames a second.
    bool over =
        h.harness().RunUntil([&] { return logic->GameOverMenu->activeInHierarchy(); }, seconds);
    h.Advance(0.45);
    return over;
  }
  // Adds up the shows of the four interstitial units since SetUp cleared the calls. The number is
  // cumulative, so callers compare it with an earlier reading.
  int InterstitialShows() {
    const auto& ids = h.ids();
    int n = 0;
    for (const auto& call : h.ads().calls())
      n +=
          call.method == "Show" &&
          (call.ad_unit_id == ids.interstitialCustomId || call.ad_unit_id == ids.interstitialIdHf ||
           call.ad_unit_id == ids.interstitialIdMf || call.ad_unit_id == ids.interstitialIdLf);
    return n;
  }

  shell::testing::ShellHarness h;
  GameManager* game = nullptr;
  MenuTovane::MenuManager* menus = nullptr;
  MenuLogic* logic = nullptr;
  RateUsManager* rate = nullptr;
};

}  // namespace Wren::MathGame::testing

// "Tilewick": the block puzzle's one scene. One recipe per part: the canvas,
// the managers, the main screen and each window the stack manager opens.
#include "games/blockpuzzle/content/tilewick_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/build.h"
#include "engine/ui/layout.h"
#include "games/blockpuzzle/audio.h"
#include "games/blockpuzzle/content/sounds.h"
#include "games/blockpuzzle/content/sprites.h"
#include "games/blockpuzzle/content/tilewick_look.h"
#include "games/blockpuzzle/content/tilewick_templates.h"
#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/localization.h"
#include "games/blockpuzzle/navigation.h"
#include "games/blockpuzzle/screens.h"
#include "games/blockpuzzle/ui_theme.h"

namespace blockpuzzle::content {

using namespace engine;  // NOLINT: a recipe names many engine types

namespace {

// The interface canvas, scaled to the width of a 1080 x 1920 reference.
Canvas& BuildCanvas(Scene& scene) {
  GameObject& canvas_go = scene.CreateUI("UICanvas");
  auto& canvas = canvas_go.AddComponent<Canvas>();
  canvas.referenceResolution = {1080, 1920};
  // 0 takes the scale from the width alone: a screen 1440 pixels wide has 1440 / 1080 = 1.33
  // pixels to a unit. The height in units then depends on the screen's shape, which is why the
  // main screen's parts are placed from the centre and not from the edges.
  canvas.matchWidthOrHeight = 0;
  canvas_go.AddComponent<CanvasScaleSetterBlockPuzzle>();
  // Created before any screen, so it is the first child of the canvas and the screens come after
  // it. Moving it later would change that order.
  AddImage(ui::MakePanel(scene, &canvas_go.transform(), "Background"), BackdropSprite(),
           Color::White(), "bg-main");
  return canvas;
}

// The managers, the background music and the screens the stack manager makes.
StackManagerBlockPuzzle& BuildManagers(Scene& scene, Canvas& canvas) {
  // The first use of the sound set in this recipe, so the clips are rendered here if nothing asked
  // for them earlier. The managers below share one object, apart from the music, which has its
  // own.
  const BlockPuzzleSounds& sounds = Sounds();
  GameObject& managers = scene.Create("Managers");
  auto& controller = managers.AddComponent<GameControllerBlockPuzzle>();
  controller.UICanvas = &canvas;
  managers.AddComponent<InputManagerBlockPuzzle>();
  auto& info = managers.AddComponent<GameInfoBlockPuzzle>();
  // The numbers run from 0 to 4 in the order of the rows, the same order as the buttons in
  // BuildModeSelection. A new mode needs a row here and a button there.
  info.gameModesInfo = {{"Classic", GameModeBlockPuzzle::CLASSIC, 0, true},
                        {"Timed", GameModeBlockPuzzle::TIMED, 1, true},
                        {"Blast", GameModeBlockPuzzle::BLAST, 2, true},
                        {"Advance", GameModeBlockPuzzle::ADVANCE, 3, true},
                        {"Challenge", GameModeBlockPuzzle::CHALLENGE, 4, true}};
  // This source gets no clip of its own and does not play on awake; the audio manager holds it
  // together with the click and game-over clips.
  auto& effects = managers.AddComponent<AudioSource>();
  effects.SetPlayOnAwake(false);
  auto& audio = managers.AddComponent<AudioManagerBlockPuzzle>();
  audio.audioSource = &effects;
  audio.clickSound = sounds.click;
  audio.gameOverSound = sounds.gameOver;
  managers.AddComponent<CurrencyManagerBlockPuzzle>().InitialCoinBalance = 100;
  auto& localization = managers.AddComponent<LocalizationManagerBlockPuzzle>();
  // The flag's name serves twice: as the key in spriteResources and as the name FlagSprite draws
  // from, so a flag can be looked up with the imgFlag of its language. A language whose flag has
  // no colour in FlagSprite still gets an entry, a grey one. LanguageList() is the free function
  // that yields the languages; localization.LanguageList is the manager's own list, filled from
  // it.
  for (const Langauge& language : LanguageList()) {
    localization.LanguageList.push_back(language);
    localization.spriteResources[std::string(language.imgFlag)] = FlagSprite(language.imgFlag);
  }
  managers.AddComponent<UIThemeManagerBlockPuzzle>();

  // A separate object and source keep the music's volume apart from the effects. The 0.35 comes on
  // top of the low peak already set in the music's recipe. The source does not play on awake, and
  // its clip goes to the music script instead of the source.
  GameObject& music_go = scene.Create("BackgroundMusic");
  auto& music_source = music_go.AddComponent<AudioSource>();
  music_source.SetPlayOnAwake(false);
  music_source.SetVolume(0.35f);
  music_go.AddComponent<BackgroundMusicBlockPuzzle>().BGMusicMain = sounds.music;

  auto& stack = managers.AddComponent<StackManagerBlockPuzzle>();
  // These screens are registered as templates under a path, unlike the windows that
  // BuildTilewickScene builds at once. The path is the lookup key, so a changed string here must
  // change wherever the screen is asked for. For the three mode helps, the last part of the path
  // is also the name given to the template.
  stack.uiScreenTemplates["Prefabs/UIScreens/GamePlay"] = GamePlayTemplate();
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-TimeMode"] =
      ModeHelpTemplate("Help-TimeMode", "txt-help-timed", HelpPicture::Clock);
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-Bomb-Mode"] =
      ModeHelpTemplate("Help-Bomb-Mode", "txt-help-blast", HelpPicture::Bomb);
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-Advance-Mode"] =
      ModeHelpTemplate("Help-Advance-Mode", "txt-help-advance", HelpPicture::BigShapes);
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-Classic"] = BasicHelpTemplate();
  return stack;
}

// The title, the play button, the settings and language buttons and the coins.
GameObject& BuildMainScreen(Scene& scene, Transform* ui_root) {
  // Made with MakePanel and not MakeWindow, so it has no backdrop and no pop-up animation and is
  // not switched off here. Two scripts share the object: one takes the play button, the other the
  // two round option buttons.
  GameObject& main = ui::MakePanel(scene, ui_root, "MainScreen");
  Transform* m = &main.transform();
  auto& main_screen = main.AddComponent<MainScreenBlockPuzzle>();
  auto& options = main.AddComponent<OptionPanelBlockPuzzle>();
  Label(scene, m, "Title", "txt-game-title", {0, 520}, {900, 160}, 110, true, "text-title");
  Label(scene, m, "Subtitle", "txt-game-subtitle", {0, 400}, {900, 80}, 48);
  // Bind takes the script, the method and the method's name as text. The compiler does not check
  // the text against the method, so a rename has to change both. The same pattern holds for the
  // buttons of every window below.
  MakeButton(scene, m, "btn-play", {0, 0}, {520, 150}, "txt-play")
      .onClick.Bind(main_screen, &MainScreenBlockPuzzle::OnPlayButtonPressed,
                    "OnPlayButtonPressed");
  // The options: settings (a gear) and the language screen (the language's code). Rate,
  // Share and Messages open nothing in this game, so they get no button.
  Button& settings_circle = MakeButton(scene, m, "btn-options-settings", {-110, -520}, {130, 130},
                                       nullptr, "button-secondary");
  settings_circle.onClick.Bind(options, &OptionPanelBlockPuzzle::OnSettingsButtonPressed,
                               "OnSettingsButtonPressed");
  Glyph(scene, &settings_circle.transform(), kGearGlyph, {130, 130}, 72);
  // The two circles stand at x = -110 and 110 and are 130 wide, so they cover -175 to -45 and 45
  // to 175, with 90 between them.
  Button& language_circle = MakeButton(scene, m, "btn-options-language", {110, -520}, {130, 130},
                                       nullptr, "button-secondary");
  language_circle.onClick.Bind(options, &OptionPanelBlockPuzzle::OnSelectLanguageButtonPressed,
                               "OnSelectLanguageButtonPressed");
  // The language's code comes from the string table and not from a fixed glyph, so it changes with
  // the chosen language.
  Label(scene, &language_circle.transform(), "Icon", "txt-language-code", {0, 0}, {130, 130}, 44,
        true, "text-button");
  // The title is 200 wide around x = -120 and the number 240 wide around x = 100, so the two boxes
  // meet at x = -20 without overlapping. The number has no string tag, as the coin script gets the
  // text itself.
  GameObject& coins = Rect(scene, m, "CoinBalance", {0, -300}, {400, 90});
  Label(scene, &coins.transform(), "CoinsTitle", "txt-coins", {-120, 0}, {200, 80}, 36);
  Text& coin_text = Label(scene, &coins.transform(), "Coins", nullptr, {100, 0}, {240, 80}, 52,
                          true, "coin-text");
  coins.AddComponent<CoinBalanceBlockPuzzle>().txtCoinBalance = &coin_text;
  return main;
}

// Builds the mode window from a table with one row per button. All the buttons call into the one
// script on the window's root, each through its own member function.
GameObject& BuildModeSelection(Scene& scene, Transform* ui_root) {
  Window select = MakeWindow(scene, ui_root, "SelectMode", {860, 1180}, "txt-select-mode");
  auto& select_mode = select.root->AddComponent<SelectModeBlockPuzzle>();
  GameObject& mode_buttons = Rect(scene, select.panel, "ModeButtons", {0, -40}, {700, 900});
  select_mode.mainContent = &mode_buttons;
  // `name` becomes the object's name, `tag` is the label's key in the string table, `handler` is
  // the method the button calls and `method` is its name as text for Bind.
  struct ModeButton {
    const char* name;
    const char* tag;
    void (SelectModeBlockPuzzle::*handler)();
    const char* method;
  };
  const ModeButton modes[] = {
      {"btn-classic", "txt-mode-classic", &SelectModeBlockPuzzle::OnClassicButtonPressed,
       "OnClassicButtonPressed"},
      {"btn-timed", "txt-mode-timed", &SelectModeBlockPuzzle::OnTimedButtonPressed,
       "OnTimedButtonPressed"},
      {"btn-blast", "txt-mode-blast", &SelectModeBlockPuzzle::OnBlastButtonPressed,
       "OnBlastButtonPressed"},
      {"btn-advance", "txt-mode-advance", &SelectModeBlockPuzzle::OnAdvanceButtonPressed,
       "OnAdvanceButtonPressed"},
      {"btn-challenge", "txt-mode-challenge", &SelectModeBlockPuzzle::OnChallengeButtonPressed,
       "OnChallengeButtonPressed"}};
  // The centres run 340, 170, 0, -170, -340: a step of 170 with buttons 140 high leaves gaps of
  // 30. The 5 must equal the number of rows in the table; a larger bound would read past its end,
  // a smaller one would drop buttons.
  for (int i = 0; i < 5; ++i)
    MakeButton(scene, &mode_buttons.transform(), modes[i].name, {0, 340.f - i * 170}, {620, 140},
               modes[i].tag)
        .onClick.Bind(select_mode, modes[i].handler, modes[i].method);
  // At y = 500 the cross is level with the title, since 1180 / 2 - 90 = 500. With x = 340 and a
  // width of 110 it ends at 395, inside the panel's edge at 430.
  MakeCloseButton(scene, select.panel, "btn-close-mode", {340, 500})
      .onClick.Bind(select_mode, &SelectModeBlockPuzzle::OnCloseButtonPressed,
                    "OnCloseButtonPressed");
  return *select.root;
}

// The sound, music and night-mode switches, the language screen and the rate button.
GameObject& BuildSettings(Scene& scene, Transform* ui_root) {
  Window settings_window = MakeWindow(scene, ui_root, "Settings", {860, 1100}, "txt-settings");
  auto& settings = settings_window.root->AddComponent<Settings>();
  Transform* sp = settings_window.panel;
  // One line of the window: the switch object takes `name`, its label takes `name` with "-label"
  // added and the words under `tag`, and both are centred at height `y`.
  struct SwitchRow {
    const char* name;
    const char* tag;
    float y;
  };
  const SwitchRow rows[] = {{"btn-sound", "txt-sound", 280},
                            {"btn-music", "txt-music", 120},
                            {"btn-theme", "txt-night-mode", -40}};
  for (const SwitchRow& row : rows) {
    // The label covers x from -330 to 90 and the switch from 180 to 300, so a long translation has
    // 420 units before it reaches the gap.
    Label(scene, sp, std::string(row.name) + "-label", row.tag, {-120, row.y}, {420, 100}, 44);
    GameObject& go = Rect(scene, sp, row.name, {240, row.y}, {120, 120});
    // The image starts without a sprite. The switch's script receives the image, the button and
    // both pictures below.
    Image& img = AddImage(go, nullptr);
    Button& button = ui::AddButton(go, &img);
    // A std::string makes the comparisons below compare the text; comparing the plain pointers
    // would not. Names other than the first two fall through to the theme switch, so a new row
    // needs a branch of its own.
    std::string name = row.name;
    if (name == "btn-sound") {
      auto& b = go.AddComponent<SoundButtonBlockPuzzle>();
      b.btnSound = &button;
      b.btnSoundImage = &img;
      b.soundOnSprite = SwitchSprite("sound-on");
      b.soundOffSprite = SwitchSprite("sound-off");
    } else if (name == "btn-music") {
      auto& b = go.AddComponent<MusicButtonBlockPuzzle>();
      b.btnMusic = &button;
      b.btnMusicImage = &img;
      b.musicOnSprite = SwitchSprite("music-on");
      b.musicOffSprite = SwitchSprite("music-off");
    } else {
      // The switch shows its first picture while the theme flag is set, that is while
      // "UI Theme-1" is in force; our theme 1 is the light one, so that picture is night
      // mode off, and the dark "UI Theme-2" shows night mode on.
      auto& b = go.AddComponent<ThemeButtonBlockPuzzle>();
      b.btnTheme = &button;
      b.btnThemeImage = &img;
      b.nightModeOnSprite = SwitchSprite("night-off");
      b.nightModeOffSprite = SwitchSprite("night-on");
    }
  }
  // A second way to the language screen besides the round button on the main screen. This one goes
  // through the Settings script, that one through the option panel's.
  MakeButton(scene, sp, "btn-settings-language", {0, -220}, {560, 130}, "txt-language",
             "button-secondary")
      .onClick.Bind(settings, &Settings::OnSelectLanguageButtonPressed,
                    "OnSelectLanguageButtonPressed");
  MakeButton(scene, sp, "btn-settings-rate", {0, -380}, {560, 130}, "txt-rate", "button-secondary")
      .onClick.Bind(settings, &Settings::OnRateButtonPressed, "OnRateButtonPressed");
  MakeCloseButton(scene, sp, "btn-close-settings", {340, 460})
      .onClick.Bind(settings, &Settings::OnCloseButtonPressed, "OnCloseButtonPressed");
  return *settings_window.root;
}

// Builds the language window with an empty list. Unlike the mode buttons, the rows are not placed
// here: the script gets the list's transform and a row template, and the layout group stacks
// whatever is put in the list from the top, 16 apart.
GameObject& BuildLanguageScreen(Scene& scene, Transform* ui_root) {
  Window language_window =
      MakeWindow(scene, ui_root, "SelectLanguage", {860, 1100}, "txt-select-language");
  auto& select_language = language_window.root->AddComponent<SelectLanguageBlockPuzzle>();
  // Centred at -60 and 820 high, the list reaches from 350 down to -470. That keeps it below the
  // title, whose box ends at 410, and above the panel's bottom edge at -550.
  GameObject& list = Rect(scene, language_window.panel, "LanguageList", {0, -60}, {720, 820});
  auto& layout = list.AddComponent<VerticalLayoutGroup>();
  layout.spacing = 16;
  layout.childAlignment = TextAnchor::UpperCenter;
  select_language.langaugeSelectionContent = &list.transform();
  select_language.LangaugeButtonTemplate = LanguageRowTemplate();
  MakeCloseButton(scene, language_window.panel, "btn-close-language", {340, 460})
      .onClick.Bind(select_language, &SelectLanguageBlockPuzzle::OnCloseButtonPressed,
                    "OnCloseButtonPressed");
  return *language_window.root;
}

// The pause window has no cross: the resume button is the one bound to the close handler, so going
// on with the game means closing the window. The buttons stand 170 apart and are 140 high, which
// leaves gaps of 30.
GameObject& BuildPause(Scene& scene, Transform* ui_root) {
  Window pause_window = MakeWindow(scene, ui_root, "Paused", {800, 900}, "txt-paused");
  auto& paused = pause_window.root->AddComponent<PausedScreenBlockPuzzle>();
  MakeButton(scene, pause_window.panel, "btn-pause-close", {0, 140}, {560, 140}, "txt-resume")
      .onClick.Bind(paused, &PausedScreenBlockPuzzle::OnCloseButtonPressed, "OnCloseButtonPressed");
  MakeButton(scene, pause_window.panel, "btn-pause-reset", {0, -30}, {560, 140}, "txt-reset",
             "button-secondary")
      .onClick.Bind(paused, &PausedScreenBlockPuzzle::OnResetButtonPressed, "OnResetButtonPressed");
  MakeButton(scene, pause_window.panel, "btn-pause-home", {0, -200}, {560, 140}, "txt-home",
             "button-danger")
      .onClick.Bind(paused, &PausedScreenBlockPuzzle::OnHomeButtonPressed, "OnHomeButtonPressed");
  return *pause_window.root;
}

// The offer to go on after the game is lost: by a video, by coins, or not.
GameObject& BuildRescue(Scene& scene, Transform* ui_root) {
  Window rescue_window = MakeWindow(scene, ui_root, "Rescue", {860, 1000}, "txt-rescue-title");
  auto& rescue = rescue_window.root->AddComponent<RescueBlockPuzzle>();
  // No string tag, as the script is handed this text for the reason of the loss. A tag would add a
  // localisation component to the same text.
  rescue.txtRescueReason = &Label(scene, rescue_window.panel, "Reason", nullptr, {0, 200},
                                  {760, 120}, 48, true, "text-title");
  MakeButton(scene, rescue_window.panel, "btn-rescue-video", {0, 20}, {600, 140}, "txt-watch-video")
      .onClick.Bind(rescue, &RescueBlockPuzzle::OnRescueUsingWatchVideo, "OnRescueUsingWatchVideo");
  MakeButton(scene, rescue_window.panel, "btn-rescue-coins", {0, -150}, {600, 140}, "txt-use-coins",
             "button-secondary")
      .onClick.Bind(rescue, &RescueBlockPuzzle::OnRescueUsingCoins, "OnRescueUsingCoins");
  // Turning the offer down is the close action here, so this window has no cross either.
  MakeButton(scene, rescue_window.panel, "btn-rescue-close", {0, -320}, {600, 120}, "txt-no-thanks",
             "button-danger")
      .onClick.Bind(rescue, &RescueBlockPuzzle::OnCloseButtonPressed, "OnCloseButtonPressed");
  return *rescue_window.root;
}

// The result window: score and best score side by side, the coin reward below, then two ways on.
// It has no close button, so the buttons it offers are replay and home.
GameObject& BuildGameOver(Scene& scene, Transform* ui_root) {
  Window over_window = MakeWindow(scene, ui_root, "GameOver", {860, 1000}, "txt-game-over");
  auto& over = over_window.root->AddComponent<GameOverBlockPuzzle>();
  Transform* op = over_window.panel;
  Label(scene, op, "ScoreTitle", "txt-score", {-200, 250}, {360, 70}, 40);
  // The titles carry string tags, while the three numbers do not and are handed to the script by
  // pointer. The two columns are 360 wide around x = -200 and 200, which leaves 40 between them
  // and 50 to the panel's edges.
  over.txtScore =
      &Label(scene, op, "Score", nullptr, {-200, 170}, {360, 100}, 72, true, "text-score");
  Label(scene, op, "BestTitle", "txt-best-score", {200, 250}, {360, 70}, 40);
  over.txtBestScore =
      &Label(scene, op, "BestScore", nullptr, {200, 170}, {360, 100}, 72, true, "text-score");
  Label(scene, op, "RewardTitle", "txt-coin-reward", {-120, 40}, {420, 80}, 40);
  over.txtCoinReward =
      &Label(scene, op, "Reward", nullptr, {180, 40}, {200, 80}, 56, true, "coin-text");
  MakeButton(scene, op, "btn-gameover-replay", {0, -140}, {560, 140}, "txt-replay")
      .onClick.Bind(over, &GameOverBlockPuzzle::OnReplayButtonPressed, "OnReplayButtonPressed");
  MakeButton(scene, op, "btn-gameover-home", {0, -310}, {560, 140}, "txt-home", "button-secondary")
      .onClick.Bind(over, &GameOverBlockPuzzle::OnHomeButtonPressed, "OnHomeButtonPressed");
  return *over_window.root;
}

// Asks before quitting. Both answers go to the window's own script; staying has the default
// primary colour and quitting the danger colour, so the two differ at a glance.
GameObject& BuildQuitConfirm(Scene& scene, Transform* ui_root) {
  Window quit_window =
      MakeWindow(scene, ui_root, "Quit-Confirm-Game", {800, 700}, "txt-quit-title");
  auto& quit = quit_window.root->AddComponent<QuitconfirmGameBlockPuzzle>();
  Label(scene, quit_window.panel, "Message", "txt-quit-message", {0, 80}, {700, 140}, 44);
  // The buttons are 320 wide around x = -180 and 180, covering -340 to -20 and 20 to 340, within a
  // panel that ends at 400 on either side.
  MakeButton(scene, quit_window.panel, "btn-stay", {-180, -200}, {320, 130}, "txt-stay")
      .onClick.Bind(quit, &QuitconfirmGameBlockPuzzle::OnStayButtonPressed, "OnStayButtonPressed");
  MakeButton(scene, quit_window.panel, "btn-quit", {180, -200}, {320, 130}, "txt-quit",
             "button-danger")
      .onClick.Bind(quit, &QuitconfirmGameBlockPuzzle::OnQuitButtonPressed, "OnQuitButtonPressed");
  return *quit_window.root;
}

}  // namespace

// The order matters at the start: the game controller takes the canvas, the screens take its
// transform as their parent, and the stack manager must exist before its screen pointers can be
// filled. The main screen comes first, then the windows, which MakeWindow leaves hidden. The stack
// manager keeps plain pointers to objects created in the scene. A new window needs a builder above
// and a line here that assigns it to its field.
void BuildTilewickScene(Scene& scene) {
  Canvas& canvas = BuildCanvas(scene);
  Transform* ui_root = &canvas.transform();
  StackManagerBlockPuzzle& stack = BuildManagers(scene, canvas);
  stack.mainMenu = &BuildMainScreen(scene, ui_root);
  stack.selectModeScreen = &BuildModeSelection(scene, ui_root);
  stack.settingsScreen = &BuildSettings(scene, ui_root);
  stack.selectLanguageScreen = &BuildLanguageScreen(scene, ui_root);
  stack.pauseSceen = &BuildPause(scene, ui_root);
  stack.recueScreen = &BuildRescue(scene, ui_root);
  stack.gameOverScreen = &BuildGameOver(scene, ui_root);
  stack.quitConfirmGameScreen = &BuildQuitConfirm(scene, ui_root);
}

}  // namespace blockpuzzle::content

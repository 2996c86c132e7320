#include "games/blockpuzzle/content/tilewick_scene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "games/blockpuzzle/audio.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/content/sounds.h"
#include "games/blockpuzzle/content/sprites.h"
#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/help.h"
#include "games/blockpuzzle/localization.h"
#include "games/blockpuzzle/navigation.h"
#include "games/blockpuzzle/progress.h"
#include "games/blockpuzzle/screens.h"
#include "games/blockpuzzle/ui_theme.h"

namespace blockpuzzle::content {

using namespace engine;  // NOLINT: a recipe names many engine types

namespace {

// Board and shape sizes, in canvas units.
constexpr int kRows = 8, kColumns = 8;
constexpr int kCell = 110, kGap = 6;
constexpr float kPitch = kCell + kGap;
constexpr float kOfferedScale = 0.6f;

GameObject& Box(Scene& s, Transform* parent, std::string name, Vector2 pos, Vector2 size) {
  GameObject& go = s.CreateUI(std::move(name), parent);
  RectTransform& rt = *go.rectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
  return go;
}

GameObject& Fill(Scene& s, Transform* parent, std::string name) {
  GameObject& go = s.CreateUI(std::move(name), parent);
  go.rectTransform()->Stretch();
  return go;
}

Image& AddImage(GameObject& go, SpritePtr sprite, Color color = Color::White(),
                const char* theme_tag = nullptr) {
  Image& img = go.AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  if (theme_tag) go.AddComponent<UIImageColorBlockPuzzle>().UIColorTag = theme_tag;
  return img;
}

Text& AddText(GameObject& go, const char* tag, int size, bool bold = false,
              const char* theme_tag = "text-body") {
  Text& text = go.AddComponent<Text>();
  text.fontSize = size;
  text.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  if (tag) go.AddComponent<LocalizedTextBlockPuzzle>().txtTag = tag;
  if (theme_tag) go.AddComponent<UIFontColorBlockPuzzle>().UIColorTag = theme_tag;
  return text;
}

Text& Label(Scene& s, Transform* parent, std::string name, const char* tag, Vector2 pos,
            Vector2 size, int font, bool bold = false, const char* theme_tag = "text-body") {
  return AddText(Box(s, parent, std::move(name), pos, size), tag, font, bold, theme_tag);
}

template <typename T>
std::function<void()> Bind(T& component, void (T::*handler)()) {
  return [c = Ref<T>(&component), handler] {
    if (T* t = c.get()) (t->*handler)();
  };
}

Button& MakeButton(Scene& s, Transform* parent, std::string name, Vector2 pos, Vector2 size,
                   const char* label_tag, std::function<void()> handler = {},
                   const char* method = "", const char* colour_tag = "button-primary") {
  GameObject& go = Box(s, parent, std::move(name), pos, size);
  Image& img = AddImage(go, size.x == size.y ? RoundButtonSprite() : ButtonSprite(), Color::White(),
                        colour_tag);
  Button& button = go.AddComponent<Button>();
  button.SetTargetGraphic(&img);
  if (handler) button.onClick.AddPersistentListener(std::move(handler), method);
  if (label_tag)
    Label(s, &go.transform(), "Label", label_tag, {0, 0}, size, 40, true, "text-button");
  return button;
}

// A picture drawn with a glyph of the interface font (a cross, a gear), in the button text
// colour; it takes no touches.
Text& Glyph(Scene& s, Transform* parent, const char* glyph, Vector2 size, int font) {
  Text& text = Label(s, parent, "Icon", nullptr, {0, 0}, size, font, true, "text-button");
  text.text = glyph;
  return text;
}

constexpr const char* kCrossGlyph = "\xE2\x9C\x95";  // U+2715
constexpr const char* kGearGlyph = "\xE2\x9A\x99";   // U+2699

// A window's close button: a red circle with a cross, at the panel's top-right corner.
Button& MakeCloseButton(Scene& s, Transform* panel, std::string name, Vector2 pos,
                        std::function<void()> handler, const char* method) {
  Button& button = MakeButton(s, panel, std::move(name), pos, {110, 110}, nullptr,
                              std::move(handler), method, "button-danger");
  Glyph(s, &button.transform(), kCrossGlyph, {110, 110}, 56);
  return button;
}

AnimatorControllerPtr PopupController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Popup";
    c->AddTrigger("Open").AddTrigger("Close");
    auto open = std::make_shared<AnimationClip>("Open", 0.2f);
    open->AddCurve("", AnimProperty::LocalScaleX, AnimationCurve::Smooth({{0, 0.85f}, {0.2f, 1}}));
    open->AddCurve("", AnimProperty::LocalScaleY, AnimationCurve::Smooth({{0, 0.85f}, {0.2f, 1}}));
    auto close = std::make_shared<AnimationClip>("Close", 0.2f);
    close->AddCurve("", AnimProperty::LocalScaleX, AnimationCurve::Smooth({{0, 1}, {0.2f, 0.85f}}));
    close->AddCurve("", AnimProperty::LocalScaleY, AnimationCurve::Smooth({{0, 1}, {0.2f, 0.85f}}));
    AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Idle").AddState("Open", open).AddState("Close", close);
    layer.AddTransition({.from = "", .to = "Open", .conditions = {{ConditionMode::If, "Open"}}});
    layer.AddTransition({.from = "", .to = "Close", .conditions = {{ConditionMode::If, "Close"}}});
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

AnimatorControllerPtr FadeController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "BackdropFade";
    c->AddTrigger("FadeIn").AddTrigger("FadeOut");
    FloatSetter alpha = [](GameObject& go, float a) {
      if (auto* img = go.GetComponent<Image>()) img->color.a = a;
    };
    auto in = std::make_shared<AnimationClip>("FadeIn", 0.2f);
    in->AddCurve("", alpha, AnimationCurve::Smooth({{0, 0}, {0.2f, 0.6f}}));
    auto out = std::make_shared<AnimationClip>("FadeOut", 0.2f);
    out->AddCurve("", alpha, AnimationCurve::Smooth({{0, 0.6f}, {0.2f, 0}}));
    AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Idle").AddState("FadeIn", in).AddState("FadeOut", out);
    layer.AddTransition(
        {.from = "", .to = "FadeIn", .conditions = {{ConditionMode::If, "FadeIn"}}});
    layer.AddTransition(
        {.from = "", .to = "FadeOut", .conditions = {{ConditionMode::If, "FadeOut"}}});
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// A window: a dark backdrop and a panel, opened and closed with the pop-up animation.
struct Window {
  GameObject* root;
  Transform* panel;
};

Window MakeWindow(Scene& s, Transform* parent, std::string name, Vector2 panel_size,
                  const char* title_tag) {
  GameObject& root = Fill(s, parent, std::move(name));
  GameObject& backdrop = Fill(s, &root.transform(), "Backdrop");
  Image& black = AddImage(backdrop, BackdropSprite(), Color(0, 0, 0, 0.6f));
  backdrop.AddComponent<Animator>(FadeController());
  GameObject& panel = Box(s, &root.transform(), "Window", {0, 0}, panel_size);
  AddImage(panel, PanelSprite(), Color::White(), "bg-panel");
  panel.AddComponent<Animator>(PopupController());
  if (title_tag)
    Label(s, &panel.transform(), "Title", title_tag, {0, panel_size.y / 2 - 90},
          {panel_size.x - 80, 100}, 56, true, "text-title");
  auto& popup = root.AddComponent<PopupAnimationBlockPuzzle>();
  popup.BlackLayImage = &black;
  popup.WindowContent = &panel;
  root.SetActive(false);
  return {&root, &panel.transform()};
}

// ---- Board pieces --------------------------------------------------------------------------

Prefab CellTemplate() {
  return {"Block", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& cell = Box(s, parent, "Block", {0, 0}, {kCell, kCell});
            AddImage(cell, CellSprite(), Color::White(), "cell-empty");
            cell.AddComponent<BlockPuzzle>();
            GameObject& block = Box(s, &cell.transform(), "BlockImage", {0, 0}, {kCell, kCell});
            Image& img = AddImage(block, nullptr, Color(1, 1, 1, 0));
            img.raycastTarget = false;
            GameObject& counter = Box(s, &block.transform(), "Counter", {0, 0}, {kCell, kCell});
            Text& text = AddText(counter, nullptr, 48, true, "bomb-counter");
            text.text.clear();
            counter.SetActive(false);
            return cell;
          }};
}

Prefab ShapeTemplate(const ShapeLayout& layout) {
  return {"Shape-" + std::to_string(layout.ShapeID),
          [layout](Scene& s, Transform* parent) -> GameObject& {
            float w = layout.ColumnCount() * kPitch, h = layout.RowCount() * kPitch;
            GameObject& root =
                Box(s, parent, "Shape-" + std::to_string(layout.ShapeID), {0, 0}, {w, h});
            root.AddComponent<ShapeInfoBlockPuzzle>().ShapeID = layout.ShapeID;
            SpritePtr sprite = BlockSprite(layout.sprite);
            for (const ShapeBlock& b : layout.ShapeBlocks) {
              Vector2 pos{(b.columnID - (layout.ColumnCount() - 1) / 2.f) * kPitch,
                          -(b.rowID - (layout.RowCount() - 1) / 2.f) * kPitch};
              GameObject& cell =
                  Box(s, &root.transform(),
                      "Block-" + std::to_string(b.rowID) + "-" + std::to_string(b.columnID), pos,
                      {kCell, kCell});
              AddImage(cell, sprite);
            }
            return root;
          }};
}

Prefab GamePlayTemplate() {
  return {
      "GamePlay", [](Scene& s, Transform* parent) -> GameObject& {
        const BlockPuzzleSounds& sounds = Sounds();
        GameObject& root = Fill(s, parent, "GamePlay");
        AddImage(root, BackdropSprite(), Color::White(), "bg-main");
        Transform* t = &root.transform();

        // Score and best score at the top, below the game bar.
        // The top 8% of the screen (154 units here) is left to the game bar overlay.
        Label(s, t, "ScoreTitle", "txt-score", {-250, 730}, {360, 60}, 36);
        Text& score = Label(s, t, "Score", nullptr, {-250, 660}, {360, 90}, 72, true, "text-score");
        Label(s, t, "BestTitle", "txt-best-score", {130, 730}, {360, 60}, 36);
        Text& best =
            Label(s, t, "BestScore", nullptr, {130, 660}, {360, 90}, 60, true, "text-score");
        GameObject& popup = Box(s, t, "ScorePopup", {0, 0}, {400, 100});
        Text& popup_text = AddText(popup, nullptr, 64, true, "text-score");
        popup.SetActive(false);

        // The clock (shown in the clock modes).
        GameObject& timer = Box(s, t, "Timer", {0, 560}, {900, 48});
        AddImage(timer, TimerBarSprite(), Color::White(), "timer-back");
        GameObject& fill = Box(s, &timer.transform(), "Fill", {0, 0}, {900, 48});
        Image& fill_image = AddImage(fill, TimerBarSprite(), Color::White(), "timer-fill");
        fill_image.type = ImageType::Filled;
        fill_image.fillMethod = FillMethod::Horizontal;
        auto& clock = timer.AddComponent<TimerBlockPuzzle>();
        clock.imageProgress = &fill_image;
        timer.SetActive(false);

        // The board.
        float board = kColumns * kPitch + 24;
        GameObject& content = Box(s, t, "Game-Content", {0, 60}, {board, board});
        AddImage(content, PanelSprite(), Color::White(), "bg-board");

        // The shape containers.
        GameObject& spawner_go = Box(s, t, "ShapeSpawner", {0, -660}, {1080, 380});
        auto& spawner = spawner_go.AddComponent<BlockShapeSpawner>();
        for (int i = 0; i < 3; ++i) {
          GameObject& c = Box(s, &spawner_go.transform(), "Container-" + std::to_string(i),
                              {(i - 1) * 350.f, 0}, {340, 340});
          c.AddComponent<InvisibleGraphic>();
          spawner.ShapeContainers.push_back(&c.transform());
        }
        if (std::optional<ShapeCatalog> catalog = LoadShapeCatalog()) {
          spawner.shapeBlockList = catalog->shapeBlockList;
          spawner.shapeBlockList_Plus = catalog->shapeBlockList_Plus;
          for (const ShapeLayout& layout : catalog->shapes) {
            spawner.shapeTemplates[layout.ShapeID] = ShapeTemplate(layout);
            spawner.shapeSprites[layout.ShapeID] = BlockSprite(layout.sprite);
          }
        }

        // The alert.
        GameObject& alert = Box(s, t, "Alert", {0, 60}, {900, 220});
        AddImage(alert, PanelSprite(), Color::White(), "alert-bg");
        Label(s, &alert.transform(), "AlertText", nullptr, {0, 0}, {860, 200}, 52, true,
              "text-button");
        alert.SetActive(false);

        auto& ui = root.AddComponent<GamePlayUIBlockPuzzle>();
        ui.alertWindow = &alert;
        Button& pause = MakeButton(s, t, "btn-pause", {430, 690}, {116, 116}, nullptr,
                                   Bind(ui, &GamePlayUIBlockPuzzle::OnPauseButtonPressed),
                                   "OnPauseButtonPressed", "button-secondary");
        for (float x : {-14.f, 14.f}) {
          GameObject& bar = Box(s, &pause.transform(), "PauseBar", {x, 0}, {16, 52});
          AddImage(bar, TimerBarSprite()).raycastTarget = false;
        }

        auto& gameplay = root.AddComponent<GamePlayBlockPuzzle>();
        gameplay.blockPlaceSound = sounds.blockPlace;
        gameplay.blockSelectSound = sounds.blockSelect;
        gameplay.blockNotPlacedSound = sounds.blockNotPlaced;
        gameplay.lineClear1 = sounds.lineClear1;
        gameplay.lineClear2 = sounds.lineClear2;
        gameplay.lineClear3 = sounds.lineClear3;
        gameplay.lineClear4 = sounds.lineClear4;
        gameplay.MaxAllowedRescuePerGame = 1;
        gameplay.MaxAllowedVideoWatchRescue = 0;
        gameplay.BombSprite = BombSprite();
        gameplay.timeSlider = &clock;
        gameplay.dragOffsetY = 220;

        auto& progress = root.AddComponent<GameProgressManagerBlockPuzzle>();
        progress.boardTemplateResource = "BoardTemplate.xml";
        progress.maxSessionRows = progress.maxSessionColumns = 10;

        auto& generator = root.AddComponent<GameBoardGeneratorBlockPuzzle>();
        generator.TotalRows = kRows;
        generator.TotalColumns = kColumns;
        generator.blockWidth = generator.blockHeight = kCell;
        generator.blockSpace = kGap;
        generator.BoardContent = &content.transform();
        generator.emptyBlockTemplate = CellTemplate();

        auto& scores = root.AddComponent<ScoreManagerBlockPuzzle>();
        scores.txtScore = &score;
        scores.txtBestScore = &best;
        scores.scoreAnimator = &popup;
        scores.txtAnimatedText = &popup_text;
        return root;
      }};
}

// A mode's first-time help: a window with a picture of the mode, its text and a close button.
enum class HelpPicture { Clock, Bomb, BigShapes };

Prefab ModeHelpTemplate(const char* name, const char* text_tag, HelpPicture picture) {
  return {name, [=](Scene& s, Transform* parent) -> GameObject& {
            Window w = MakeWindow(s, parent, name, {860, 1000}, "txt-help-title");
            Transform* p = w.panel;
            GameObject& art = Box(s, p, "Picture", {0, 140}, {700, 260});
            switch (picture) {
              case HelpPicture::Clock: {
                GameObject& bar = Box(s, &art.transform(), "DemoClock", {0, 0}, {640, 56});
                AddImage(bar, TimerBarSprite(), Color::White(), "timer-back");
                GameObject& fill = Box(s, &bar.transform(), "Fill", {0, 0}, {640, 56});
                Image& img = AddImage(fill, TimerBarSprite(), Color::White(), "timer-fill");
                img.type = ImageType::Filled;
                img.fillMethod = FillMethod::Horizontal;
                auto& demo = bar.AddComponent<Timer_HelpBlockPuzzle>();
                demo.imageProgress = &img;
                demo.timeRemaining = 20;
                demo.MaxTimeCounter = 20;
                Label(s, &art.transform(), "ClockLabel", "txt-time", {0, 90}, {400, 60}, 40);
                break;
              }
              case HelpPicture::Bomb: {
                GameObject& bomb = Box(s, &art.transform(), "Bomb", {0, 0}, {200, 200});
                AddImage(bomb, BombSprite());
                Text& counter = Label(s, &bomb.transform(), "Counter", nullptr, {0, 0}, {200, 200},
                                      90, true, "bomb-counter");
                counter.text = "9";
                break;
              }
              case HelpPicture::BigShapes: {
                const char* colours[] = {"block-purple", "block-teal", "block-orange"};
                for (int i = 0; i < 5; ++i) {
                  GameObject& b = Box(s, &art.transform(), "Block-" + std::to_string(i),
                                      {(i - 2) * 116.f, 0}, {kCell, kCell});
                  AddImage(b, BlockSprite(colours[i % 3]));
                }
                break;
              }
            }
            Label(s, p, "Text", text_tag, {0, -100}, {740, 220}, 40);
            auto& popup = w.root->AddComponent<HelpPopupBlockPuzzle>();
            MakeButton(s, p, "btn-help-close", {0, -360}, {520, 140}, "txt-got-it",
                       Bind(popup, &HelpPopupBlockPuzzle::OnCloseButtonPressed),
                       "OnCloseButtonPressed");
            w.root->SetActive(true);
            return *w.root;
          }};
}

// The basic help: a light veil over the board, its text and a fingertip that shows the drag.
// Nothing of it takes touches, so the shapes beneath stay within reach.
Prefab BasicHelpTemplate() {
  return {"Help-Classic", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& root = Fill(s, parent, "Help-Classic");
            auto& group = root.AddComponent<CanvasGroup>();
            group.blocksRaycasts = false;
            group.interactable = false;
            Image& veil = AddImage(Fill(s, &root.transform(), "Veil"), BackdropSprite(),
                                   Color(0, 0, 0, 0.35f));
            veil.raycastTarget = false;
            // At the foot of the screen, below the offered shapes: the board stays in view.
            GameObject& bubble = Box(s, &root.transform(), "Bubble", {0, -892}, {980, 112});
            AddImage(bubble, PanelSprite(), Color::White(), "bg-panel").raycastTarget = false;
            Label(s, &bubble.transform(), "Text", "txt-help-basic", {0, 0}, {940, 104}, 32, true,
                  "text-title");
            GameObject& hand = Box(s, &root.transform(), "Hand", {0, 0}, {110, 110});
            AddImage(hand, HandSprite(), Color(1, 1, 1, 0.95f)).raycastTarget = false;
            auto& help = root.AddComponent<HelpClassicBlockPuzzle>();
            help.handImage = &hand.transform();
            help.fadeGroup = &root;
            help.handOffset = {40, -80};
            return root;
          }};
}

Prefab LanguageRowTemplate() {
  return {"LanguageRow", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& row = Box(s, parent, "LanguageRow", {0, 0}, {700, 110});
            Image& img = AddImage(row, ButtonSprite(), Color::White(), "button-secondary");
            auto& button = row.AddComponent<Button>();
            button.SetTargetGraphic(&img);
            auto& lang = row.AddComponent<LanguageButtonBlockPuzzle>();
            GameObject& flag = Box(s, &row.transform(), "Flag", {-270, 0}, {96, 64});
            lang.FlagImage = &AddImage(flag, nullptr);
            lang.txtLanguageName = &Label(s, &row.transform(), "Name", nullptr, {20, 0}, {420, 90},
                                          44, true, "text-button");
            GameObject& check = Box(s, &row.transform(), "Check", {290, 0}, {64, 64});
            lang.checkMarkImage = &AddImage(check, CheckMarkSprite());
            check.SetActive(false);
            return row;
          }};
}

}  // namespace

void BuildTilewickScene(Scene& scene) {
  const BlockPuzzleSounds& sounds = Sounds();

  // The interface canvas, scaled to the width of a 1080 x 1920 reference.
  GameObject& canvas_go = scene.CreateUI("UICanvas");
  auto& canvas = canvas_go.AddComponent<Canvas>();
  canvas.referenceResolution = {1080, 1920};
  canvas.matchWidthOrHeight = 0;
  canvas_go.AddComponent<CanvasScaleSetterBlockPuzzle>();
  Transform* ui = &canvas_go.transform();
  AddImage(Fill(scene, ui, "Background"), BackdropSprite(), Color::White(), "bg-main");

  // ---- Managers.
  GameObject& managers = scene.Create("Managers");
  auto& controller = managers.AddComponent<GameControllerBlockPuzzle>();
  controller.UICanvas = &canvas;
  managers.AddComponent<InputManagerBlockPuzzle>();
  auto& info = managers.AddComponent<GameInfoBlockPuzzle>();
  info.gameModesInfo = {{"Classic", GameModeBlockPuzzle::CLASSIC, 0, true},
                        {"Timed", GameModeBlockPuzzle::TIMED, 1, true},
                        {"Blast", GameModeBlockPuzzle::BLAST, 2, true},
                        {"Advance", GameModeBlockPuzzle::ADVANCE, 3, true},
                        {"Challenge", GameModeBlockPuzzle::CHALLENGE, 4, true}};
  auto& effects = managers.AddComponent<AudioSource>();
  effects.SetPlayOnAwake(false);
  auto& audio = managers.AddComponent<AudioManagerBlockPuzzle>();
  audio.audioSource = &effects;
  audio.clickSound = sounds.click;
  audio.gameOverSound = sounds.gameOver;
  managers.AddComponent<CurrencyManagerBlockPuzzle>().InitialCoinBalance = 100;
  auto& localization = managers.AddComponent<LocalizationManagerBlockPuzzle>();
  for (const Langauge& language : LanguageList()) {
    localization.LanguageList.push_back(language);
    localization.spriteResources[std::string(language.imgFlag)] = FlagSprite(language.imgFlag);
  }
  managers.AddComponent<UIThemeManagerBlockPuzzle>();

  GameObject& music_go = scene.Create("BackgroundMusic");
  auto& music_source = music_go.AddComponent<AudioSource>();
  music_source.SetPlayOnAwake(false);
  music_source.SetVolume(0.35f);
  music_go.AddComponent<BackgroundMusicBlockPuzzle>().BGMusicMain = sounds.music;

  auto& stack = managers.AddComponent<StackManagerBlockPuzzle>();
  stack.uiScreenTemplates["Prefabs/UIScreens/GamePlay"] = GamePlayTemplate();
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-TimeMode"] =
      ModeHelpTemplate("Help-TimeMode", "txt-help-timed", HelpPicture::Clock);
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-Bomb-Mode"] =
      ModeHelpTemplate("Help-Bomb-Mode", "txt-help-blast", HelpPicture::Bomb);
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-Advance-Mode"] =
      ModeHelpTemplate("Help-Advance-Mode", "txt-help-advance", HelpPicture::BigShapes);
  stack.uiScreenTemplates["Prefabs/UIScreens/Help-Classic"] = BasicHelpTemplate();

  // ---- Main screen.
  GameObject& main = Fill(scene, ui, "MainScreen");
  Transform* m = &main.transform();
  auto& main_screen = main.AddComponent<MainScreenBlockPuzzle>();
  auto& options = main.AddComponent<OptionPanelBlockPuzzle>();
  Label(scene, m, "Title", "txt-game-title", {0, 520}, {900, 160}, 110, true, "text-title");
  Label(scene, m, "Subtitle", "txt-game-subtitle", {0, 400}, {900, 80}, 48);
  MakeButton(scene, m, "btn-play", {0, 0}, {520, 150}, "txt-play",
             Bind(main_screen, &MainScreenBlockPuzzle::OnPlayButtonPressed), "OnPlayButtonPressed");
  // The options: settings (a gear) and the language screen (the language's code). Rate,
  // Share and Messages open nothing in this game, so they get no button.
  Button& settings_circle =
      MakeButton(scene, m, "btn-options-settings", {-110, -520}, {130, 130}, nullptr,
                 Bind(options, &OptionPanelBlockPuzzle::OnSettingsButtonPressed),
                 "OnSettingsButtonPressed", "button-secondary");
  Glyph(scene, &settings_circle.transform(), kGearGlyph, {130, 130}, 72);
  Button& language_circle =
      MakeButton(scene, m, "btn-options-language", {110, -520}, {130, 130}, nullptr,
                 Bind(options, &OptionPanelBlockPuzzle::OnSelectLanguageButtonPressed),
                 "OnSelectLanguageButtonPressed", "button-secondary");
  Label(scene, &language_circle.transform(), "Icon", "txt-language-code", {0, 0}, {130, 130}, 44,
        true, "text-button");
  GameObject& coins = Box(scene, m, "CoinBalance", {0, -300}, {400, 90});
  Label(scene, &coins.transform(), "CoinsTitle", "txt-coins", {-120, 0}, {200, 80}, 36);
  Text& coin_text = Label(scene, &coins.transform(), "Coins", nullptr, {100, 0}, {240, 80}, 52,
                          true, "coin-text");
  coins.AddComponent<CoinBalanceBlockPuzzle>().txtCoinBalance = &coin_text;

  // ---- Mode selection.
  Window select = MakeWindow(scene, ui, "SelectMode", {860, 1180}, "txt-select-mode");
  auto& select_mode = select.root->AddComponent<SelectModeBlockPuzzle>();
  GameObject& mode_buttons = Box(scene, select.panel, "ModeButtons", {0, -40}, {700, 900});
  select_mode.mainContent = &mode_buttons;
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
  for (int i = 0; i < 5; ++i)
    MakeButton(scene, &mode_buttons.transform(), modes[i].name, {0, 340.f - i * 170}, {620, 140},
               modes[i].tag, Bind(select_mode, modes[i].handler), modes[i].method);
  MakeCloseButton(scene, select.panel, "btn-close-mode", {340, 500},
                  Bind(select_mode, &SelectModeBlockPuzzle::OnCloseButtonPressed),
                  "OnCloseButtonPressed");

  // ---- Settings.
  Window settings_window = MakeWindow(scene, ui, "Settings", {860, 1100}, "txt-settings");
  auto& settings = settings_window.root->AddComponent<Settings>();
  Transform* sp = settings_window.panel;
  struct SwitchRow {
    const char* name;
    const char* tag;
    float y;
  };
  const SwitchRow rows[] = {{"btn-sound", "txt-sound", 280},
                            {"btn-music", "txt-music", 120},
                            {"btn-theme", "txt-night-mode", -40}};
  for (const SwitchRow& row : rows) {
    Label(scene, sp, std::string(row.name) + "-label", row.tag, {-120, row.y}, {420, 100}, 44);
    GameObject& go = Box(scene, sp, row.name, {240, row.y}, {120, 120});
    Image& img = AddImage(go, nullptr);
    Button& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&img);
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
  MakeButton(scene, sp, "btn-settings-language", {0, -220}, {560, 130}, "txt-language",
             Bind(settings, &Settings::OnSelectLanguageButtonPressed),
             "OnSelectLanguageButtonPressed", "button-secondary");
  MakeButton(scene, sp, "btn-settings-rate", {0, -380}, {560, 130}, "txt-rate",
             Bind(settings, &Settings::OnRateButtonPressed), "OnRateButtonPressed",
             "button-secondary");
  MakeCloseButton(scene, sp, "btn-close-settings", {340, 460},
                  Bind(settings, &Settings::OnCloseButtonPressed), "OnCloseButtonPressed");

  // ---- Language screen.
  Window language_window =
      MakeWindow(scene, ui, "SelectLanguage", {860, 1100}, "txt-select-language");
  auto& select_language = language_window.root->AddComponent<SelectLanguageBlockPuzzle>();
  GameObject& list = Box(scene, language_window.panel, "LanguageList", {0, -60}, {720, 820});
  auto& layout = list.AddComponent<VerticalLayoutGroup>();
  layout.spacing = 16;
  layout.childAlignment = TextAnchor::UpperCenter;
  select_language.langaugeSelectionContent = &list.transform();
  select_language.LangaugeButtonTemplate = LanguageRowTemplate();
  MakeCloseButton(scene, language_window.panel, "btn-close-language", {340, 460},
                  Bind(select_language, &SelectLanguageBlockPuzzle::OnCloseButtonPressed),
                  "OnCloseButtonPressed");

  // ---- Pause.
  Window pause_window = MakeWindow(scene, ui, "Paused", {800, 900}, "txt-paused");
  auto& paused = pause_window.root->AddComponent<PausedScreenBlockPuzzle>();
  MakeButton(scene, pause_window.panel, "btn-pause-close", {0, 140}, {560, 140}, "txt-resume",
             Bind(paused, &PausedScreenBlockPuzzle::OnCloseButtonPressed), "OnCloseButtonPressed");
  MakeButton(scene, pause_window.panel, "btn-pause-reset", {0, -30}, {560, 140}, "txt-reset",
             Bind(paused, &PausedScreenBlockPuzzle::OnResetButtonPressed), "OnResetButtonPressed",
             "button-secondary");
  MakeButton(scene, pause_window.panel, "btn-pause-home", {0, -200}, {560, 140}, "txt-home",
             Bind(paused, &PausedScreenBlockPuzzle::OnHomeButtonPressed), "OnHomeButtonPressed",
             "button-danger");

  // ---- Rescue offer.
  Window rescue_window = MakeWindow(scene, ui, "Rescue", {860, 1000}, "txt-rescue-title");
  auto& rescue = rescue_window.root->AddComponent<RescueBlockPuzzle>();
  rescue.txtRescueReason = &Label(scene, rescue_window.panel, "Reason", nullptr, {0, 200},
                                  {760, 120}, 48, true, "text-title");
  MakeButton(scene, rescue_window.panel, "btn-rescue-video", {0, 20}, {600, 140}, "txt-watch-video",
             Bind(rescue, &RescueBlockPuzzle::OnRescueUsingWatchVideo), "OnRescueUsingWatchVideo");
  MakeButton(scene, rescue_window.panel, "btn-rescue-coins", {0, -150}, {600, 140}, "txt-use-coins",
             Bind(rescue, &RescueBlockPuzzle::OnRescueUsingCoins), "OnRescueUsingCoins",
             "button-secondary");
  MakeButton(scene, rescue_window.panel, "btn-rescue-close", {0, -320}, {600, 120}, "txt-no-thanks",
             Bind(rescue, &RescueBlockPuzzle::OnCloseButtonPressed), "OnCloseButtonPressed",
             "button-danger");

  // ---- Game over.
  Window over_window = MakeWindow(scene, ui, "GameOver", {860, 1000}, "txt-game-over");
  auto& over = over_window.root->AddComponent<GameOverBlockPuzzle>();
  Transform* op = over_window.panel;
  Label(scene, op, "ScoreTitle", "txt-score", {-200, 250}, {360, 70}, 40);
  over.txtScore =
      &Label(scene, op, "Score", nullptr, {-200, 170}, {360, 100}, 72, true, "text-score");
  Label(scene, op, "BestTitle", "txt-best-score", {200, 250}, {360, 70}, 40);
  over.txtBestScore =
      &Label(scene, op, "BestScore", nullptr, {200, 170}, {360, 100}, 72, true, "text-score");
  Label(scene, op, "RewardTitle", "txt-coin-reward", {-120, 40}, {420, 80}, 40);
  over.txtCoinReward =
      &Label(scene, op, "Reward", nullptr, {180, 40}, {200, 80}, 56, true, "coin-text");
  MakeButton(scene, op, "btn-gameover-replay", {0, -140}, {560, 140}, "txt-replay",
             Bind(over, &GameOverBlockPuzzle::OnReplayButtonPressed), "OnReplayButtonPressed");
  MakeButton(scene, op, "btn-gameover-home", {0, -310}, {560, 140}, "txt-home",
             Bind(over, &GameOverBlockPuzzle::OnHomeButtonPressed), "OnHomeButtonPressed",
             "button-secondary");

  // ---- Quit confirmation.
  Window quit_window = MakeWindow(scene, ui, "Quit-Confirm-Game", {800, 700}, "txt-quit-title");
  auto& quit = quit_window.root->AddComponent<QuitconfirmGameBlockPuzzle>();
  Label(scene, quit_window.panel, "Message", "txt-quit-message", {0, 80}, {700, 140}, 44);
  MakeButton(scene, quit_window.panel, "btn-stay", {-180, -200}, {320, 130}, "txt-stay",
             Bind(quit, &QuitconfirmGameBlockPuzzle::OnStayButtonPressed), "OnStayButtonPressed");
  MakeButton(scene, quit_window.panel, "btn-quit", {180, -200}, {320, 130}, "txt-quit",
             Bind(quit, &QuitconfirmGameBlockPuzzle::OnQuitButtonPressed), "OnQuitButtonPressed",
             "button-danger");

  stack.mainMenu = &main;
  stack.selectModeScreen = select.root;
  stack.settingsScreen = settings_window.root;
  stack.selectLanguageScreen = language_window.root;
  stack.pauseSceen = pause_window.root;
  stack.recueScreen = rescue_window.root;
  stack.gameOverScreen = over_window.root;
  stack.quitConfirmGameScreen = quit_window.root;
}

}  // namespace blockpuzzle::content

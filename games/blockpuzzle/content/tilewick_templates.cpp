/*
 * Builds the block puzzle's object trees as prefabs. Each function returns a name and a lambda,
 * and the objects come into being when that lambda is run with a scene and a parent.
 * GamePlayTemplate joins the parts: it gives the board generator a CellTemplate and the spawner
 * one ShapeTemplate per catalogue shape, then hands the texts, bar and popup it has created to the
 * managers on its root. Objects are therefore made before the components that refer to them. The
 * help screens and the language row are separate trees wired in the same way.
 */
#include "games/blockpuzzle/content/tilewick_templates.h"

#include <optional>
#include <string>

#include "engine/ui/build.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/content/sounds.h"
#include "games/blockpuzzle/content/sprites.h"
#include "games/blockpuzzle/content/tilewick_look.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/help.h"
#include "games/blockpuzzle/localization.h"
#include "games/blockpuzzle/progress.h"

namespace blockpuzzle::content {

using namespace engine;  // NOLINT: a recipe names many engine types

// ---- Board pieces --------------------------------------------------------------------------

Prefab CellTemplate() {
  // The tree is Block > BlockImage > Counter. The outer object keeps the empty-cell look and the
  // BlockPuzzle component, so filling or clearing a cell can change the inner image alone.
  return {"Block", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& cell = Rect(s, parent, "Block", {0, 0}, {kCell, kCell});
            AddImage(cell, CellSprite(), Color::White(), "cell-empty");
            cell.AddComponent<BlockPuzzle>();
            GameObject& block = Rect(s, &cell.transform(), "BlockImage", {0, 0}, {kCell, kCell});
            // No sprite and alpha 0: a new cell shows just its background. Whoever fills it has to
            // raise the alpha as well as set the sprite.
            Image& img = AddImage(block, nullptr, Color(1, 1, 1, 0));
            // The block image covers the whole cell, so it is taken out of hit testing to let
            // touches reach the cell's own image.
            img.raycastTarget = false;
            GameObject& counter = Rect(s, &block.transform(), "Counter", {0, 0}, {kCell, kCell});
            Text& text = AddText(counter, nullptr, 48, true, "bomb-counter");
            text.text.clear();
            counter.SetActive(false);
            return cell;
          }};
}

// The layout is captured by value because the prefab outlives its source: GamePlayTemplate passes
// in elements of a catalogue that is local to its lambda.
Prefab ShapeTemplate(const ShapeLayout& layout) {
  return {"Shape-" + std::to_string(layout.ShapeID),
          [layout](Scene& s, Transform* parent) -> GameObject& {
            float w = layout.ColumnCount() * kPitch, h = layout.RowCount() * kPitch;
            GameObject& root =
                Rect(s, parent, "Shape-" + std::to_string(layout.ShapeID), {0, 0}, {w, h});
            root.AddComponent<ShapeInfoBlockPuzzle>().ShapeID = layout.ShapeID;
            SpritePtr sprite = BlockSprite(layout.sprite);
            for (const ShapeBlock& b : layout.ShapeBlocks) {
              // Centres the shape on its root. With 3 columns the offsets are -1, 0 and 1 pitch,
              // with 2 columns -0.5 and 0.5. The row term is negated because y grows upwards while
              // row 0 is the top row.
              Vector2 pos{(b.columnID - (layout.ColumnCount() - 1) / 2.f) * kPitch,
                          -(b.rowID - (layout.RowCount() - 1) / 2.f) * kPitch};
              GameObject& cell =
                  Rect(s, &root.transform(),
                       "Block-" + std::to_string(b.rowID) + "-" + std::to_string(b.columnID), pos,
                       {kCell, kCell});
              AddImage(cell, sprite);
            }
            return root;
          }};
}

// The order in the lambda matters in two ways: later steps take the addresses of objects built
// earlier, and the components share one root, so the managers sit side by side on the "GamePlay"
// object.
Prefab GamePlayTemplate() {
  return {
      "GamePlay", [](Scene& s, Transform* parent) -> GameObject& {
        const BlockPuzzleSounds& sounds = Sounds();
        GameObject& root = ui::MakePanel(s, parent, "GamePlay");
        AddImage(root, BackdropSprite(), Color::White(), "bg-main");
        Transform* t = &root.transform();

        // Score and best score at the top, below the game bar.
        // The top 8% of the screen (154 units here) is left to the game bar overlay.
        Label(s, t, "ScoreTitle", "txt-score", {-250, 730}, {360, 60}, 36);
        Text& score = Label(s, t, "Score", nullptr, {-250, 660}, {360, 90}, 72, true, "text-score");
        Label(s, t, "BestTitle", "txt-best-score", {130, 730}, {360, 60}, 36);
        Text& best =
            Label(s, t, "BestScore", nullptr, {130, 660}, {360, 90}, 60, true, "text-score");
        GameObject& popup = Rect(s, t, "ScorePopup", {0, 0}, {400, 100});
        Text& popup_text = AddText(popup, nullptr, 64, true, "text-score");
        // Starts hidden. The score manager receives both the object and its text further down.
        popup.SetActive(false);

        // The clock (shown in the clock modes).
        GameObject& timer = Rect(s, t, "Timer", {0, 560}, {900, 48});
        AddImage(timer, TimerBarSprite(), Color::White(), "timer-back");
        GameObject& fill = Rect(s, &timer.transform(), "Fill", {0, 0}, {900, 48});
        Image& fill_image = AddImage(fill, TimerBarSprite(), Color::White(), "timer-fill");
        // A horizontally filled image can be shortened by its fill amount alone, which is how the
        // countdown draws the time left; the rectangle keeps its 900 units.
        fill_image.type = ImageType::Filled;
        fill_image.fillMethod = FillMethod::Horizontal;
        auto& clock = timer.AddComponent<TimerBlockPuzzle>();
        clock.imageProgress = &fill_image;
        // Hidden from the start, since modes without a clock share this template. The reference in
        // `gameplay.timeSlider` still reaches it.
        timer.SetActive(false);

        // The board.
        float board = kColumns * kPitch + 24;
        // The square takes its side from kColumns: the pitches of one row plus 24 units for the
        // margin. A kRows larger than kColumns would need a height of its own.
        GameObject& content = Rect(s, t, "Game-Content", {0, 60}, {board, board});
        AddImage(content, PanelSprite(), Color::White(), "bg-board");

        // The shape containers.
        GameObject& spawner_go = Rect(s, t, "ShapeSpawner", {0, -660}, {1080, 380});
        auto& spawner = spawner_go.AddComponent<BlockShapeSpawner>();
        // Containers are centred at x = -350, 0 and 350. Being 340 wide, they leave 10 units
        // between neighbours and reach from -520 to 520 inside the 1080 wide spawner. Their order
        // in ShapeContainers runs from left to right.
        for (int i = 0; i < 3; ++i) {
          GameObject& c = Rect(s, &spawner_go.transform(), "Container-" + std::to_string(i),
                               {(i - 1) * 350.f, 0}, {340, 340});
          c.AddComponent<InvisibleGraphic>();
          spawner.ShapeContainers.push_back(&c.transform());
        }
        // When the catalogue cannot be loaded the screen is still built, but the spawner is left
        // without shape lists, templates or sprites.
        if (std::optional<ShapeCatalog> catalog = LoadShapeCatalog()) {
          spawner.shapeBlockList = catalog->shapeBlockList;
          spawner.shapeBlockList_Plus = catalog->shapeBlockList_Plus;
          for (const ShapeLayout& layout : catalog->shapes) {
            // Templates and sprites are both keyed by ShapeID, so the two tables cover the same
            // ids, and a later layout with a repeated id replaces the earlier one in both.
            spawner.shapeTemplates[layout.ShapeID] = ShapeTemplate(layout);
            spawner.shapeSprites[layout.ShapeID] = BlockSprite(layout.sprite);
          }
        }

        // The alert.
        GameObject& alert = Rect(s, t, "Alert", {0, 60}, {900, 220});
        AddImage(alert, PanelSprite(), Color::White(), "alert-bg");
        Label(s, &alert.transform(), "AlertText", nullptr, {0, 0}, {860, 200}, 52, true,
              "text-button");
        // Hidden until it is needed; the gameplay UI gets the window through `alertWindow`.
        alert.SetActive(false);

        auto& game_ui = root.AddComponent<GamePlayUIBlockPuzzle>();
        game_ui.alertWindow = &alert;
        Button& pause =
            MakeButton(s, t, "btn-pause", {430, 690}, {116, 116}, nullptr, "button-secondary");
        pause.onClick.Bind(game_ui, &GamePlayUIBlockPuzzle::OnPauseButtonPressed,
                           "OnPauseButtonPressed");
        // Draws the pause sign from two bars, x from -22 to -6 and from 6 to 22, which leaves a
        // gap of 12. They take no touches, so a press on a bar still lands on the button.
        for (float x : {-14.f, 14.f}) {
          GameObject& bar = Rect(s, &pause.transform(), "PauseBar", {x, 0}, {16, 52});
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
        // The clock component lives on the inactive "Timer" object, so showing the bar means
        // activating that object.
        gameplay.timeSlider = &clock;
        gameplay.dragOffsetY = 220;

        auto& progress = root.AddComponent<GameProgressManagerBlockPuzzle>();
        progress.boardTemplateResource = "BoardTemplate.xml";
        progress.maxSessionRows = progress.maxSessionColumns = 10;

        // Cell size comes from kCell, the constant CellTemplate and ShapeTemplate use for their
        // rectangles, so cells and shape blocks stay equally large when it changes.
        auto& generator = root.AddComponent<GameBoardGeneratorBlockPuzzle>();
        generator.TotalRows = kRows;
        generator.TotalColumns = kColumns;
        generator.blockWidth = generator.blockHeight = kCell;
        generator.blockSpace = kGap;
        generator.BoardContent = &content.transform();
        generator.emptyBlockTemplate = CellTemplate();

        // These references point at the labels and the popup built at the top of this lambda. The
        // popup goes in twice, as the object to show and as the text to write.
        auto& scores = root.AddComponent<ScoreManagerBlockPuzzle>();
        scores.txtScore = &score;
        scores.txtBestScore = &best;
        scores.scoreAnimator = &popup;
        scores.txtAnimatedText = &popup_text;
        return root;
      }};
}

// The lambda captures `name` and `text_tag` as bare pointers, not copies of the text. Pass string
// literals or other strings that live at least as long as the prefab.
Prefab ModeHelpTemplate(const char* name, const char* text_tag, HelpPicture picture) {
  return {name, [=](Scene& s, Transform* parent) -> GameObject& {
            Window w = MakeWindow(s, parent, name, {860, 1000}, "txt-help-title");
            Transform* p = w.panel;
            GameObject& art = Rect(s, p, "Picture", {0, 140}, {700, 260});
            // Each case draws inside the same 700 x 260 "Picture" area, so the text and the button
            // below need not know which picture was chosen.
            switch (picture) {
              case HelpPicture::Clock: {
                GameObject& bar = Rect(s, &art.transform(), "DemoClock", {0, 0}, {640, 56});
                AddImage(bar, TimerBarSprite(), Color::White(), "timer-back");
                GameObject& fill = Rect(s, &bar.transform(), "Fill", {0, 0}, {640, 56});
                Image& img = AddImage(fill, TimerBarSprite(), Color::White(), "timer-fill");
                img.type = ImageType::Filled;
                img.fillMethod = FillMethod::Horizontal;
                auto& demo = bar.AddComponent<Timer_HelpBlockPuzzle>();
                demo.imageProgress = &img;
                // Both values are 20 so that the bar starts full: the fill is the time left
                // divided by the maximum, so 10 seconds left gives half a bar.
                demo.timeRemaining = 20;
                demo.MaxTimeCounter = 20;
                Label(s, &art.transform(), "ClockLabel", "txt-time", {0, 90}, {400, 60}, 40);
                break;
              }
              case HelpPicture::Bomb: {
                GameObject& bomb = Rect(s, &art.transform(), "Bomb", {0, 0}, {200, 200});
                AddImage(bomb, BombSprite());
                Text& counter = Label(s, &bomb.transform(), "Counter", nullptr, {0, 0}, {200, 200},
                                      90, true, "bomb-counter");
                // A fixed figure for a still picture; nothing on this bomb counts it down.
                counter.text = "9";
                break;
              }
              case HelpPicture::BigShapes: {
                const char* colours[] = {"block-purple", "block-teal", "block-orange"};
                // The centres lie at -232, -116, 0, 116 and 232. The colour index wraps after
                // three, giving purple, teal, orange, purple, teal.
                for (int i = 0; i < 5; ++i) {
                  GameObject& b = Rect(s, &art.transform(), "Block-" + std::to_string(i),
                                       {(i - 2) * 116.f, 0}, {kCell, kCell});
                  AddImage(b, BlockSprite(colours[i % 3]));
                }
                break;
              }
            }
            Label(s, p, "Text", text_tag, {0, -100}, {740, 220}, 40);
            // The popup component has to exist before the button, because the click is bound to
            // this very instance.
            auto& popup = w.root->AddComponent<HelpPopupBlockPuzzle>();
            MakeButton(s, p, "btn-help-close", {0, -360}, {520, 140}, "txt-got-it")
                .onClick.Bind(popup, &HelpPopupBlockPuzzle::OnCloseButtonPressed,
                              "OnCloseButtonPressed");
            // Hands the window back active, whatever state MakeWindow left it in.
            w.root->SetActive(true);
            return *w.root;
          }};
}

// The basic help: a light veil over the board, its text and a fingertip that shows the drag.
// Nothing of it takes touches, so the shapes beneath stay within reach.
Prefab BasicHelpTemplate() {
  return {"Help-Classic", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& root = ui::MakePanel(s, parent, "Help-Classic");
            // The group applies to the whole subtree, so anything added to this help later also
            // lets touches through without a setting of its own.
            auto& group = root.AddComponent<CanvasGroup>();
            group.blocksRaycasts = false;
            group.interactable = false;
            // A black tint at 35% opacity darkens the board and leaves it readable.
            Image& veil = AddImage(ui::MakePanel(s, &root.transform(), "Veil"), BackdropSprite(),
                                   Color(0, 0, 0, 0.35f));
            veil.raycastTarget = false;
            // At the foot of the screen, below the offered shapes: the board stays in view.
            GameObject& bubble = Rect(s, &root.transform(), "Bubble", {0, -892}, {980, 112});
            // The bubble covers y from -948 to -836, while the shape containers of
            // GamePlayTemplate end at -830. That leaves 6 units between them, so moving or
            // enlarging either one needs a look at the other.
            AddImage(bubble, PanelSprite(), Color::White(), "bg-panel").raycastTarget = false;
            Label(s, &bubble.transform(), "Text", "txt-help-basic", {0, 0}, {940, 104}, 32, true,
                  "text-title");
            GameObject& hand = Rect(s, &root.transform(), "Hand", {0, 0}, {110, 110});
            AddImage(hand, HandSprite(), Color(1, 1, 1, 0.95f)).raycastTarget = false;
            auto& help = root.AddComponent<HelpClassicBlockPuzzle>();
            // The help component moves the hand by its transform and gets the root, which carries
            // the CanvasGroup, as the object to fade.
            help.handImage = &hand.transform();
            help.fadeGroup = &root;
            help.handOffset = {40, -80};
            return root;
          }};
}

// One row serves each language: flag and name are created blank, and LanguageButtonBlockPuzzle
// holds the references through which they are filled in.
Prefab LanguageRowTemplate() {
  return {"LanguageRow", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& row = Rect(s, parent, "LanguageRow", {0, 0}, {700, 110});
            Image& img = AddImage(row, ButtonSprite(), Color::White(), "button-secondary");
            // The button is tied to the row's background image, so the whole 700 x 110 row can be
            // pressed.
            ui::AddButton(row, &img);
            auto& lang = row.AddComponent<LanguageButtonBlockPuzzle>();
            GameObject& flag = Rect(s, &row.transform(), "Flag", {-270, 0}, {96, 64});
            lang.FlagImage = &AddImage(flag, nullptr);
            lang.txtLanguageName = &Label(s, &row.transform(), "Name", nullptr, {20, 0}, {420, 90},
                                          44, true, "text-button");
            GameObject& check = Rect(s, &row.transform(), "Check", {290, 0}, {64, 64});
            lang.checkMarkImage = &AddImage(check, CheckMarkSprite());
            // The object itself is inactive, not just its image, so marking a row as chosen means
            // activating the object that holds `checkMarkImage`.
            check.SetActive(false);
            return row;
          }};
}

}  // namespace blockpuzzle::content

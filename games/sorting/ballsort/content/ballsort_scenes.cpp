/*
 * Builds the game's splash, menu and play scenes entirely in code, along with the templates for
 * tubes, balls and the win effect. Registration objects at the end hand each scene's builder to
 * the app, which runs it when that scene is opened. A builder creates the camera and canvases,
 * adds the game's components, and connects them by storing pointers and binding button clicks, so
 * a panel has to exist before the manager that points to it. All three scenes also create the
 * shared managers, so any of them can be the first one opened. Creation order matters in the UI,
 * since later siblings are drawn over earlier ones. Horizontal positions assume a canvas 1080
 * units wide.
 */
#include "games/sorting/ballsort/content/ballsort_scenes.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout.h"
#include "games/sorting/ballsort/board.h"
#include "games/sorting/ballsort/content/ballsort_look.h"
#include "games/sorting/ballsort/game_manager.h"
#include "games/sorting/ballsort/in_game_ui.h"
#include "games/sorting/ballsort/menu.h"
#include "shell/hub/scene_loaders.h"
#include "shell/room/room.h"

namespace ballsort::content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
namespace p = palette;
namespace ui = engine::ui;
using ui::At;

namespace {

// Canvas sorting: the game's own screens, the kept shared panels above the
// game bar overlay (which sorts at 100).
constexpr int kScreenCanvasOrder = 0;
// The new-player hint takes one less than this, 9, which puts it over the menu screen at 0 but
// under the mode panel at 10.
constexpr int kPanelCanvasOrder = 10;
constexpr int kSharedCanvasOrder = 200;

// A button with no shadow, for rows that a layout group arranges.
engine::Button& PlainButton(engine::Scene& scene, Transform* parent, const std::string& name,
                            float w, float h, Color fill, const std::string& label) {
  // MakeButton's shadow is a separate sibling, and a layout group would give it a place in the row
  // as if it were another button. The centre position here is only a start, as the layout group
  // sets the final one.
  return ui::MakeButton(scene, parent, name, At::Centre({0, 0}, {w, h}),
                        {.face = {.sprite = RoundedSprite(), .color = fill},
                         .label = shell::room::LabelLook(label, 44, p::kPaper)});
}

// A text placed by its top-left corner (y up from the parent's top).
engine::Text& MakeText(engine::Scene& scene, Transform* parent, const std::string& name,
                       const At& at, const std::string& text, int size, bool bold, Color color) {
  return ui::MakeText(scene, parent, name, at,
                      {.text = text, .size = size, .bold = bold, .color = color});
}

// An image that takes no taps (art).
engine::Image& MakeArt(engine::Scene& scene, Transform* parent, const std::string& name,
                       const At& at, engine::SpritePtr sprite, Color color) {
  // Art can lie on top of something that must be tapped, as the ad tag does on the skip button, so
  // it must let the tap through.
  return ui::MakeImage(scene, parent, name, at,
                       {.sprite = std::move(sprite), .color = color, .raycast = false});
}

// Each scene makes its own camera. The orthographic size is half the view height, so 10 world
// units are visible from top to bottom, and the board's sizes are chosen against that. Standing at
// z -10 keeps the pieces at z 0 in front of it. PlayAtCamera plays through the main camera, which
// is why the tag and the audio source belong on this object.
GameObject& MakeCamera(engine::Scene& scene) {
  GameObject& go = scene.Create("Main Camera");
  go.SetTag("MainCamera");
  go.transform().SetPosition({0, 0, -10});
  auto& camera = go.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = p::kBackTop;
  // The game's sounds play as one-shots on this source.
  go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
  return go;
}

// The screen's gradient behind everything.
void MakeBackdrop(engine::Scene& scene, Transform* canvas) {
  // Call this straight after making the canvas: as the first child it is drawn behind everything
  // added later.
  MakeArt(scene, canvas, "Backdrop", At::Fill(), BackgroundSprite(), Color::White());
}

// A small picture of tubes and balls drawn with UI images (title art).
void MakeTubeArt(engine::Scene& scene, Transform* parent, float top) {
  // Each row is one tube listed from the bottom up, and -1 leaves a place empty.
  const int groups[3][4] = {{0, 2, 1, 2}, {1, 0, 0, -1}, {2, 1, -1, -1}};
  for (int t = 0; t < 3; ++t) {
    // The centres are 260 apart around the middle of the canvas, and 70 is half a tube's width:
    // the left edges come to 210, 470 and 730.
    float x = 540 - 260 + t * 260 - 70;
    engine::Image& tube =
        MakeArt(scene, parent, "ArtTube" + std::to_string(t), At::TopLeft({x, -top}, {140, 440}),
                RoundedSprite(), Color{1, 1, 1, 0.7f});
    for (int b = 0; b < 4; ++b) {
      int g = groups[t][b];
      if (g < 0) continue;
      // Ball 0 sits at y -316 and ball 3 at y -4 from the tube's top, so a higher index is higher
      // up. The step of 104 is a little less than the ball's 110, which makes neighbours touch. A
      // margin of 15 on each side centres the ball in the 140-wide tube.
      MakeArt(scene, &tube.transform(), "Ball" + std::to_string(b),
              At::TopLeft({15, -(420.f - (b + 1) * 104.f)}, {110, 110}),
              BallSprites()[static_cast<size_t>(g)], Color::White());
    }
  }
}

}  // namespace

// Three groups of four balls spread over four tubes, so each group exactly fills one tube and four
// places are free for moves. The board compares the level being played with this layout, so an
// edit here without the same edit to the level would switch the guided taps off.
std::vector<sortlevels::LevelColumn> TutorialMap() {
  return {{{1, 0, 2, 0}}, {{0, 0}}, {{2, 2}}, {{1, 1, 1, 2}}};
}

// ---- templates -------------------------------------------------------------------

engine::Prefab HolderTemplate() {
  // The function runs again for each tube the board creates, so nothing in it is shared between
  // tubes except the cached sprites and clips. Registering the sounds first lets the clip lookups
  // below succeed even when no scene builder has done it.
  return {"Holder", [](engine::Scene& scene, Transform* parent) -> GameObject& {
            RegisterSounds();
            GameObject& root = scene.Create("Holder", parent);
            auto& holder = root.AddComponent<Game::Holder>();
            holder._maxBalls = kTubeCapacity;
            holder._ballRadius = kBallRadius;
            holder._popClip = engine::AudioClips::Get(kLiftClip);
            holder._putClip = engine::AudioClips::Get(kDropClip);
            // The tap area: the tube, the hover point above it and a margin.
            auto& collider = root.AddComponent<engine::BoxCollider2D>();
            // The area is 3.58 units high and runs from -0.32 below the tube's origin to 3.26
            // above it. Its width is 1.1 * 0.95 = 1.045, which leaves a narrow gap between
            // neighbours at the board's spacing, so a tap cannot fall on two tubes in one row.
            const float tap_h = kTubeHeight + 0.9f;
            collider.SetSize({kHolderSpacing * 0.95f, tap_h});
            collider.SetOffset({0, kTubeBottom - 0.2f + tap_h / 2});

            // The order of the children is part of the contract with Holder, which finds the hint
            // marker as child 2. Glass and Base must stay children 0 and 1; put any new child
            // after Hint.
            GameObject& glass = scene.Create("Glass", &root.transform());
            // The sprite is placed by its centre, so half the height is added to bring its lower
            // edge to kTubeBottom.
            glass.transform().SetLocalPosition({0, kTubeBottom + kTubeHeight / 2, 0});
            auto& glass_renderer = glass.AddComponent<engine::SpriteRenderer>();
            glass_renderer.SetSprite(TubeSprite());
            // Sorting orders across the two templates: base -1, glass 0, ball 2, mark 3, hint 4.
            // The balls are therefore drawn over the glass, and each mark over its ball.
            glass_renderer.SetSortingOrder(0);

            GameObject& base = scene.Create("Base", &root.transform());
            base.transform().SetLocalPosition({0, kTubeBottom, 0});
            auto& base_renderer = base.AddComponent<engine::SpriteRenderer>();
            base_renderer.SetSprite(TubeBaseSprite());
            base_renderer.SetSortingOrder(-1);

            // Child 2: the tutorial's hint marker, an arrow under the tube.
            GameObject& hint = scene.Create("Hint", &root.transform());
            hint.transform().SetLocalPosition({0, kTubeBottom - 0.34f, 0});
            auto& hint_renderer = hint.AddComponent<engine::SpriteRenderer>();
            hint_renderer.SetSprite(HintSprite());
            hint_renderer.SetSortingOrder(4);
            // Hidden until the board turns it on through Holder::ShowHint.
            hint.SetActive(false);
            return root;
          }};
}

// Builds a ball that has no group of its own yet. The picture of group 0 is a placeholder until
// SetGroupId picks the picture and mark from the lists filled here.
engine::Prefab BallTemplate() {
  return {"Ball", [](engine::Scene& scene, Transform* parent) -> GameObject& {
            GameObject& root = scene.Create("Ball", parent);
            auto& renderer = root.AddComponent<engine::SpriteRenderer>();
            renderer.SetSprite(BallSprites()[0]);
            renderer.SetSortingOrder(2);
            GameObject& mark = scene.Create("Mark", &root.transform());
            auto& mark_renderer = mark.AddComponent<engine::SpriteRenderer>();
            mark_renderer.SetSortingOrder(3);
            auto& ball = root.AddComponent<Game::Ball>();
            // The ball keeps references to renderers of its own instance, the second of them on
            // the child object, so they have to be set inside this function for each new ball.
            ball._renderer = &renderer;
            ball._groupSprites = BallSprites();
            ball._useSprites = true;
            ball._markRenderer = &mark_renderer;
            ball._groupMarks = MarkSprites();
            // Colours and mark colours are indexed by group like the sprite lists, so all four
            // lists have kGroupCount entries.
            for (int g = 0; g < kGroupCount; ++g) {
              ball._groupColors.push_back(GroupColor(g));
              ball._groupMarkColors.push_back(GroupMarkColor(g));
            }
            return root;
          }};
}

// A single burst of confetti that cleans up after itself, so whoever spawns it need not keep track
// of it.
engine::Prefab WinEffectTemplate() {
  return {"WinEffect", [](engine::Scene& scene, Transform* parent) -> GameObject& {
            GameObject& go = scene.Create("WinEffect", parent);
            auto& ps = go.AddComponent<engine::ParticleSystem>();
            ps.main.duration = 0.5f;
            ps.main.loop = false;
            ps.main.startLifetime = {0.9f, 1.6f};
            ps.main.startSpeed = {3.f, 7.f};
            ps.main.startSize = {0.12f, 0.26f};
            ps.main.startColor = {GroupColor(1), GroupColor(7)};
            ps.main.gravityModifier = 0.6f;
            ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
            // With no steady rate, all particles come from the two bursts: 70 at once and 40 more
            // after 0.15 seconds. Both times must stay within the 0.5-second duration to fire.
            ps.emission.rateOverTime = 0;
            ps.emission.bursts = {{0.f, 70}, {0.15f, 40}};
            ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
            ps.shape.radius = 0.4f;
            ps.sizeOverLifetime.enabled = true;
            ps.sizeOverLifetime.start = 1;
            ps.sizeOverLifetime.end = 0.2f;
            ps.SetSortingOrder(20);
            // The last particles can live until 0.15 + 1.6 = 1.75 seconds, so 2.5 leaves them time
            // to finish. Raise this too if the lifetimes grow, or the effect is cut off.
            engine::Object::Destroy(&go, 2.5f);
            return go;
          }};
}

// ---- kept managers -------------------------------------------------------------

namespace {

// The pop-up: a title, a message and up to three buttons in a row.
Game::PopUpPanel& MakePopUp(engine::Scene& scene, Transform* canvas) {
  // Title, message and button labels are left empty here because one pop-up object serves for
  // different messages. Its three buttons are handed over in row order, and their colours follow
  // the same order: grey, teal, blue.
  GameObject& panel = scene.CreateUI("PopUpPanel", canvas);
  Transform* card = MakeModalCard(scene, panel, 900, 620).content();
  auto& popup = panel.AddComponent<Game::PopUpPanel>();
  popup._titleTxt =
      &MakeText(scene, card, "Title", At::TopLeft({40, -50}, {820, 90}), "", 60, true, p::kInk);
  popup._messageTxt = &MakeText(scene, card, "Message", At::TopLeft({60, -160}, {780, 220}), "", 40,
                                false, p::kInkSoft);
  GameObject& row = ui::MakeRect(scene, card, "Buttons", At::TopLeft({40, -430}, {820, 140}));
  auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = 40;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  const Color fills[3] = {p::kGrey, p::kTeal, p::kBlue};
  for (int i = 0; i < 3; ++i) {
    engine::Button& b = PlainButton(scene, &row.transform(), "PopUpButton" + std::to_string(i), 250,
                                    130, fills[i], "");
    popup._buttons.emplace_back(b);
  }
  popup.anim = &panel.AddComponent<engine::Animator>(PanelController());
  // Switched off only once everything is wired, so the panel is complete when it is first shown.
  panel.SetActive(false);
  return popup;
}

Game::LoadingPanel& MakeLoading(engine::Scene& scene, Transform* canvas) {
  GameObject& panel = ui::MakePanel(scene, canvas, "LoadingPanel");
  // FadeController animates this group's opacity, so the cover, the dots and the text fade
  // together.
  panel.AddComponent<engine::CanvasGroup>();
  ui::MakeImage(scene, &panel.transform(), "Cover", At::Fill(), {.sprite = BackgroundSprite()});
  GameObject& centre =
      ui::MakeRect(scene, &panel.transform(), "Centre", At::Centre({0, 0}, {600, 300}));
  // The dots use groups 0, 2 and 4 and start at 90, 240 and 390, leaving 90 free at each end of
  // the 600-wide box.
  for (int i = 0; i < 3; ++i)
    MakeArt(scene, &centre.transform(), "Dot" + std::to_string(i),
            At::TopLeft({90 + i * 150.f, -20}, {120, 120}),
            BallSprites()[static_cast<size_t>(i * 2)], Color::White());
  MakeText(scene, &centre.transform(), "Text", At::TopLeft({0, -180}, {600, 80}), "Loading...", 48,
           true, p::kInk);
  auto& loading = panel.AddComponent<Game::LoadingPanel>();
  loading.anim = &panel.AddComponent<engine::Animator>(FadeController());
  panel.SetActive(false);
  return loading;
}

// Asks for consent with two answers, both bound to the panel component itself. Unlike the other
// shared panels it is not switched off after building.
Game::ConsentPanel& MakeConsent(engine::Scene& scene, Transform* canvas) {
  GameObject& panel = scene.CreateUI("ConsentPanel", canvas);
  Transform* card = MakeModalCard(scene, panel, 920, 720).content();
  MakeText(scene, card, "Title", At::TopLeft({40, -50}, {840, 90}), "Your privacy", 60, true,
           p::kInk);
  MakeText(scene, card, "Message", At::TopLeft({60, -150}, {800, 240}),
           "Ball Sort shows ads and counts how levels are played, to keep the game free. "
           "Is that all right with you?",
           40, false, p::kInkSoft);
  auto& consent = panel.AddComponent<Game::ConsentPanel>();
  // The privacy-policy button with its shadow, shown or hidden as one.
  GameObject& privacy =
      ui::MakeRect(scene, card, "PrivacyPolicy", At::TopLeft({230, -395}, {460, 120}));
  MakeButton(scene, &privacy.transform(), "PrivacyButton", At::TopLeft({0, 0}, {460, 110}),
             p::kPaper, "Privacy policy", 36, p::kBlue);
  // The panel gets the wrapper and not the button, because the button's shadow is its sibling and
  // would stay visible if only the button were hidden.
  consent._privatePolicyBtn = &privacy;
  MakeButton(scene, card, "ConsentNo", At::TopLeft({60, -540}, {370, 140}), p::kGrey, "No thanks",
             44, p::kPaper)
      .onClick.Bind(consent, &Game::ConsentPanel::OnClickNo, "ConsentPanel.OnClickNo");
  MakeButton(scene, card, "ConsentYes", At::TopLeft({490, -540}, {370, 140}), p::kTeal, "Accept",
             44, p::kPaper)
      .onClick.Bind(consent, &Game::ConsentPanel::OnClickYes, "ConsentPanel.OnClickYes");
  consent.anim = &panel.AddComponent<engine::Animator>(PanelController());
  return consent;  // visible when its scene opens
}

}  // namespace

// Shown to a new player over the menu, until it is dismissed.
GameObject& MakeNewPlayerHint(engine::Scene& scene) {
  // Returns the panel and not its canvas, since the panel is what gets switched on and off. It
  // starts hidden; the menu passes it on to the game manager, and the "Got it" button needs no
  // component because it just deactivates the panel.
  GameObject& canvas = ui::MakeCanvas(scene, "NewPlayerCanvas", kPanelCanvasOrder - 1);
  GameObject& hint = ui::MakePanel(scene, &canvas.transform(), "NewPlayerHint");
  engine::Image& card =
      ui::MakeImage(scene, &hint.transform(), "Card", At::BottomLeft({60, 40}, {960, 300}),
                    {.sprite = RoundedSprite(), .color = {0.17f, 0.20f, 0.27f, 0.92f}});
  MakeText(scene, &card.transform(), "Text", At::TopLeft({40, -30}, {880, 130}),
           "New here? Start with Easy: its first level shows you the moves.", 38, false, p::kPaper);
  MakeButton(scene, &card.transform(), "HintOk", At::TopLeft({330, -170}, {300, 100}), p::kSun,
             "Got it", 40, p::kInk)
      .onClick.Bind(
          hint, [](GameObject& go) { go.SetActive(false); }, "NewPlayerHint.Hide");
  hint.SetActive(false);
  return hint;
}

// Creates the objects that all three scenes rely on. Only the menu passes a hint panel; the splash
// and the play scene leave it out.
void BuildKeptManagers(engine::Scene& scene, GameObject* newPlayerHint) {
  RegisterSounds();
  Game::GameSettings settings;
  settings._privatePolicySetting.enable = false;  // this build has no policy page to open
  // Registered before the first manager is created, so that a manager reading the settings as it
  // starts finds these and not the defaults.
  Game::GameSettings::Register(settings);

  scene.Create("GameManager").AddComponent<MyGame::GameManager>().tutorailPanel = newPlayerHint;

  scene.Create("ResourceManager").AddComponent<Game::ResourceManager>();
  scene.Create("AudioManager").AddComponent<Game::AudioManager>();

  GameObject& holder = ui::MakeCanvas(scene, "SharedUIManager", kSharedCanvasOrder);
  auto& shared = holder.AddComponent<Game::SharedUIManager>();
  // The three panels share one canvas, so creation order decides what covers what: the pop-up lies
  // over the loading cover, and the consent card over both. Keep this order if a question must
  // stay readable while loading.
  shared._loadingPanel = &MakeLoading(scene, &holder.transform());
  shared._popUpPanel = &MakePopUp(scene, &holder.transform());
  shared._consentPanel = &MakeConsent(scene, &holder.transform());
}

// ---- splash --------------------------------------------------------------------

void BuildBallSortSplash(engine::Scene& scene) {
  // The splash has no buttons of its own; moving on from it is left to the SplashLoading
  // component.
  MakeCamera(scene);
  GameObject& canvas = ui::MakeCanvas(scene, "SplashCanvas", kScreenCanvasOrder);
  MakeBackdrop(scene, &canvas.transform());
  MakeText(scene, &canvas.transform(), "Title", At::TopLeft({0, -330}, {1080, 160}), "Ball Sort",
           120, true, p::kInk);
  MakeTubeArt(scene, &canvas.transform(), 700);
  scene.Create("SplashLoading").AddComponent<MainMenuu::SplashLoading>();
  BuildKeptManagers(scene);
}

// ---- menu ----------------------------------------------------------------------

namespace {

// The game's sound switch: a plate with the switch's picture on it.
void BuildSoundSwitch(engine::Scene& scene, Transform* root) {
  // The plate is art and ignores taps, so only the 110-wide picture inside it reacts, with a
  // 20-unit rim around it.
  engine::Image& plate = MakeArt(scene, root, "SoundPlate", At::BottomLeft({880, 400}, {150, 150}),
                                 RoundedSprite(), p::kPaper);
  // Made without a sprite, because SoundButton has the pictures for both states.
  engine::Image& sound = ui::MakeImage(scene, &plate.transform(), "SoundButton",
                                       At::TopLeft({20, -20}, {110, 110}), {});
  ui::AddButton(sound.gameObject(), &sound);
  auto& switcher = sound.gameObject().AddComponent<Game::SoundButton>();
  engine::SpriteRecipe on = ui::Recipe(engine::SpriteRecipe::Shape::Circle, 96, 96, p::kTeal);
  on.highlight = true;
  // The off picture starts as a copy of the on picture, so size and other settings stay equal and
  // the switch does not jump when it changes.
  engine::SpriteRecipe off = on;
  off.fill = p::kGrey;
  off.highlight = false;
  off.shape = engine::SpriteRecipe::Shape::Ring;
  off.inner_ratio = 0.7f;
  // The order counts: the picture for sound on comes first, the one for sound off second.
  switcher._soundEnableAndDisableSprites = {engine::Sprite::Make("ballsort-sound-on", on),
                                            engine::Sprite::Make("ballsort-sound-off", off)};
  MakeText(scene, &sound.transform(), "Note", At::TopLeft({0, 0}, {110, 110}), "\u266A", 64, true,
           p::kInk);
}

// The mode panel: a button per mode and a way back.
MainMenuu::GameModePanel& BuildModePanel(engine::Scene& scene) {
  GameObject& panels = ui::MakeCanvas(scene, "MenuPanels", kPanelCanvasOrder);
  GameObject& mode_go = scene.CreateUI("GameModePanel", &panels.transform());
  Transform* card = MakeModalCard(scene, mode_go, 860, 1040).content();
  auto& mode_panel = mode_go.AddComponent<MainMenuu::GameModePanel>();
  MakeText(scene, card, "Title", At::TopLeft({40, -50}, {780, 100}), "Choose a mode", 60, true,
           p::kInk);
  const char* names[3] = {"Easy", "Normal", "Hard"};
  const Color fills[3] = {p::kTeal, p::kBlue, p::kPurple};
  // One index picks the name, the colour and the mode number: button 1 reads "Normal", is blue and
  // calls OnClickButton(1). The tops lie at 200, 410 and 620 below the card's top, so the last
  // button ends at 780, above "Back" at 860. The handler copies the index, since the loop variable
  // is gone by the time of a click.
  for (int mode = 0; mode < 3; ++mode)
    MakeButton(scene, card, std::string(names[mode]) + "Button",
               At::TopLeft({130, -(200 + mode * 210.f)}, {600, 160}), fills[mode], names[mode], 60,
               p::kPaper)
        .onClick.Bind(
            mode_panel, [mode](MainMenuu::GameModePanel& panel) { panel.OnClickButton(mode); },
            "GameModePanel.OnClickButton");
  MakeButton(scene, card, "ModeClose", At::TopLeft({280, -860}, {300, 120}), p::kGrey, "Back", 44,
             p::kPaper)
      .onClick.Bind(mode_panel, &MainMenuu::GameModePanel::Exit, "GameModePanel.Exit");
  mode_panel.anim = &mode_go.AddComponent<engine::Animator>(PanelController());
  mode_go.SetActive(false);
  return mode_panel;
}

}  // namespace

// The screen is laid out first, then the hidden mode panel on its higher canvas, and the shared
// managers last.
void BuildBallSortMenu(engine::Scene& scene) {
  MakeCamera(scene);
  GameObject& canvas = ui::MakeCanvas(scene, "MenuCanvas", kScreenCanvasOrder);
  Transform* root = &canvas.transform();
  MakeBackdrop(scene, root);
  MakeText(scene, root, "Title", At::TopLeft({0, -300}, {1080, 160}), "Ball Sort", 120, true,
           p::kInk);
  MakeText(scene, root, "Subtitle", At::TopLeft({0, -460}, {1080, 70}), "One colour to a tube", 44,
           false, p::kInkSoft);
  MakeTubeArt(scene, root, 620);

  auto& menu_panel = scene.Create("MenuPanel").AddComponent<MainMenuu::MenuPanel>();
  MakeButton(scene, root, "PlayButton", At::BottomLeft({240, 560}, {600, 180}), p::kTeal, "Play",
             72, p::kPaper)
      .onClick.Bind(menu_panel, &MainMenuu::MenuPanel::OnClickPlay, "MenuPanel.OnClickPlay");
  BuildSoundSwitch(scene, root);

  auto& mode_panel = BuildModePanel(scene);
  auto& menu = scene.Create("UIManager").AddComponent<MainMenuu::UIManager>();
  // The menu's manager reaches the mode panel through this pointer, which is why the panel is
  // built before it.
  menu._gameModePanel = &mode_panel;

  // Back in the menu from a level, the game bar comes back too.
  scene.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
  BuildKeptManagers(scene, &MakeNewPlayerHint(scene));
}

// ---- play scene ----------------------------------------------------------------

namespace {

// The bar: the level number under the game bar overlay, the buttons at the
// bottom edge.
void BuildPlayBar(engine::Scene& scene) {
  // Creates the level plate and the four bottom buttons. The bar component gets direct references
  // to the level text and the undo button, the two parts it has to change during play.
  GameObject& canvas = ui::MakeCanvas(scene, "GameCanvas", kScreenCanvasOrder);
  GameObject& bar_go = ui::MakePanel(scene, &canvas.transform(), "GamePlayPanel");
  auto& bar = bar_go.AddComponent<Game::GamePlayPanel>();
  engine::Image& plate =
      MakeArt(scene, &bar_go.transform(), "LevelPlate", At::TopLeft({340, -170}, {400, 104}),
              RoundedSprite(), Color{1, 1, 1, 0.8f});
  bar._lvlTxt = &MakeText(scene, &plate.transform(), "LevelText", At::TopLeft({0, 0}, {400, 104}),
                          "Level", 56, true, p::kInk);
  struct BarButton {
    const char* name;
    const char* label;
    Color fill;
    // A pointer to a member function lets one loop bind a different handler for each row of the
    // table.
    void (Game::GamePlayPanel::*handler)();
  };
  const BarButton buttons[4] = {
      {"MenuButton", "Menu", p::kGrey, &Game::GamePlayPanel::OnClickMenu},
      {"RestartButton", "Restart", p::kBlue, &Game::GamePlayPanel::OnClickRestart},
      {"UndoButton", "Undo", p::kTeal, &Game::GamePlayPanel::OnClickUndo},
      {"SkipButton", "Skip", p::kSun, &Game::GamePlayPanel::OnClickSkip},
  };
  for (int i = 0; i < 4; ++i) {
    // Buttons 235 wide start every 255 units, at 40, 295, 550 and 805. The last ends at 1040, so
    // the margin is 40 on both sides.
    engine::Button& b =
        MakeButton(scene, &bar_go.transform(), buttons[i].name,
                   At::BottomLeft({40 + i * 255.f, 50}, {235, 150}), buttons[i].fill,
                   buttons[i].label, 46, i == 3 ? p::kInk : p::kPaper);
    b.onClick.Bind(bar, buttons[i].handler, buttons[i].name);
    // This test and the dark label for index 3 depend on the row order of the table: undo must
    // stay at 2 and skip at 3.
    if (i == 2) bar._undoBtn = &b;
  }
  // The skip button is paid for by a rewarded ad: a small "AD" tag says so.
  if (Transform* skip = bar_go.transform().Find("SkipButton")) {
    // The button is found by the name in the table, so renaming it there would quietly drop the
    // tag. The tag starts at 165 and is 84 wide on a 235-wide button, so it hangs 14 units over
    // the right edge and 14 over the top.
    engine::Image& tag =
        MakeArt(scene, skip, "AdTag", At::TopLeft({165, 14}, {84, 50}), RoundedSprite(), p::kCoral);
    MakeText(scene, &tag.transform(), "AdText", At::TopLeft({0, 0}, {84, 50}), "AD", 30, true,
             p::kPaper);
  }
}

// The written rules of the game. The step-by-step guidance on the board is separate and is run by
// LevelManager with the hint markers.
Game::TutorialPanel& BuildTutorialPanel(engine::Scene& scene, Transform* panels) {
  GameObject& tutorial_go = scene.CreateUI("TutorialPanel", panels);
  Transform* card = MakeModalCard(scene, tutorial_go, 900, 940).content();
  MakeText(scene, card, "Title", At::TopLeft({40, -50}, {820, 90}), "How to play", 60, true,
           p::kInk);
  MakeText(scene, card, "Text", At::TopLeft({60, -170}, {780, 520}),
           "Tap a tube to lift its top ball.\nTap another tube to drop it there.\n\n"
           "A ball goes onto an empty tube or onto a ball of its own colour.\n\n"
           "Sort every colour into a tube of its own.",
           40, false, p::kInkSoft);
  auto& tutorial = tutorial_go.AddComponent<Game::TutorialPanel>();
  MakeButton(scene, card, "TutorialOk", At::TopLeft({250, -760}, {400, 130}), p::kTeal, "Let's go",
             50, p::kPaper)
      .onClick.Bind(tutorial, &Game::TutorialPanel::Exit, "TutorialPanel.Exit");
  tutorial.anim = &tutorial_go.AddComponent<engine::Animator>(PanelController());
  // Starts hidden; the scene's UIManager gets a reference to it.
  tutorial_go.SetActive(false);
  return tutorial;
}

Game::LevelCompletePanel& BuildLevelCompletePanel(engine::Scene& scene, Transform* panels) {
  GameObject& complete_go = scene.CreateUI("LevelCompletePanel", panels);
  Transform* card = MakeModalCard(scene, complete_go, 860, 760).content();
  MakeText(scene, card, "Title", At::TopLeft({40, -60}, {780, 110}), "Level complete!", 66, true,
           p::kInk);
  // Multiplying by 5 spreads the picks over the colour list: groups 0, 5, 10, 3 and 8, all
  // different. The remainder keeps the index inside the sprite list.
  for (int i = 0; i < 5; ++i)
    MakeArt(scene, card, "Ball" + std::to_string(i),
            At::TopLeft({155 + i * 115.f, -210}, {100, 100}),
            BallSprites()[static_cast<size_t>((i * 5) % kGroupCount)], Color::White());
  auto& complete = complete_go.AddComponent<Game::LevelCompletePanel>();
  complete._toastTxt =
      &MakeText(scene, card, "Toast", At::TopLeft({40, -350}, {780, 100}), "", 50, true, p::kTeal);
  // The text is empty at this point, so its object stays off until there is a toast to show.
  complete._toastTxt->gameObject().SetActive(false);
  complete._toasts = {"Great!",   "Well sorted!",   "Brilliant!",
                      "Awesome!", "Neat and tidy!", "Superb!"};
  MakeButton(scene, card, "ContinueButton", At::TopLeft({180, -540}, {500, 150}), p::kTeal,
             "Continue", 56, p::kPaper)
      .onClick.Bind(complete, &Game::LevelCompletePanel::OnClickContinue,
                    "LevelCompletePanel.OnClickContinue");
  // The card opens a little more slowly than the other panels, which use the default of 0.22
  // seconds.
  complete.anim = &complete_go.AddComponent<engine::Animator>(PanelController(0.3f));
  complete_go.SetActive(false);
  return complete;
}

}  // namespace

void BuildBallSortMain(engine::Scene& scene) {
  // First, so that a play scene opened straight away finds its level store.
  BuildKeptManagers(scene);
  GameObject& camera_go = MakeCamera(scene);
  auto* camera = camera_go.GetComponent<engine::Camera>();

  GameObject& back = scene.Create("Background");
  auto& back_renderer = back.AddComponent<engine::SpriteRenderer>();
  back_renderer.SetSprite(BackgroundSprite());
  // Here the backdrop is a world sprite, not a canvas image as in the menu, so that it sorts
  // together with the board pieces. At -100 it lies behind even the tube bases at -1.
  back_renderer.SetSortingOrder(-100);
  back.AddComponent<Game::FillScreen>();

  GameObject& board_go = scene.Create("LevelManager");
  board_go.transform().SetPosition({0, kBoardY, 0});
  auto& board = board_go.AddComponent<Game::LevelManager>();
  // The same constant sets the width of the tap areas in HolderTemplate, which keeps neighbouring
  // areas from overlapping. Give the board a smaller spacing on its own and they would.
  board._minXDistanceBetweenHolders = kHolderSpacing;
  board._camera = camera;
  // These are recipes, not objects: no tube or ball exists until the board creates them for the
  // level it loads.
  board._holderPrefab = HolderTemplate();
  board._ballPrefab = BallTemplate();
  board._winClip = engine::AudioClips::Get(kWinClip);
  board._tutorialMap = TutorialMap();

  BuildPlayBar(scene);
  // Panels over the board.
  GameObject& panels = ui::MakeCanvas(scene, "GamePanels", kPanelCanvasOrder);
  // Both panels go on the canvas above the play bar, and the level-complete card is created
  // second, so it would cover the tutorial card if both were open.
  Game::TutorialPanel& tutorial = BuildTutorialPanel(scene, &panels.transform());
  Game::LevelCompletePanel& complete = BuildLevelCompletePanel(scene, &panels.transform());

  auto& ui_manager = scene.Create("UIManager").AddComponent<Game::UIManager>();
  ui_manager._levelCompletePanel = &complete;
  ui_manager._tutorialPanel = &tutorial;
  // Passed as a template so that the effect's 2.5-second life starts when it is spawned and not
  // when the scene is built.
  ui_manager._winEffect = WinEffectTemplate();
}

// ---- registration --------------------------------------------------------------

namespace {
// The hub opens the game at its menu; the splash and the play scene are the
// game's own and get no hub button.
shell::room::Entry InnerScene(const char* name, engine::SceneRecipe recipe) {
  // Not listed means the scene can be opened by name but gets no button in the hub.
  shell::room::Entry scene;
  scene.name = name;
  scene.recipe = std::move(recipe);
  scene.listed = false;
  return scene;
}
// Nothing refers to these objects later; constructing them at program start is what registers the
// scenes. Only the builder function is stored then, and no scene object is created until the scene
// is opened.
const shell::room::Registration kSplashEntry{InnerScene(kSplashSceneName, BuildBallSortSplash)};
const shell::room::Registration kMenuEntry{
    {.name = kMenuSceneName, .recipe = BuildBallSortMenu, .label = "Ball Sort"}};
const shell::room::Registration kPlayEntry{InnerScene(kPlaySceneName, BuildBallSortMain)};
}  // namespace

}  // namespace ballsort::content

/*
 * Builds the game's two scenes in code, the menu and the play scene, and registers both with the
 * shell by name. Each recipe first creates the kept managers and shared panels, then its own
 * objects. Builders create an object, add its component and then fill the component's fields with
 * pointers to the children just made, so a component depends on its builder for its references.
 * Modal panels are wired first and then left inactive, to be shown later through the component
 * that holds them. Liquids, tubes and the win effect are prefabs, builder functions that produce a
 * new object for each instance.
 */
#include "games/sorting/colorsort/content/colorsort_scenes.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/build.h"
#include "games/sorting/colorsort/content/colorsort_look.h"
#include "games/sorting/colorsort/game_manager_color_sort.h"
#include "games/sorting/colorsort/game_ui_color_sort.h"
#include "games/sorting/colorsort/holder_color_sort.h"
#include "games/sorting/colorsort/level_manager_color_sort.h"
#include "games/sorting/colorsort/menu_color_sort.h"
#include "shell/room/look.h"
#include "shell/room/room.h"

namespace colorsort::content {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace p = shell::room::palette;
namespace ui = engine::ui;
using ui::At;
using namespace GameColorSort;

namespace {

// ---- UI helpers --------------------------------------------------------------

void PlayClick() {
  // The setting is read at each press, not when the button is built, so switching sound off
  // silences the next click without touching any button.
  if (!AudioManagerColorSort::IsSoundEnable()) return;
  engine::AudioSource::PlayClipAtPoint(ClickClip(), {}, 0.5f);
}

// The game's buttons: the app's rounded button, its shadow named after it;
// every press plays the click first.
engine::Button& MakeButtonAt(Scene& scene, Transform* parent, const std::string& name, const At& at,
                             Color fill, const std::string& label, int text_size,
                             Color text_color = p::kPaper) {
  // ButtonLook has to supply a shadow, since it is dereferenced here without a check.
  ui::ButtonStyle look = shell::room::ButtonLook(fill, label, text_size, text_color);
  look.shadow->name.clear();
  engine::Button& button = ui::MakeButton(scene, parent, name, at, look);
  // Adding the click here, before the caller sees the button, is what puts it ahead of the handler
  // that the caller binds on the returned reference.
  button.onClick.AddPersistentListener(PlayClick, "click");
  return button;
}

engine::Text& TextAt(Scene& scene, Transform* parent, const std::string& name, const At& at,
                     const std::string& text, int text_size, bool bold, Color color) {
  return ui::MakeText(scene, parent, name, at,
                      {.text = text, .size = text_size, .bold = bold, .color = color});
}

// A little picture of a tube in the interface: glass, layers bottom first.
void UiTube(Scene& scene, Transform* parent, const std::string& name, Vector2 centre,
            const std::vector<int>& groups) {
  // The picture is measured in interface units and is independent of the real tube's geometry.
  // With h = 520 one layer takes (520 - 80) / 4 = 110, so four layers fill the glass and a fifth
  // would stick out of the top.
  const float w = 140, h = 520;
  // Raycasts are off on each image of the picture, so it does not take presses meant for controls.
  engine::Image& back = ui::MakeImage(scene, parent, name, At::Centre(centre, {w, h}),
                                      {.sprite = GlassBackSprite(), .raycast = false});
  Transform* root = &back.transform();
  const float unit = (h - 80) / 4;
  for (size_t i = 0; i < groups.size(); ++i) {
    const bool bottom = i == 0;
    // The group indexes the colour and symbol tables with no range check, so it has to be from 0
    // to kGroupCount - 1.
    const size_t group = static_cast<size_t>(groups[i]);
    // Layer i starts at 12 + 110 * i, giving 12, 122, 232 and 342. Each is one unit taller than
    // its step, so neighbours overlap slightly and no seam shows. The lowest uses the rounded cap
    // to follow the glass's bottom.
    engine::Image& layer =
        ui::MakeImage(scene, root, "Layer",
                      At::Bottom({0, 12 + unit * static_cast<float>(i)}, {w - 22, unit + 1}),
                      {.sprite = bottom ? LiquidCapSprite() : LiquidBodySprite(),
                       .color = LiquidColors()[group],
                       .raycast = false,
                       .type = engine::ImageType::Simple});
    // The symbols differ in proportion, the capsule being 46 by 20, so without preserved aspect
    // the square box would stretch them.
    ui::MakeImage(scene, &layer.transform(), "Symbol", At::Centre({0, 0}, {52, 52}),
                  {.sprite = LiquidSymbols()[group], .raycast = false})
        .preserveAspect = true;
  }
  // Added after the layers so that the glass outline is drawn over the liquid. An empty group list
  // leaves just the two glass images.
  ui::MakeImage(scene, root, "Glass", At::Fill(), {.sprite = GlassFrontSprite(), .raycast = false});
}

// A modal window of the game: the app's card, grown in and shrunk out.
ui::Modal MakeWindow(Scene& scene, Transform* root, const std::string& name, engine::Vector2 size,
                     const std::string& title) {
  GameObject& panel = scene.CreateUI(name, root);
  // The returned modal gives callers the panel for their component and animator, the content for
  // controls, and the title text if it has to change later.
  return ui::MakeModal(scene, panel, shell::room::ModalLook(size, title));
}

// ---- the kept managers -------------------------------------------------------

void BuildSharedPanels(Scene& scene) {
  GameObject& holder_go = scene.CreateUI("SharedUIManagerColorSort");
  // The single-instance component goes first: a copy in a later scene removes
  // its object before anything else on it wakes up.
  auto& holder = holder_go.AddComponent<SharedUIManagerColorSort>();
  holder_go.AddComponent<KeptPanelsColorSort>();
  auto& canvas = holder_go.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 110;  // above the game bar: a panel covers the whole screen
  // The three panels become children in the order pause, pop-up, loading, and later siblings draw
  // over earlier ones. Moving the loading block up would let the other two cover it.
  Transform* root = &holder_go.transform();

  // Pause panel.
  {
    ui::Modal m = MakeWindow(scene, root, "PausePanel", {820, 760}, "Paused");
    Transform* c = m.content();
    auto& pause = m.panel->AddComponent<PausePanelColorSort>();
    // The component plays its show and hide through this animator, so the pointer has to be set as
    // part of building the panel.
    pause.anim = &m.panel->AddComponent<engine::Animator>(PanelController("Card"));
    MakeButtonAt(scene, c, "ResumeButton", At::Top({0, -180}, {600, 140}), p::kGreen, "Resume", 48)
        .onClick.Bind(pause, &PausePanelColorSort::OnClickCloseButton,
                      "PausePanelColorSort.OnClickCloseButton");
    MakeButtonAt(scene, c, "PauseMenuButton", At::Top({0, -360}, {600, 140}), p::kCoral,
                 "Main Menu", 48)
        .onClick.Bind(pause, &PausePanelColorSort::OnClickMenuButton,
                      "PausePanelColorSort.OnClickMenuButton");

    // The game's own sound switch.
    engine::Image& sound = ui::MakeImage(scene, c, "SoundButton", At::Top({0, -560}, {140, 140}),
                                         {.sprite = shell::room::RoundedSprite()});
    // This button skips MakeButtonAt, so it does not get the PlayClick listener;
    // SoundButtonColorSort, on the same object, takes care of the switch.
    ui::AddButton(sound.gameObject(), &sound);
    auto& switcher = sound.gameObject().AddComponent<SoundButtonColorSort>();
    engine::SpriteRecipe on =
        ui::Recipe(engine::SpriteRecipe::Shape::RoundedRect, 128, 128, p::kBlue);
    on.corner_radius = 40;
    on.highlight = true;
    // Copying the finished recipe keeps the two states the same size and shape, so swapping
    // sprites changes just the colour and highlight.
    engine::SpriteRecipe off = on;
    off.fill = p::kGrey;
    off.highlight = false;
    // The order matters: the enabled picture is first, the disabled one second.
    switcher._soundEnableAndDisableSprites = {engine::Sprite::Make("colorsort-sound-on", on),
                                              engine::Sprite::Make("colorsort-sound-off", off)};
    ui::MakeText(scene, &sound.transform(), "Glyph", At::TopLeft({0, 0}, {140, 140}),
                 shell::room::LabelLook("\xE2\x99\xAA", 64));
    // Starts hidden. The manager is given the component itself, so the panel can be reached while
    // inactive without a search by name.
    m.panel->SetActive(false);
    holder._pausePanel = &pause;
  }

  // Pop-up: a title, a message and one centred button.
  {
    // Built with an empty title and message because both change with each use; the component
    // receives pointers to the two texts instead.
    ui::Modal m = MakeWindow(scene, root, "PopUpPanel", {860, 620}, "");
    Transform* c = m.content();
    auto& popup = m.panel->AddComponent<PopUpPanelColorSort>();
    popup.anim = &m.panel->AddComponent<engine::Animator>(PanelController("Card"));
    popup._titleTxt = m.title;
    popup._messageTxt =
        &TextAt(scene, c, "Message", At::Top({0, -170}, {740, 220}), "", 40, false, p::kInk);
    // The field takes a list, so a further button would be added here, and the single one sits at
    // the bottom centre.
    popup._buttons = {&MakeButtonAt(scene, c, "PopUpButton", At::Bottom({0, 60}, {420, 140}),
                                    p::kGreen, "Ok", 48)};
    m.panel->SetActive(false);
    holder._popUpPanel = &popup;
  }

  // Loading cover, over everything.
  {
    GameObject& panel = ui::MakePanel(scene, root, "LoadingPanel");
    // Starts fully transparent, so activating the panel does not flash the cover before the fade
    // begins. The name "Cover" is what LoadingController looks for.
    ui::MakeImage(scene, &panel.transform(), "Cover", At::Fill(), {.color = kBackTop.WithAlpha(0)});
    auto& loading = panel.AddComponent<LoadingPanelColorSort>();
    loading.anim = &panel.AddComponent<engine::Animator>(LoadingController());
    panel.SetActive(false);
    holder._loadingPanel = &loading;
  }
}

// ---- templates ---------------------------------------------------------------

engine::SpriteRenderer& SpriteChild(Scene& scene, Transform* parent, const std::string& name,
                                    engine::SpritePtr sprite, int order, Vector3 local = {}) {
  GameObject& go = scene.Create(name, parent);
  // The position is relative to the parent, so inside a tube it is in tube units and shrinks with
  // the tube's scale.
  go.transform().SetLocalPosition(local);
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  // The sprite may be null: BuildLiquid passes none for the symbol, which is chosen once the group
  // is known.
  r.SetSprite(std::move(sprite));
  r.SetSortingOrder(order);
  return r;
}

// Drawing order inside a tube: glass back, stream, liquid, symbols, glass front.
constexpr int kOrderBack = 0, kOrderStream = 1, kOrderLiquid = 2, kOrderSymbol = 3,
              kOrderFront = 10;

GameObject& BuildLiquid(Scene& scene, Transform* parent) {
  GameObject& root = scene.Create("Liquid", parent);
  auto& liquid = root.AddComponent<LiquidColorSort>();
  engine::SpriteRenderer& body =
      SpriteChild(scene, &root.transform(), "Body", LiquidBodySprite(), kOrderLiquid);
  // Zero height makes a new liquid invisible until its amount is set. The sprite is one unit
  // square with its pivot at the bottom, so the vertical scale is the liquid's height and it rises
  // from its base.
  body.transform().SetLocalScale({kLiquidWidth, 0, 1});
  engine::SpriteRenderer& cap =
      SpriteChild(scene, &root.transform(), "Cap", LiquidCapSprite(), kOrderLiquid);
  // The cap stays off by default, because a layer resting on another needs a flat bottom.
  cap.gameObject().SetActive(false);
  engine::SpriteRenderer& symbol =
      SpriteChild(scene, &root.transform(), "Symbol", nullptr, kOrderSymbol);
  liquid._renderer = &body;
  liquid._bottomRenderer = &cap;
  liquid._bottomRendererSize = kCapSize;
  liquid._unitSize = kUnitSize;
  // Colours and symbols are parallel lists indexed by group id, so they must keep the same order
  // and length.
  liquid._groupColors = LiquidColorList();
  liquid._symbolRenderer = &symbol;
  liquid._groupSymbols = LiquidSymbols();
  return root;
}

GameObject& BuildTube(Scene& scene, Transform* parent) {
  GameObject& root = scene.Create("Tube", parent);
  // The children below are laid out in unscaled tube units, and this one scale takes them to world
  // size: the glass, 1.16 wide, becomes 0.928.
  root.transform().SetLocalScale({kTubeScale, kTubeScale, 1});
  auto& holder = root.AddComponent<HolderColorSort>();
  auto& collider = root.AddComponent<engine::BoxCollider2D>();
  // The touch area is larger than the glass. It is 1.46 wide and 4.3 + 0.08 + 0.6 = 4.98 high, and
  // its centre is at 2.11 + 0.2 = 2.31, so it runs from -0.18 to 4.80: 0.1 below the glass and 0.5
  // above it.
  collider.SetSize({kGlassWidth + 0.3f, kGlassTop - kGlassBottom + 0.6f});
  collider.SetOffset({0, (kGlassTop + kGlassBottom) * 0.5f + 0.2f});
  auto& audio = root.AddComponent<engine::AudioSource>();
  // Otherwise the source could start by itself when a tube appears; its sounds belong to moves.
  audio.SetPlayOnAwake(false);
  Transform* t = &root.transform();

  SpriteChild(scene, t, "GlassBack", GlassBackSprite(), kOrderBack, {0, kGlassBottom, 0});
  // Liquids are stacked under this object from y = 0, which leaves 0.08 of glass showing beneath
  // them.
  GameObject& content = scene.Create("Content", t);
  SpriteChild(scene, t, "GlassFront", GlassFrontSprite(), kOrderFront, {0, kGlassBottom, 0});
  // One order above the front glass, and centred on its top edge, so the rim hides the end of the
  // outline.
  SpriteChild(scene, t, "Rim", RimSprite(), kOrderFront + 1, {0, kGlassTop, 0});
  GameObject& left = scene.Create("LeftLip", t);
  // The lips mark the two upper corners, 0.58 to either side of the middle. As children they turn
  // with the tube, so when it tilts they still give the place where liquid leaves.
  left.transform().SetLocalPosition({-kGlassWidth * 0.5f, kGlassTop, 0});
  GameObject& right = scene.Create("RightLip", t);
  right.transform().SetLocalPosition({kGlassWidth * 0.5f, kGlassTop, 0});
  // The stream hangs from its top pivot and draws beneath the liquid, so its lower end disappears
  // into the surface. It is off until a pour needs it.
  engine::SpriteRenderer& line = SpriteChild(scene, t, "LiquidLine", StreamSprite(), kOrderStream);
  line.gameObject().SetActive(false);

  // Four full units of kUnitSize 0.95 reach 3.8, which leaves 0.5 free below the glass top at 4.3.
  // Raising either number means checking that the stack still fits.
  holder._maxValue = 4;
  holder._popClip = LiftClip();
  holder._putClip = PutClip();
  holder._liquidPrefab = LiquidPrefab();
  holder._content = &content.transform();
  holder._leftSideDeliverPoint = &left.transform();
  holder._rightSideDeliverPoint = &right.transform();
  holder._transferNearOffset = {1.4f, 1.6f};
  holder._liquidLine = &line;
  holder._audio = &audio;
  // The first tube built causes the pour clip to be synthesised; later tubes get the same
  // registered clip.
  holder._liquidTransferClip = PourClip();
  return root;
}

GameObject& BuildWinEffect(Scene& scene, Transform* parent) {
  GameObject& root = scene.Create("WinEffect", parent);
  auto& ps = root.AddComponent<engine::ParticleSystem>();
  // The confetti is a single burst: no looping, no steady rate, and 80 particles at time zero.
  ps.main.duration = 0.5f;
  ps.main.loop = false;
  ps.main.startLifetime = {1.2f, 2.0f};
  ps.main.startSpeed = {4.f, 9.f};
  ps.main.startSize = {0.25f, 0.45f};
  const auto& c = LiquidColors();
  // Start colours are picked between the first two liquids, red and yellow.
  ps.main.startColor = {c[0], c[1]};
  ps.main.gravityModifier = 1.2f;
  // In world space, particles already thrown keep their own path even if the effect's object
  // moves.
  ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.f, 80}};
  ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps.shape.radius = 0.5f;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = Color::White();
  // Fading to transparent white lets each piece vanish gradually instead of popping out at the end
  // of its life.
  ps.colorOverLifetime.end = Color::White().WithAlpha(0);
  ps.particleSprite = ConfettiSprite();
  ps.SetSortingLayerName("Front");
  ps.SetSortingOrder(50);
  // Each instance schedules its own removal. The longest lifetime is 2.0 seconds and the burst is
  // at zero, so three seconds lets the last piece finish; longer lifetimes need a longer delay
  // here.
  engine::Object::Destroy(&root, 3.f);
  return root;
}

// ---- scene parts -------------------------------------------------------------

void BuildMenu(Scene& scene) {
  GameObject& canvas = ui::MakeCanvas(scene, "MenuCanvas", 0);
  Transform* root = &canvas.transform();
  // Interface objects draw in the order they are created, so the background comes first and the
  // mode window, made near the end, covers the title and the play button.
  ui::MakeImage(scene, root, "Background", At::Fill(),
                {.sprite = shell::room::GradientSprite(kBackTop, kBackBottom), .raycast = false});

  TextAt(scene, root, "Title", At::Top({0, -230}, {1000, 150}), "Color Sort", 110, true, p::kPaper);
  TextAt(scene, root, "Subtitle", At::Top({0, -370}, {1000, 70}),
         "Pour until every tube holds one colour", 38, false, {0.86f, 0.90f, 1, 1});
  UiTube(scene, root, "TubeA", {-300, 60}, {0, 1, 0, 2});
  UiTube(scene, root, "TubeB", {-100, 60}, {2, 2, 1});
  UiTube(scene, root, "TubeC", {100, 60}, {1, 0});
  // No groups at all, so this one shows as an empty glass.
  UiTube(scene, root, "TubeD", {300, 60}, {});

  GameObject& menu_go = ui::MakePanel(scene, root, "MenuPanel");
  auto& menu_panel = menu_go.AddComponent<MainMenuColorSort::MenuPanelColorSort>();
  MakeButtonAt(scene, &menu_go.transform(), "PlayButton", At::Bottom({0, 300}, {560, 180}),
               p::kGreen, "Play", 72)
      .onClick.Bind(menu_panel, &MainMenuColorSort::MenuPanelColorSort::OnClickPlay,
                    "MenuPanelColorSort.OnClickPlay");

  // Mode panel.
  ui::Modal m = MakeWindow(scene, root, "GameModePanel", {860, 1160}, "Choose a mode");
  Transform* c = m.content();
  auto& modes = m.panel->AddComponent<MainMenuColorSort::GameModePanelColorSort>();
  modes.anim = &m.panel->AddComponent<engine::Animator>(PanelController("Card"));
  const char* names[] = {"Easy", "Normal", "Hard", "Expert"};
  const Color fills[] = {p::kGreen, p::kBlue, p::kOrange, p::kPurple};
  // The mode number ties together the name, the colour, the level text slot and the argument given
  // to OnClickButton, so reordering one list means reordering the others. Rows are 220 apart and
  // 180 high, at -170, -390, -610 and -830, which leaves 40 between them.
  for (int mode = 0; mode < 4; ++mode) {
    engine::Button& b = MakeButtonAt(
        scene, c, std::string(names[mode]) + "Button",
        At::Top({0, -170 - 220.f * static_cast<float>(mode)}, {720, 180}), fills[mode], "", 56);
    // The button is made with an empty label, then its text is moved to the left half to make room
    // for the level line on the right. The label may be absent, hence the check.
    if (engine::Text* t = ui::ButtonLabel(b)) {
      t->text = names[mode];
      ui::Place(t->gameObject(), At::Left({50, 10}, {400, 100}));
      t->alignment = engine::TextAnchor::MiddleLeft;
    }
    modes._modeLevelTxt[mode] =
        &TextAt(scene, &b.transform(), "LevelLine", At::Right({-40, 0}, {300, 80}), "Level 1", 40,
                false, p::kPaper);
    modes._modeLevelTxt[mode]->alignment = engine::TextAnchor::MiddleRight;
    b.onClick.Bind(
        modes,
        [mode](MainMenuColorSort::GameModePanelColorSort& panel) { panel.OnClickButton(mode); },
        "GameModePanelColorSort.OnClickButton");
  }
  MakeButtonAt(scene, c, "CloseModeButton", At::TopRight({-30, -30}, {110, 110}), p::kCoral,
               "\xE2\x9C\x95", 52)
      .onClick.Bind(
          modes,
          [](MainMenuColorSort::GameModePanelColorSort& panel) {
            // Hiding is asked for just when the panel reports itself as showing, so a press at
            // another moment does not start the hide again.
            if (panel.Showing()) panel.Hide(true);
          },
          "GameModePanelColorSort.Exit");
  m.panel->SetActive(false);

  auto& menu = canvas.AddComponent<MainMenuColorSort::UIManagerColorSort>();
  menu._gameModePanel = &modes;
}

void BuildBoard(Scene& scene) {
  GameObject& cam_go = scene.Create("Main Camera");
  cam_go.SetTag("MainCamera");
  // The camera stands at z = -10 and the backdrop is 10 in front of it, so the backdrop lands on
  // the plane z = 0.
  cam_go.transform().SetPosition({0, 0, -10});
  auto& cam = cam_go.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 6;
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  // The same colour as the bottom of the backdrop's gradient, so a strip left uncovered there
  // would blend in.
  cam.backgroundColor = kBackBottom;
  // The backdrop follows the camera and is far larger than any board's view.
  engine::SpriteRenderer& backdrop =
      SpriteChild(scene, &cam_go.transform(), "Backdrop", BackdropSprite(), 0, {0, 0, 10});
  backdrop.SetSortingLayerName("Background");
  // The 8 by 256 pixel strip is 0.08 by 2.56 units, so this scale makes it 48 wide and 76.8 high.
  backdrop.transform().SetLocalScale({600, 30, 1});

  // The tubes stand a little below the middle, leaving room above for pours.
  GameObject& board_go = scene.Create("LevelManagerColorSort");
  board_go.transform().SetPosition({0, -1.2f, 0});
  auto& board = board_go.AddComponent<LevelManagerColorSort>();
  // In world units. A scaled tube's touch area is 1.46 * 0.8 = 1.168 wide and its rim 1.12, so at
  // 1.6 apart neighbours never overlap and a tap meets one tube.
  board._minXDistanceBetweenHolders = 1.6f;
  board._camera = &cam;
  // The board gets the builder, not a finished tube, so it can make as many as a level needs.
  board._holderPrefab = TubePrefab();
  board._winClip = WinClip();
}

void BuildGameInterface(Scene& scene) {
  // Order 10 keeps this canvas below the shared panels at 110, so pause, pop-up and loading cover
  // it.
  GameObject& canvas = ui::MakeCanvas(scene, "GameCanvas", 10);
  Transform* root = &canvas.transform();

  // The bar: the level on top (below the game bar's 8%), buttons at the bottom.
  GameObject& bar_go = ui::MakePanel(scene, root, "GamePlayPanel");
  auto& bar = bar_go.AddComponent<GamePlayPanelColorSort>();
  Transform* b = &bar_go.transform();
  bar._lvlTxt = &TextAt(scene, b, "LevelText", At::Top({0, -170}, {800, 110}), " LEVEL 1", 68, true,
                        p::kPaper);
  engine::Text& tutorial =
      TextAt(scene, b, "TutorialText", At::Top({0, -285}, {1000, 70}),
             "Tap a tube, then tap another to pour", 38, false, {0.90f, 0.93f, 1, 1});
  // Kept as an object rather than a text, so the hint can be switched on and off as a whole.
  bar.txtTutorial = &tutorial.gameObject();

  // One row describes a whole button. The handler is a pointer to a member function, bound to the
  // bar in the loop, and the method string is the name given to that binding.
  struct Control {
    const char* name;
    const char* label;
    Color fill;
    void (GamePlayPanelColorSort::*handler)();
    const char* method;
  };
  const Control controls[] = {
      {"UndoButton", "Undo", p::kBlue, &GamePlayPanelColorSort::OnClickUndo,
       "GamePlayPanelColorSort.OnClickUndo"},
      {"RestartButton", "Restart", p::kOrange, &GamePlayPanelColorSort::OnClickRestart,
       "GamePlayPanelColorSort.OnClickRestart"},
      {"SkipButton", "Skip \xE2\x96\xB6", p::kGreen, &GamePlayPanelColorSort::OnClickSkip,
       "GamePlayPanelColorSort.OnClickSkip"},
      {"MenuButton", "Menu", p::kPurple, &GamePlayPanelColorSort::OnClickMenu,
       "GamePlayPanelColorSort.OnClickMenu"},
  };
  // The count has to match the table above. Buttons are 226 wide and start at 40, 298, 556 and
  // 814, so there are 32 units between them and the last ends at 1040.
  for (int i = 0; i < 4; ++i) {
    const Control& k = controls[i];
    MakeButtonAt(scene, b, k.name,
                 At::BottomLeft({40 + 258.f * static_cast<float>(i), 70}, {226, 150}), k.fill,
                 k.label, 42)
        .onClick.Bind(bar, k.handler, k.method);
  }
  // The skip button plays an ad: a small tag says so.
  if (Transform* skip = b->Find("SkipButton")) {
    // The positive offsets push the tag past the button's top right corner, and with raycasts off
    // it does not block presses on the button.
    engine::Image& tag =
        ui::MakeImage(scene, skip, "AdTag", At::TopRight({14, 18}, {76, 44}),
                      {.sprite = shell::room::RoundedSprite(), .color = p::kSun, .raycast = false});
    ui::MakeText(scene, &tag.transform(), "AdText", At::TopLeft({0, 0}, {76, 44}),
                 shell::room::LabelLook("AD", 28, p::kInk));
  }

  // Level complete.
  ui::Modal m = MakeWindow(scene, root, "LevelCompletePanel", {860, 820}, "Level Complete!");
  Transform* c = m.content();
  auto& complete = m.panel->AddComponent<LevelCompletePanelColorSort>();
  complete.anim = &m.panel->AddComponent<engine::Animator>(PanelController("Card"));
  complete._levelTxt = &TextAt(scene, c, "LevelNumber", At::Top({0, -150}, {700, 110}), " Level 1",
                               72, true, p::kNavy);
  complete._toastTxt =
      &TextAt(scene, c, "Toast", At::Top({0, -280}, {700, 90}), "", 48, true, p::kCoral);
  // The toast has no text yet and stays hidden, separately from its panel, so showing the panel
  // does not show it as well.
  complete._toastTxt->gameObject().SetActive(false);
  complete._toasts = {"Great!",        "Well done!", "Brilliant!",
                      "Perfect pour!", "Amazing!",   "Nicely sorted!"};
  MakeButtonAt(scene, c, "ContinueButton", At::Bottom({0, 230}, {600, 150}), p::kGreen, "Continue",
               52)
      .onClick.Bind(complete, &LevelCompletePanelColorSort::OnClickContinue,
                    "LevelCompletePanelColorSort.OnClickContinue");
  // It reaches from 50 to 190 above the bottom edge, and the continue button starts at 230, which
  // leaves a gap of 40.
  MakeButtonAt(scene, c, "MainMenuButton", At::Bottom({0, 50}, {600, 140}), p::kNavy, "Main Menu",
               46)
      .onClick.Bind(complete, &LevelCompletePanelColorSort::OnClickMainMenu,
                    "LevelCompletePanelColorSort.OnClickMainMenu");
  m.panel->SetActive(false);

  // A different class from the menu's MainMenuColorSort::UIManagerColorSort, despite the shared
  // short name. It is added last because it takes a pointer to the finished panel.
  auto& game_ui = canvas.AddComponent<UIManagerColorSort>();
  game_ui._levelCompletePanel = &complete;
  // Nothing is built here: BuildWinEffect runs when the effect is instantiated, and that is also
  // when its three-second removal starts.
  game_ui._winEffect = engine::Prefab{"WinEffect", BuildWinEffect};
}

}  // namespace

// A prefab is a name and a builder, so each instance gets freshly made objects. BuildTube uses
// this one to give the holder its liquid.
engine::Prefab LiquidPrefab() { return {"Liquid", BuildLiquid}; }
engine::Prefab TubePrefab() { return {"Tube", BuildTube}; }

// Both recipes call this, so either scene can be opened first and still find its managers. Moving
// between scenes therefore builds a second set, which the single-instance rule in
// BuildSharedPanels deals with for the panels.
void BuildKeptManagers(Scene& scene) {
  scene.Create("ResourceManagerColorSort").AddComponent<ResourceManagerColorSort>();
  scene.Create("AudioManagerColorSort").AddComponent<AudioManagerColorSort>();
  scene.Create("GameManagerColorSort").AddComponent<fennix::GameManagerColorSort>();
  BuildSharedPanels(scene);
}

void BuildWaterSorting(Scene& scene) {
  BuildKeptManagers(scene);
  BuildMenu(scene);
}

// The kept managers come first, as in the menu, followed by the world with its camera and tubes,
// and last the interface drawn above it.
void BuildGamePlayWaterSorting(Scene& scene) {
  BuildKeptManagers(scene);
  BuildBoard(scene);
  BuildGameInterface(scene);
}

namespace {
// These objects register their scenes from their constructors, which run at program start, so no
// other code here has to call the recipes. The scene name is the key under which each one is
// found.
const shell::room::Registration kMenuEntry{
    {.name = kMenuScene, .recipe = BuildWaterSorting, .label = "Color Sort"}};
// Kept out of the list, so the game appears there once, through its menu.
const shell::room::Registration kPlayEntry{{.name = kPlayScene,
                                            .recipe = BuildGamePlayWaterSorting,
                                            .label = "Color Sort",
                                            .listed = false}};
}  // namespace

}  // namespace colorsort::content

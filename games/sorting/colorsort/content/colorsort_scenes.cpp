#include "games/sorting/colorsort/content/colorsort_scenes.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/sorting/colorsort/content/colorsort_look.h"
#include "games/sorting/colorsort/game_manager_color_sort.h"
#include "games/sorting/colorsort/game_ui_color_sort.h"
#include "games/sorting/colorsort/holder_color_sort.h"
#include "games/sorting/colorsort/level_manager_color_sort.h"
#include "games/sorting/colorsort/menu_color_sort.h"
#include "shell/content/look.h"
#include "shell/hub/entry_scenes.h"

namespace colorsort::content {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using shell::content::Box;
namespace p = shell::content::palette;
using namespace GameColorSort;

namespace {

// ---- UI helpers --------------------------------------------------------------
// Positions are reference-canvas pixels. `anchor` is both the anchor and the
// pivot of the rect: (0, 1) top-left, (0.5, 0) bottom centre, and so on; `pos`
// is the offset of the pivot from that anchor (y up).

engine::RectTransform& Anchor(GameObject& go, Vector2 anchor, Vector2 pos, Vector2 size) {
  engine::RectTransform& rt = *go.rectTransform();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(anchor);
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
  return rt;
}

void PlayClick() {
  if (!AudioManagerColorSort::IsSoundEnable()) return;
  engine::AudioSource::PlayClipAtPoint(ClickClip(), {}, 0.5f);
}

// Binds a handler to an authored button, with the click sound first.
void Bind(engine::Button& button, std::function<void()> handler, const char* method) {
  button.onClick.AddPersistentListener(
      [handler = std::move(handler)] {
        PlayClick();
        handler();
      },
      method);
}

engine::Button& MakeButtonAt(Scene& scene, Transform* parent, const std::string& name,
                             Vector2 anchor, Vector2 pos, Vector2 size, Color fill,
                             const std::string& label, int text_size,
                             Color text_color = p::kPaper) {
  GameObject& shadow = shell::content::MakeImage(scene, parent, name + "Shadow", {},
                                                 shell::content::RoundedSprite(), p::kShadow);
  shadow.GetComponent<engine::Image>()->raycastTarget = false;
  Anchor(shadow, anchor, pos + Vector2{4, -10}, size);
  GameObject& go =
      shell::content::MakeImage(scene, parent, name, {}, shell::content::RoundedSprite(), fill);
  Anchor(go, anchor, pos, size);
  auto& button = go.AddComponent<engine::Button>();
  button.SetTargetGraphic(go.GetComponent<engine::Image>());
  shell::content::MakeText(scene, &go.transform(), "Label", {0, 0, size.x, size.y}, label,
                           text_size, true, text_color);
  return button;
}

engine::Text& TextAt(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor,
                     Vector2 pos, Vector2 size, const std::string& text, int text_size, bool bold,
                     Color color) {
  engine::Text& t = shell::content::MakeText(scene, parent, name, {}, text, text_size, bold, color);
  Anchor(t.gameObject(), anchor, pos, size);
  return t;
}

// A panel's show and hide animation on its own object.
engine::Animator& Animate(GameObject& panel, engine::AnimatorControllerPtr controller) {
  auto& anim = panel.AddComponent<engine::Animator>();
  anim.SetController(std::move(controller));
  return anim;
}

// A little picture of a tube in the interface: glass, layers bottom first.
void UiTube(Scene& scene, Transform* parent, const std::string& name, Vector2 centre,
            const std::vector<int>& groups) {
  const float w = 140, h = 520;
  GameObject& root = scene.CreateUI(name, parent);
  Anchor(root, {0.5f, 0.5f}, centre, {w, h});
  auto& back = root.AddComponent<engine::Image>();
  back.sprite = GlassBackSprite();
  back.raycastTarget = false;
  const float unit = (h - 80) / 4;
  for (size_t i = 0; i < groups.size(); ++i) {
    const bool bottom = i == 0;
    GameObject& layer = shell::content::MakeImage(scene, &root.transform(), "Layer", {},
                                                  bottom ? LiquidCapSprite() : LiquidBodySprite(),
                                                  LiquidColors()[static_cast<size_t>(groups[i])]);
    layer.GetComponent<engine::Image>()->raycastTarget = false;
    layer.GetComponent<engine::Image>()->type = engine::ImageType::Simple;
    Anchor(layer, {0.5f, 0}, {0, 12 + unit * static_cast<float>(i)}, {w - 22, unit + 1});
    GameObject& symbol =
        shell::content::MakeImage(scene, &layer.transform(), "Symbol", {},
                                  LiquidSymbols()[static_cast<size_t>(groups[i])], Color::White());
    symbol.GetComponent<engine::Image>()->raycastTarget = false;
    symbol.GetComponent<engine::Image>()->preserveAspect = true;
    Anchor(symbol, {0.5f, 0.5f}, {0, 0}, {52, 52});
  }
  GameObject& front = shell::content::MakeImage(scene, &root.transform(), "Glass", {},
                                                GlassFrontSprite(), Color::White());
  front.rectTransform()->Stretch();
  front.GetComponent<engine::Image>()->raycastTarget = false;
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
  Transform* root = &holder_go.transform();

  // Pause panel.
  {
    GameObject& panel = scene.CreateUI("PausePanel", root);
    GameObject& card = shell::content::MakeModal(scene, panel, 820, 760, "Paused");
    Transform* c = &card.transform();
    auto& pause = panel.AddComponent<PausePanelColorSort>();
    pause.anim = &Animate(panel, PanelController("Card"));
    engine::Ref<PausePanelColorSort> ref(pause);
    engine::Button& resume = MakeButtonAt(scene, c, "ResumeButton", {0.5f, 1}, {0, -180},
                                          {600, 140}, p::kGreen, "Resume", 48);
    Bind(
        resume,
        [ref] {
          if (ref) ref->OnClickCloseButton();
        },
        "PausePanelColorSort.OnClickCloseButton");
    engine::Button& menu = MakeButtonAt(scene, c, "PauseMenuButton", {0.5f, 1}, {0, -360},
                                        {600, 140}, p::kCoral, "Main Menu", 48);
    Bind(
        menu,
        [ref] {
          if (ref) ref->OnClickMenuButton();
        },
        "PausePanelColorSort.OnClickMenuButton");

    // The game's own sound switch.
    GameObject& sound = shell::content::MakeImage(scene, c, "SoundButton", {},
                                                  shell::content::RoundedSprite(), Color::White());
    Anchor(sound, {0.5f, 1}, {0, -560}, {140, 140});
    auto& sound_button = sound.AddComponent<engine::Button>();
    sound_button.SetTargetGraphic(sound.GetComponent<engine::Image>());
    auto& switcher = sound.AddComponent<SoundButtonColorSort>();
    auto on = [] {
      engine::SpriteRecipe r;
      r.shape = engine::SpriteRecipe::Shape::RoundedRect;
      r.width = r.height = 128;
      r.corner_radius = 40;
      r.fill = p::kBlue;
      r.highlight = true;
      return engine::Sprite::Make("colorsort-sound-on", r);
    }();
    auto off = [] {
      engine::SpriteRecipe r;
      r.shape = engine::SpriteRecipe::Shape::RoundedRect;
      r.width = r.height = 128;
      r.corner_radius = 40;
      r.fill = p::kGrey;
      return engine::Sprite::Make("colorsort-sound-off", r);
    }();
    switcher._soundEnableAndDisableSprites = {on, off};
    shell::content::MakeText(scene, &sound.transform(), "Glyph", {0, 0, 140, 140}, "\xE2\x99\xAA",
                             64, true, p::kPaper);
    panel.SetActive(false);
    holder._pausePanel = &pause;
  }

  // Pop-up: a title, a message and one centred button.
  {
    GameObject& panel = scene.CreateUI("PopUpPanel", root);
    GameObject& card = shell::content::MakeModal(scene, panel, 860, 620, "");
    Transform* c = &card.transform();
    auto& popup = panel.AddComponent<PopUpPanelColorSort>();
    popup.anim = &Animate(panel, PanelController("Card"));
    if (Transform* title = c->Find("Title")) popup._titleTxt = title->GetComponent<engine::Text>();
    popup._messageTxt =
        &TextAt(scene, c, "Message", {0.5f, 1}, {0, -170}, {740, 220}, "", 40, false, p::kInk);
    engine::Button& ok =
        MakeButtonAt(scene, c, "PopUpButton", {0.5f, 0}, {0, 60}, {420, 140}, p::kGreen, "Ok", 48);
    ok.onClick.AddPersistentListener(PlayClick, "click");
    popup._buttons = {&ok};
    panel.SetActive(false);
    holder._popUpPanel = &popup;
  }

  // Loading cover, over everything.
  {
    GameObject& panel = scene.CreateUI("LoadingPanel", root);
    panel.rectTransform()->Stretch();
    GameObject& cover = shell::content::MakeFill(scene, &panel.transform(), "Cover", nullptr,
                                                 kBackTop.WithAlpha(0));
    (void)cover;
    auto& loading = panel.AddComponent<LoadingPanelColorSort>();
    loading.anim = &Animate(panel, LoadingController());
    panel.SetActive(false);
    holder._loadingPanel = &loading;
  }
}

// ---- templates ---------------------------------------------------------------

engine::SpriteRenderer& SpriteChild(Scene& scene, Transform* parent, const std::string& name,
                                    engine::SpritePtr sprite, int order, Vector3 local = {}) {
  GameObject& go = scene.Create(name, parent);
  go.transform().SetLocalPosition(local);
  auto& r = go.AddComponent<engine::SpriteRenderer>();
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
  body.transform().SetLocalScale({kLiquidWidth, 0, 1});
  engine::SpriteRenderer& cap =
      SpriteChild(scene, &root.transform(), "Cap", LiquidCapSprite(), kOrderLiquid);
  cap.gameObject().SetActive(false);
  engine::SpriteRenderer& symbol =
      SpriteChild(scene, &root.transform(), "Symbol", nullptr, kOrderSymbol);
  liquid._renderer = &body;
  liquid._bottomRenderer = &cap;
  liquid._bottomRendererSize = kCapSize;
  liquid._unitSize = kUnitSize;
  liquid._groupColors = LiquidColorList();
  liquid._symbolRenderer = &symbol;
  liquid._groupSymbols = LiquidSymbols();
  return root;
}

GameObject& BuildTube(Scene& scene, Transform* parent) {
  GameObject& root = scene.Create("Tube", parent);
  root.transform().SetLocalScale({kTubeScale, kTubeScale, 1});
  auto& holder = root.AddComponent<HolderColorSort>();
  auto& collider = root.AddComponent<engine::BoxCollider2D>();
  collider.SetSize({kGlassWidth + 0.3f, kGlassTop - kGlassBottom + 0.6f});
  collider.SetOffset({0, (kGlassTop + kGlassBottom) * 0.5f + 0.2f});
  auto& audio = root.AddComponent<engine::AudioSource>();
  audio.SetPlayOnAwake(false);
  Transform* t = &root.transform();

  SpriteChild(scene, t, "GlassBack", GlassBackSprite(), kOrderBack, {0, kGlassBottom, 0});
  GameObject& content = scene.Create("Content", t);
  SpriteChild(scene, t, "GlassFront", GlassFrontSprite(), kOrderFront, {0, kGlassBottom, 0});
  SpriteChild(scene, t, "Rim", RimSprite(), kOrderFront + 1, {0, kGlassTop, 0});
  GameObject& left = scene.Create("LeftLip", t);
  left.transform().SetLocalPosition({-kGlassWidth * 0.5f, kGlassTop, 0});
  GameObject& right = scene.Create("RightLip", t);
  right.transform().SetLocalPosition({kGlassWidth * 0.5f, kGlassTop, 0});
  engine::SpriteRenderer& line = SpriteChild(scene, t, "LiquidLine", StreamSprite(), kOrderStream);
  line.gameObject().SetActive(false);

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
  holder._liquidTransferClip = PourClip();
  return root;
}

GameObject& BuildWinEffect(Scene& scene, Transform* parent) {
  GameObject& root = scene.Create("WinEffect", parent);
  auto& ps = root.AddComponent<engine::ParticleSystem>();
  ps.main.duration = 0.5f;
  ps.main.loop = false;
  ps.main.startLifetime = {1.2f, 2.0f};
  ps.main.startSpeed = {4.f, 9.f};
  ps.main.startSize = {0.25f, 0.45f};
  const auto& c = LiquidColors();
  ps.main.startColor = {c[0], c[1]};
  ps.main.gravityModifier = 1.2f;
  ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.f, 80}};
  ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps.shape.radius = 0.5f;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = Color::White();
  ps.colorOverLifetime.end = Color::White().WithAlpha(0);
  ps.particleSprite = ConfettiSprite();
  ps.SetSortingLayerName("Front");
  ps.SetSortingOrder(50);
  engine::Object::Destroy(&root, 3.f);
  return root;
}

// ---- scene parts -------------------------------------------------------------

void BuildMenu(Scene& scene) {
  GameObject& canvas = shell::content::MakeCanvas(scene, "MenuCanvas", 0);
  Transform* root = &canvas.transform();
  GameObject& back = shell::content::MakeFill(scene, root, "Background",
                                              shell::content::GradientSprite(kBackTop, kBackBottom),
                                              Color::White());
  back.GetComponent<engine::Image>()->raycastTarget = false;

  TextAt(scene, root, "Title", {0.5f, 1}, {0, -230}, {1000, 150}, "Color Sort", 110, true,
         p::kPaper);
  TextAt(scene, root, "Subtitle", {0.5f, 1}, {0, -370}, {1000, 70},
         "Pour until every tube holds one colour", 38, false, {0.86f, 0.90f, 1, 1});
  UiTube(scene, root, "TubeA", {-300, 60}, {0, 1, 0, 2});
  UiTube(scene, root, "TubeB", {-100, 60}, {2, 2, 1});
  UiTube(scene, root, "TubeC", {100, 60}, {1, 0});
  UiTube(scene, root, "TubeD", {300, 60}, {});

  GameObject& menu_go = scene.CreateUI("MenuPanel", root);
  menu_go.rectTransform()->Stretch();
  auto& menu_panel = menu_go.AddComponent<MainMenuColorSort::MenuPanelColorSort>();
  engine::Ref<MainMenuColorSort::MenuPanelColorSort> menu_ref(menu_panel);
  engine::Button& play = MakeButtonAt(scene, &menu_go.transform(), "PlayButton", {0.5f, 0},
                                      {0, 300}, {560, 180}, p::kGreen, "Play", 72);
  Bind(
      play,
      [menu_ref] {
        if (menu_ref) menu_ref->OnClickPlay();
      },
      "MenuPanelColorSort.OnClickPlay");

  // Mode panel.
  GameObject& panel = scene.CreateUI("GameModePanel", root);
  GameObject& card = shell::content::MakeModal(scene, panel, 860, 1160, "Choose a mode");
  Transform* c = &card.transform();
  auto& modes = panel.AddComponent<MainMenuColorSort::GameModePanelColorSort>();
  modes.anim = &Animate(panel, PanelController("Card"));
  engine::Ref<MainMenuColorSort::GameModePanelColorSort> modes_ref(modes);
  const char* names[] = {"Easy", "Normal", "Hard", "Expert"};
  const Color fills[] = {p::kGreen, p::kBlue, p::kOrange, p::kPurple};
  for (int mode = 0; mode < 4; ++mode) {
    engine::Button& b =
        MakeButtonAt(scene, c, std::string(names[mode]) + "Button", {0.5f, 1},
                     {0, -170 - 220.f * static_cast<float>(mode)}, {720, 180}, fills[mode], "", 56);
    if (Transform* label = b.transform().Find("Label")) {
      auto* t = label->GetComponent<engine::Text>();
      t->text = names[mode];
      Anchor(label->gameObject(), {0, 0.5f}, {50, 10}, {400, 100});
      t->alignment = engine::TextAnchor::MiddleLeft;
    }
    modes._modeLevelTxt[mode] = &TextAt(scene, &b.transform(), "LevelLine", {1, 0.5f}, {-40, 0},
                                        {300, 80}, "Level 1", 40, false, p::kPaper);
    modes._modeLevelTxt[mode]->alignment = engine::TextAnchor::MiddleRight;
    Bind(
        b,
        [modes_ref, mode] {
          if (modes_ref) modes_ref->OnClickButton(mode);
        },
        "GameModePanelColorSort.OnClickButton");
  }
  engine::Button& close = MakeButtonAt(scene, c, "CloseModeButton", {1, 1}, {-30, -30}, {110, 110},
                                       p::kCoral, "\xE2\x9C\x95", 52);
  Bind(
      close,
      [modes_ref] {
        if (modes_ref && modes_ref->Showing()) modes_ref->Hide(true);
      },
      "GameModePanelColorSort.Exit");
  panel.SetActive(false);

  auto& ui = canvas.AddComponent<MainMenuColorSort::UIManagerColorSort>();
  ui._gameModePanel = &modes;
}

void BuildBoard(Scene& scene) {
  GameObject& cam_go = scene.Create("Main Camera");
  cam_go.SetTag("MainCamera");
  cam_go.transform().SetPosition({0, 0, -10});
  auto& cam = cam_go.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 6;
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = kBackBottom;
  // The backdrop follows the camera and is far larger than any board's view.
  engine::SpriteRenderer& backdrop =
      SpriteChild(scene, &cam_go.transform(), "Backdrop", BackdropSprite(), 0, {0, 0, 10});
  backdrop.SetSortingLayerName("Background");
  backdrop.transform().SetLocalScale({600, 30, 1});

  // The tubes stand a little below the middle, leaving room above for pours.
  GameObject& board_go = scene.Create("LevelManagerColorSort");
  board_go.transform().SetPosition({0, -1.2f, 0});
  auto& board = board_go.AddComponent<LevelManagerColorSort>();
  board._minXDistanceBetweenHolders = 1.6f;
  board._camera = &cam;
  board._holderPrefab = TubePrefab();
  board._winClip = WinClip();
}

void BuildGameInterface(Scene& scene) {
  GameObject& canvas = shell::content::MakeCanvas(scene, "GameCanvas", 10);
  Transform* root = &canvas.transform();

  // The bar: the level on top (below the game bar's 8%), buttons at the bottom.
  GameObject& bar_go = scene.CreateUI("GamePlayPanel", root);
  bar_go.rectTransform()->Stretch();
  auto& bar = bar_go.AddComponent<GamePlayPanelColorSort>();
  Transform* b = &bar_go.transform();
  bar._lvlTxt = &TextAt(scene, b, "LevelText", {0.5f, 1}, {0, -170}, {800, 110}, " LEVEL 1", 68,
                        true, p::kPaper);
  engine::Text& tutorial =
      TextAt(scene, b, "TutorialText", {0.5f, 1}, {0, -285}, {1000, 70},
             "Tap a tube, then tap another to pour", 38, false, {0.90f, 0.93f, 1, 1});
  bar.txtTutorial = &tutorial.gameObject();

  engine::Ref<GamePlayPanelColorSort> ref(bar);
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
  for (int i = 0; i < 4; ++i) {
    const Control& k = controls[i];
    engine::Button& button =
        MakeButtonAt(scene, b, k.name, {0, 0}, {40 + 258.f * static_cast<float>(i), 70}, {226, 150},
                     k.fill, k.label, 42);
    auto handler = k.handler;
    Bind(
        button,
        [ref, handler] {
          if (ref) (ref.get()->*handler)();
        },
        k.method);
  }
  // The skip button plays an ad: a small tag says so.
  if (Transform* skip = b->Find("SkipButton")) {
    GameObject& tag = shell::content::MakeImage(scene, skip, "AdTag", {},
                                                shell::content::RoundedSprite(), p::kSun);
    tag.GetComponent<engine::Image>()->raycastTarget = false;
    Anchor(tag, {1, 1}, {14, 18}, {76, 44});
    shell::content::MakeText(scene, &tag.transform(), "AdText", {0, 0, 76, 44}, "AD", 28, true,
                             p::kInk);
  }

  // Level complete.
  GameObject& panel = scene.CreateUI("LevelCompletePanel", root);
  GameObject& card = shell::content::MakeModal(scene, panel, 860, 820, "Level Complete!");
  Transform* c = &card.transform();
  auto& complete = panel.AddComponent<LevelCompletePanelColorSort>();
  complete.anim = &Animate(panel, PanelController("Card"));
  complete._levelTxt = &TextAt(scene, c, "LevelNumber", {0.5f, 1}, {0, -150}, {700, 110},
                               " Level 1", 72, true, p::kNavy);
  complete._toastTxt =
      &TextAt(scene, c, "Toast", {0.5f, 1}, {0, -280}, {700, 90}, "", 48, true, p::kCoral);
  complete._toastTxt->gameObject().SetActive(false);
  complete._toasts = {"Great!",        "Well done!", "Brilliant!",
                      "Perfect pour!", "Amazing!",   "Nicely sorted!"};
  engine::Ref<LevelCompletePanelColorSort> complete_ref(complete);
  engine::Button& next = MakeButtonAt(scene, c, "ContinueButton", {0.5f, 0}, {0, 230}, {600, 150},
                                      p::kGreen, "Continue", 52);
  Bind(
      next,
      [complete_ref] {
        if (complete_ref) complete_ref->OnClickContinue();
      },
      "LevelCompletePanelColorSort.OnClickContinue");
  engine::Button& home = MakeButtonAt(scene, c, "MainMenuButton", {0.5f, 0}, {0, 50}, {600, 140},
                                      p::kNavy, "Main Menu", 46);
  Bind(
      home,
      [complete_ref] {
        if (complete_ref) complete_ref->OnClickMainMenu();
      },
      "LevelCompletePanelColorSort.OnClickMainMenu");
  panel.SetActive(false);

  auto& ui = canvas.AddComponent<UIManagerColorSort>();
  ui._levelCompletePanel = &complete;
  ui._winEffect = engine::Prefab{"WinEffect", BuildWinEffect};
}

}  // namespace

engine::Prefab LiquidPrefab() { return {"Liquid", BuildLiquid}; }
engine::Prefab TubePrefab() { return {"Tube", BuildTube}; }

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

void BuildGamePlayWaterSorting(Scene& scene) {
  BuildKeptManagers(scene);
  BuildBoard(scene);
  BuildGameInterface(scene);
}

namespace {
const shell::EntryRegistration kMenuEntry{
    {.name = kMenuScene, .recipe = BuildWaterSorting, .label = "Color Sort"}};
const shell::EntryRegistration kPlayEntry{
    {.name = kPlayScene, .recipe = BuildGamePlayWaterSorting, .label = "Color Sort", .listed = false}};
}  // namespace

}  // namespace colorsort::content

#include "engine/ui/canvas.h"
#include "shell/content/look.h"
#include "shell/content/scenes.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/scene_flow.h"

namespace shell::content {
namespace {

namespace p = palette;
using engine::Color;
using engine::GameObject;
using Shape = engine::SpriteRecipe::Shape;

constexpr float kTopStrip = 40;    // under the top banner
constexpr float kBarHeight = 114;  // the bar: both together keep to the top 8%
constexpr float kButton = 100;

engine::SpritePtr SkinSprite(const std::string& name, Shape shape, Color fill) {
  engine::SpriteRecipe r;
  r.shape = shape;
  r.width = r.height = 128;
  r.fill = fill;
  r.corner_radius = 36;
  r.sides = 6;
  r.highlight = shape == Shape::Circle;
  return ShapeSprite("bar-" + name, r);
}

Color Greyed(Color c) {
  float g = (c.r + c.g + c.b) / 3;
  return {0.45f + g * 0.3f, 0.47f + g * 0.3f, 0.5f + g * 0.3f, 1};
}

BarSkin Skin(std::vector<std::string> scenes, std::optional<Color> top, Color lower,
             const std::string& key, Shape shape, Color home, Color sound) {
  return {std::move(scenes),
          top,
          lower,
          SkinSprite(key + "-home", shape, home),
          SkinSprite(key + "-on", shape, sound),
          SkinSprite(key + "-off", shape, Greyed(sound))};
}

std::vector<BarSkin> Skins() {
  const Color shared_lower{0.20f, 0.13f, 0.33f, 0.92f};
  return {
      Skin({"BricksBreaker", "4_ResultBricksBreaker"}, std::nullopt, shared_lower, "bricks",
           Shape::RoundedRect, p::kPurple, p::kTeal),
      Skin({"GamePlaybasket"}, std::nullopt, shared_lower, "basket", Shape::Circle, p::kOrange,
           p::kSun),
      Skin({"Skelvor"}, Color{0.98f, 0.74f, 0.18f, 1}, Color{0.93f, 0.45f, 0.13f, 0.95f}, "runner",
           Shape::RoundedRect, p::kCoral, p::kBlue),
      Skin({"BubbleShooter"}, Color{0.12f, 0.28f, 0.55f, 1}, Color{0.22f, 0.45f, 0.80f, 0.95f},
           "bubbles", Shape::Circle, p::kPink, p::kSun),
      Skin({"MainHexa", "HexaPuzzle"}, Color{0.10f, 0.42f, 0.42f, 1},
           Color{0.16f, 0.60f, 0.57f, 0.95f}, "hexa", Shape::Polygon, p::kOrange, p::kSun),
      Skin({"Gumlark"}, Color{0.55f, 0.12f, 0.42f, 1}, Color{0.85f, 0.30f, 0.62f, 0.95f}, "match3",
           Shape::Circle, p::kSun, p::kTeal),
      Skin({"WaterSorting", "GamePlayWaterSorting"}, Color{0.16f, 0.20f, 0.45f, 1},
           Color{0.30f, 0.36f, 0.70f, 0.95f}, "colorsort", Shape::RoundedRect, p::kTeal, p::kPink),
      Skin({"Tilewick"}, Color{0.10f, 0.16f, 0.26f, 1}, Color{0.18f, 0.27f, 0.42f, 0.95f},
           "blockpuzzle", Shape::RoundedRect, p::kSun, p::kGreen),
  };
}

GameObject& Glyph(engine::Scene& scene, GameObject& parent, const char* glyph, int size) {
  engine::Text& t = MakeText(scene, &parent.transform(), "Glyph", {0, 0, kButton, kButton}, glyph,
                             size, true, p::kPaper);
  return t.gameObject();
}

}  // namespace

void BuildGameBarOverlay(engine::Scene& scene) {
  GameObject& canvas = MakeCanvas(scene, "GameBarCanvas", 100);
  engine::Transform* root = &canvas.transform();

  auto strip = [&](const char* name, float y, float h, Color c) -> engine::Image& {
    GameObject& go = MakeImage(scene, root, name, {0, y, 1080, h}, nullptr, c);
    go.rectTransform()->SetAnchors({0, 1}, {1, 1});
    go.rectTransform()->SetSizeDelta({0, h});
    return *go.GetComponent<engine::Image>();
  };
  engine::Image& top = strip("_Topbanner", 0, kTopStrip, p::kNavyDark);
  engine::Image& lower = strip("_banner", kTopStrip, kBarHeight, {0.24f, 0.35f, 0.50f, 0.92f});

  const float y = kTopStrip + (kBarHeight - kButton) / 2;
  GameObject& bar = scene.CreateUI("Buttons", root);
  bar.rectTransform()->Stretch();

  // Home.
  GameObject& home = MakeImage(scene, &bar.transform(), "btnHome", {24, y, kButton, kButton},
                               SkinSprite("home", Shape::RoundedRect, p::kCoral), Color::White());
  auto& home_button = home.AddComponent<engine::Button>();
  home_button.SetTargetGraphic(home.GetComponent<engine::Image>());
  Glyph(scene, home, "\xE2\x8C\x82", 64);
  auto& home_logic = home.AddComponent<btnHome>();
  engine::Ref<btnHome> home_ref(home_logic);
  home_button.onClick.AddPersistentListener(
      [home_ref] {
        if (home_ref) home_ref->btnHomePress();
      },
      "btnHome.btnHomePress");

  // Sound: child 0 the sound-on icon, child 1 the sound-off icon.
  GameObject& sound = scene.CreateUI("SoundButton", &bar.transform());
  Place(sound, {1080 - 24 - 2 * kButton - 24, y, kButton, kButton});
  sound.AddComponent<engine::InvisibleGraphic>();
  auto& sound_button = sound.AddComponent<engine::Button>();
  GameObject& on = MakeImage(scene, &sound.transform(), "SoundOn", {0, 0, kButton, kButton},
                             SkinSprite("sound-on", Shape::RoundedRect, p::kGreen), Color::White());
  Glyph(scene, on, "\xE2\x99\xAA", 60);
  GameObject& off =
      MakeImage(scene, &sound.transform(), "SoundOff", {0, 0, kButton, kButton},
                SkinSprite("sound-off", Shape::RoundedRect, p::kGrey), Color::White());
  Glyph(scene, off, "\xE2\x99\xAA\xE2\x9C\x95", 40);
  off.SetActive(false);
  sound_button.SetTargetGraphic(on.GetComponent<engine::Image>());
  auto& volume = sound.AddComponent<VolumeManager>();
  engine::Ref<VolumeManager> volume_ref(volume);
  sound_button.onClick.AddPersistentListener(
      [volume_ref] {
        if (volume_ref) volume_ref->BtnSound();
      },
      "VolumeManager.BtnSound");

  // Options, with its panel.
  GameObject& options =
      MakeImage(scene, &bar.transform(), "btnOptions", {1080 - 24 - kButton, y, kButton, kButton},
                SkinSprite("options", Shape::RoundedRect, p::kBlue), Color::White());
  auto& options_button = options.AddComponent<engine::Button>();
  options_button.SetTargetGraphic(options.GetComponent<engine::Image>());
  Glyph(scene, options, "\xE2\x9D\x9A\xE2\x9D\x9A", 40);
  auto& panel_logic = options.AddComponent<OptionsPanel>();

  GameObject& screen = scene.CreateUI("OptionsScreen", root);
  screen.rectTransform()->Stretch();
  {
    GameObject& card = MakeModal(scene, screen, 820, 640, "Paused");
    engine::Transform* c = &card.transform();
    engine::Ref<OptionsPanel> panel_ref(panel_logic);
    engine::Button& resume = MakeButton(scene, c, "ResumeButton", {110, 180, 600, 140}, p::kGreen,
                                        "Resume", 48, p::kPaper);
    resume.onClick.AddPersistentListener(
        [panel_ref] {
          if (panel_ref) panel_ref->btnOptions();
        },
        "OptionsPanel.btnOptions");
    engine::Button& go_home = MakeButton(scene, c, "PausedHomeButton", {110, 370, 600, 140},
                                         p::kCoral, "Home", 48, p::kPaper);
    go_home.onClick.AddPersistentListener(
        [home_ref] {
          if (home_ref) home_ref->btnHomePress();
        },
        "btnHome.btnHomePress");
  }
  panel_logic.OptionsScreen = &screen;
  engine::Ref<OptionsPanel> panel_ref(panel_logic);
  options_button.onClick.AddPersistentListener(
      [panel_ref] {
        if (panel_ref) panel_ref->btnOptions();
      },
      "OptionsPanel.btnOptions");

  auto& skins = canvas.AddComponent<btnManager>();
  skins._Topbanner = &top;
  skins._banner = &lower;
  skins.homeBtn = &home_button;
  skins.soundBtn = &sound_button;
  skins.skins = Skins();
}

std::map<int, engine::SceneEntry> ShellScenes() {
  return {
      {kStartupSceneIndex, {kStartupSceneName, BuildStartupScene}},
      {kMainMenuIndex, {kMainMenuSceneName, BuildMainMenu}},
      {kHomeTransitionIndex, {kHomeTransitionName, BuildHomeTransition}},
      {kGameBarOverlayIndex, {kGameBarOverlayName, BuildGameBarOverlay}},
  };
}

engine::BuildList MakeBuildList(std::vector<EntryScene> entries) {
  return AssembleBuildList(ShellScenes(), std::move(entries));
}

}  // namespace shell::content

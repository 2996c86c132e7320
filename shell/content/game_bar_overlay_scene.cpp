/*
 * Builds the bar overlay from code: two strips across the top, the home, sound and options
 * buttons, and a pause dialog. The button pictures come from shape recipes, in a default set made
 * with the buttons and in one set per skin, which btnManager receives together with the strips and
 * the home and sound buttons. BuildGameBarOverlay creates each logic component before the click
 * bindings that refer to it. The last two functions list this scene with the other shell scenes by
 * index and join them with the entry scenes into the build list.
 */
#include "shell/content/scenes.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/scene_flow.h"
#include "shell/room/look.h"

namespace shell::content {
namespace {

namespace p = room::palette;
namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

constexpr float kTopStrip = 40;    // under the top banner
constexpr float kBarHeight = 114;  // the bar: both together keep to the top 8%
constexpr float kButton = 100;

// Every call passes a different name, so no two recipes share one sprite name.
engine::SpritePtr SkinSprite(const std::string& name, Shape shape, Color fill) {
  engine::SpriteRecipe r = ui::Recipe(shape, 128, 128, fill);
  r.corner_radius = 36;
  r.sides = 6;
  r.highlight = shape == Shape::Circle;
  return room::ShapeSprite("bar-" + name, r);
}

Color Greyed(Color c) {
  // The mean brightness is squeezed into a narrow, slightly blue band: for channels from 0 to 1,
  // red stays within 0.45 to 0.75 and blue within 0.5 to 0.8. The colour {1, 0.5, 0} has g = 0.5
  // and becomes {0.60, 0.62, 0.65}; alpha is set to 1 whatever it was.
  float g = (c.r + c.g + c.b) / 3;
  return {0.45f + g * 0.3f, 0.47f + g * 0.3f, 0.5f + g * 0.3f, 1};
}

BarSkin Skin(std::vector<std::string> scenes, std::optional<Color> top, Color lower,
             const std::string& key, Shape shape, Color home, Color sound) {
  // The values are positional and must follow BarSkin's member order. The sound-off picture is not
  // chosen separately but greyed from the sound-on colour.
  return {std::move(scenes),
          top,
          lower,
          SkinSprite(key + "-home", shape, home),
          SkinSprite(key + "-on", shape, sound),
          SkinSprite(key + "-off", shape, Greyed(sound))};
}

std::vector<BarSkin> Skins() {
  // Used by the first two skins, which also leave the top colour unset. A new skin needs a key of
  // its own, since the key begins the names of its three sprites.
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

void Glyph(engine::Scene& scene, GameObject& parent, const char* glyph, int size) {
  ui::MakeText(scene, &parent.transform(), "Glyph", At::TopLeft({0, 0}, {kButton, kButton}),
               room::LabelLook(glyph, size));
}

// A bar button: its picture (one of the skin's sprites) and its Button.
engine::Button& BarButton(engine::Scene& scene, GameObject& bar, const char* name, float x, float y,
                          engine::SpritePtr sprite) {
  engine::Image& image = ui::MakeImage(
      scene, &bar.transform(), name, At::TopLeft({x, -y}, {kButton, kButton}), {.sprite = sprite});
  return ui::AddButton(image.gameObject(), &image);
}

}  // namespace

void BuildGameBarOverlay(engine::Scene& scene) {
  GameObject& canvas = ui::MakeCanvas(scene, "GameBarCanvas", 100);
  engine::Transform* root = &canvas.transform();

  // A strip across the top of the screen.
  auto strip = [&](const char* name, float y, float h, Color c) -> engine::Image& {
    engine::Image& image =
        ui::MakeImage(scene, root, name, At::TopLeft({0, -y}, {1080, h}), {.color = c});
    // Anchoring to both top corners with a zero width delta makes the strip as wide as its parent,
    // replacing the 1080 given above; only the height stays fixed.
    image.gameObject().rectTransform()->SetAnchors({0, 1}, {1, 1});
    image.gameObject().rectTransform()->SetSizeDelta({0, h});
    return image;
  };
  engine::Image& top = strip("_Topbanner", 0, kTopStrip, p::kNavyDark);
  engine::Image& lower = strip("_banner", kTopStrip, kBarHeight, {0.24f, 0.35f, 0.50f, 0.92f});

  // Centres the buttons in the lower strip: 40 + (114 - 100) / 2 = 47 down from the top. Across
  // the 1080 width, home starts at 24, sound at 832 and options at 956, leaving 24 at both sides
  // and between sound and options.
  const float y = kTopStrip + (kBarHeight - kButton) / 2;
  GameObject& bar = ui::MakePanel(scene, root, "Buttons");

  // Home.
  engine::Button& home_button =
      BarButton(scene, bar, "btnHome", 24, y, SkinSprite("home", Shape::RoundedRect, p::kCoral));
  GameObject& home = home_button.gameObject();
  Glyph(scene, home, "\xE2\x8C\x82", 64);
  auto& home_logic = home.AddComponent<btnHome>();
  home_button.onClick.Bind(home_logic, &btnHome::btnHomePress, "btnHome.btnHomePress");

  // Sound: child 0 the sound-on icon, child 1 the sound-off icon.
  GameObject& sound =
      ui::MakeRect(scene, &bar.transform(), "SoundButton",
                   At::TopLeft({1080 - 24 - 2 * kButton - 24, -y}, {kButton, kButton}));
  sound.AddComponent<engine::InvisibleGraphic>();
  auto& sound_button = sound.AddComponent<engine::Button>();
  // Made before the sound-off icon because creation order fixes the child index.
  engine::Image& on =
      ui::MakeImage(scene, &sound.transform(), "SoundOn", At::TopLeft({0, 0}, {kButton, kButton}),
                    {.sprite = SkinSprite("sound-on", Shape::RoundedRect, p::kGreen)});
  Glyph(scene, on.gameObject(), "\xE2\x99\xAA", 60);
  engine::Image& off =
      ui::MakeImage(scene, &sound.transform(), "SoundOff", At::TopLeft({0, 0}, {kButton, kButton}),
                    {.sprite = SkinSprite("sound-off", Shape::RoundedRect, p::kGrey)});
  Glyph(scene, off.gameObject(), "\xE2\x99\xAA\xE2\x9C\x95", 40);
  off.gameObject().SetActive(false);
  sound_button.SetTargetGraphic(&on);
  auto& volume = sound.AddComponent<VolumeManager>();
  sound_button.onClick.Bind(volume, &VolumeManager::BtnSound, "VolumeManager.BtnSound");

  // Options, with its panel.
  engine::Button& options_button = BarButton(scene, bar, "btnOptions", 1080 - 24 - kButton, y,
                                             SkinSprite("options", Shape::RoundedRect, p::kBlue));
  GameObject& options = options_button.gameObject();
  Glyph(scene, options, "\xE2\x9D\x9A\xE2\x9D\x9A", 40);
  // Added before the dialog because its Resume button binds to this component; the screen pointer
  // is filled in once the panel exists.
  auto& panel_logic = options.AddComponent<OptionsPanel>();

  GameObject& screen = ui::MakePanel(scene, root, "OptionsScreen");
  {
    ui::Modal m = ui::MakeModal(scene, screen, room::ModalLook({820, 640}, "Paused"));
    engine::Button& resume =
        ui::MakeButton(scene, m.content(), "ResumeButton", At::TopLeft({110, -180}, {600, 140}),
                       room::ButtonLook(p::kGreen, "Resume", 48));
    resume.onClick.Bind(panel_logic, &OptionsPanel::btnOptions, "OptionsPanel.btnOptions");
    engine::Button& go_home =
        ui::MakeButton(scene, m.content(), "PausedHomeButton", At::TopLeft({110, -370}, {600, 140}),
                       room::ButtonLook(p::kCoral, "Home", 48));
    // Shares the bar's btnHome component, so both Home buttons take the same path.
    go_home.onClick.Bind(home_logic, &btnHome::btnHomePress, "btnHome.btnHomePress");
  }
  panel_logic.OptionsScreen = &screen;
  options_button.onClick.Bind(panel_logic, &OptionsPanel::btnOptions, "OptionsPanel.btnOptions");

  // A skin has pictures for home and sound only, so the options button is not handed over.
  auto& skins = canvas.AddComponent<btnManager>();
  skins._Topbanner = &top;
  skins._banner = &lower;
  skins.homeBtn = &home_button;
  skins.soundBtn = &sound_button;
  skins.skins = Skins();
}

std::map<int, engine::SceneEntry> ShellScenes() {
  // The builders are stored here, not run. The four indices must differ: a map built from a list
  // drops a repeated key without a sign.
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

// The mass-spring sandbox: a settings panel first, then the net hanging from
// its top row over a dark backdrop, with the in-game toggles along the bottom.
#include "toys/tactile/springnet/content/springnet_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/tactile/springnet/net.h"
#include "toys/tactile/springnet/obstacles.h"
#include "toys/tactile/springnet/ui_manager.h"

namespace springnet::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

// The backdrop colour is repeated by hand as the background of the room icon in kEntry below, so a
// change here needs the same change there to keep the two alike.
constexpr Color kBackdrop{0.11f, 0.14f, 0.22f, 1};
constexpr float kCameraSize = 9.5f;      // half height at 9:16
constexpr float kPlayHalfWidth = 5.35f;  // the net's width at its start size, and a margin
// x = -0.25 is the middle of that 20-column net: its even count puts ten nodes left of zero and
// nine right of it. z = -10 holds the camera off the z = 0 plane in which the nodes move.
constexpr engine::Vector3 kCameraAt{-0.25f, 1.5f, -10};
constexpr const char* kClick = "click";

engine::SpritePtr NodeSprite() {
  // White, so that the tint set by NodeScrypt::ColourByPin comes through unchanged, blue for a
  // pinned node and white for a free one. A coloured base would mix with the tint.
  engine::SpriteRecipe r = ui::Recipe(Shape::Circle, 20, 20, Color::White());
  r.highlight = true;
  return shell::room::ShapeSprite("springnet-node", r);
}

engine::SpritePtr WallSprite() {
  // 300 by 80 pixels goes with the 3 by 0.8 unit collider set in BuildMassSpring, at 100 pixels to
  // a unit. Resize both together, or the picture and the collider no longer line up.
  engine::SpriteRecipe r = ui::Recipe(Shape::Rect, 300, 80, p::kOrange);
  r.outline = Color{0.55f, 0.28f, 0.1f, 1};
  r.outline_width = 4;
  return shell::room::ShapeSprite("springnet-wall", r);
}

engine::SpritePtr CircleSprite() {
  engine::SpriteRecipe r = ui::Recipe(Shape::Circle, 100, 100, p::kTeal);
  r.highlight = true;
  return shell::room::ShapeSprite("springnet-circle", r);
}

// ---- The interface ---------------------------------------------------------------

void PlayClick(engine::AudioSource& source) { source.PlayOneShot(engine::AudioClips::Get(kClick)); }

// A labelled on/off switch: a rounded plate, a coloured face shown while on.
engine::Toggle& MakeToggle(engine::Scene& scene, Transform* parent, const std::string& name,
                           const At& at, const std::string& label, Color on_color,
                           engine::AudioSource& sound) {
  engine::Image& plate = ui::MakeImage(scene, parent, name, at,
                                       {.sprite = shell::room::RoundedSprite(), .color = p::kGrey});
  // Inset by 6 on each side, so a rim of the grey plate stays visible while the switch is on.
  // Raycast is off so that presses land on the plate, which carries the Toggle.
  engine::Image& face =
      ui::MakeImage(scene, &plate.transform(), "On", At::Fill(6, 6, 6, 6),
                    {.sprite = shell::room::RoundedSprite(), .color = on_color, .raycast = false});
  ui::MakeText(scene, &plate.transform(), "Label", At::Fill(), shell::room::LabelLook(label, 34));
  auto& toggle = plate.gameObject().AddComponent<engine::Toggle>();
  toggle.SetTargetGraphic(&plate);
  toggle.SetGraphic(&face);
  // Switched on before the click is bound, and without notifying, so building the interface plays
  // no sound. A switch that has to begin off is set back by the caller, as BuildInterface does for
  // the wall and the circle.
  toggle.SetIsOnWithoutNotify(true);
  toggle.onValueChanged.Bind(sound, &PlayClick, "AudioSource.PlayOneShot");
  return toggle;
}

// A slider row of the settings panel: its name, its value text and the bar.
struct SliderRow {
  // Both pointers refer to components that live on scene objects, so the row owns nothing.
  // BuildInterface copies them into UIManager and then lets the row go.
  engine::Slider* slider;
  engine::Text* value;
};

// Places one row, with top counted downwards from the card's upper edge. For top = 190 the texts
// fill 190 to 260 and the bar 280 to 336, so the next row at 380 clears it by 44. The bar starts
// at 60 and is 780 wide, which leaves the same 60 on the right of a 900-wide card.
SliderRow MakeSliderRow(engine::Scene& scene, Transform* card, const std::string& name,
                        const std::string& label, float top, float min, float max, float value,
                        bool whole) {
  ui::MakeText(scene, card, name + "Label", At::TopLeft({60, -top}, {560, 70}),
               {.text = label,
                .size = 44,
                .bold = true,
                .color = p::kInk,
                .alignment = engine::TextAnchor::MiddleLeft});
  // Left empty here because the number format differs from row to row; BuildInterface writes the
  // starting text.
  engine::Text& field =
      ui::MakeText(scene, card, name + "Value", At::TopRight({-60, -top}, {240, 70}),
                   {.text = "",
                    .size = 44,
                    .bold = true,
                    .color = p::kNavy,
                    .alignment = engine::TextAnchor::MiddleRight});
  // The track carries the Slider and takes the pointer. The fill and the handle are drawn on top
  // of it with raycast off, so they do not intercept a drag.
  engine::Image& track = ui::MakeImage(
      scene, card, name, At::TopLeft({60, -(top + 90)}, {780, 56}),
      {.sprite = shell::room::RoundedSprite(), .color = Color{0.86f, 0.89f, 0.94f, 1}});
  GameObject& fill_area = ui::MakeRect(scene, &track.transform(), "FillArea", At::Fill(0, 0, 0, 0));
  engine::Image& fill =
      ui::MakeImage(scene, &fill_area.transform(), "Fill", At::Fill(),
                    {.sprite = shell::room::RoundedSprite(), .color = p::kBlue, .raycast = false});
  GameObject& handle_area =
      ui::MakeRect(scene, &track.transform(), "HandleArea", At::Fill(0, 0, 0, 0));
  engine::Image& handle =
      ui::MakeImage(scene, &handle_area.transform(), "Handle", At::Centre({0, 0}, {96, 40}),
                    {.sprite = shell::room::ShapeSprite("springnet-handle",
                                                        [] {
                                                          engine::SpriteRecipe r = ui::Recipe(
                                                              Shape::Circle, 96, 96, p::kPaper);
                                                          r.outline = p::kNavy;
                                                          r.outline_width = 6;
                                                          return r;
                                                        }()),
                     .raycast = false});
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  slider.SetTargetGraphic(&track);
  // The limits and the whole-number mode go in before the value, so the value is set against this
  // row's own range and not the one a new slider starts with.
  slider.SetMinValue(min);
  slider.SetMaxValue(max);
  slider.SetWholeNumbers(whole);
  slider.SetValueWithoutNotify(value);
  slider.SetFillRect(fill.gameObject().rectTransform());
  slider.SetHandleRect(handle.gameObject().rectTransform());
  return {&slider, &field};
}

// Expects manager.wall and manager.Circle to be set already, since their toggles are bound only
// when the pointers are there. Besides building the widgets it fills in the UIManager fields that
// refer to them, so settings has to outlive this call, as do manager and sound, which the events
// keep as targets.
void BuildInterface(engine::Scene& scene, GameManager2& manager, UIManager& settings,
                    engine::AudioSource& sound) {
  GameObject& canvas = ui::MakeCanvas(scene, "SandboxCanvas", 0);
  Transform* root = &canvas.transform();

  // The frame rate, under the game bar.
  ui::MakeText(scene, root, "FpsLabel", At::TopRight({-150, -175}, {140, 56}),
               {.text = "fps",
                .size = 34,
                .color = Color{1, 1, 1, 0.7f},
                .alignment = engine::TextAnchor::MiddleRight});
  engine::Text& fps = ui::MakeText(scene, root, "Fps", At::TopRight({-30, -175}, {110, 56}),
                                   {.text = "",
                                    .size = 40,
                                    .bold = true,
                                    .color = p::kPaper,
                                    .alignment = engine::TextAnchor::MiddleRight});
  settings.fps = &fps;
  ui::MakeText(scene, root, "Keys", At::TopLeft({30, -175}, {700, 56}),
               {.text = "WASD / arrows move, PgUp / PgDn zoom",
                .size = 30,
                .color = Color{1, 1, 1, 0.6f},
                .alignment = engine::TextAnchor::MiddleLeft});

  // The in-game toggles, two rows along the bottom.
  GameObject& bar = ui::MakeRect(scene, root, "InGame", At::Bottom({0, 30}, {1080, 260}));
  // The two rows are 120 high and start 0 and 135 below the top of the bar, so they end at 255 of
  // its 260 units.
  GameObject& field =
      ui::MakeRect(scene, &bar.transform(), "InGameField", At::Top({0, 0}, {1080, 120}));
  settings.inGameField = &field;
  struct Switch {
    const char* name;
    const char* label;
    Color color;
  };
  // The order matters: the bindings below pick the toggles by index, with 4 as the wall and 5 as
  // the circle. A new entry in the middle would shift them onto the wrong handlers.
  const Switch switches[] = {
      {"NodesToggle", "Nodes", p::kBlue},   {"SpringsToggle", "Springs", p::kGreen},
      {"QuadsToggle", "Quads", p::kPurple}, {"GravityToggle", "Gravity", p::kNavy},
      {"WallToggle", "Wall", p::kOrange},   {"CircleToggle", "Circle", p::kTeal}};
  engine::Toggle* toggles[6];
  // Each switch is 165 wide on a pitch of 177, a gap of 12. The last one starts at 15 + 5 * 177 =
  // 900 and ends at 1065, which leaves the same 15 at the right edge of the 1080 row as at the
  // left.
  for (int i = 0; i < 6; ++i)
    toggles[i] = &MakeToggle(scene, &field.transform(), switches[i].name,
                             At::TopLeft({15 + i * 177.f, 0}, {165, 110}), switches[i].label,
                             switches[i].color, sound);
  toggles[0]->onValueChanged.Bind(manager, &GameManager2::renderNode, "GameManager2.renderNode");
  toggles[1]->onValueChanged.Bind(manager, &GameManager2::renderSpring,
                                  "GameManager2.renderSpring");
  toggles[2]->onValueChanged.Bind(manager, &GameManager2::renderQuad, "GameManager2.renderQuad");
  toggles[3]->onValueChanged.Bind(manager, &GameManager2::changeGravity,
                                  "GameManager2.changeGravity");
  // Wraps SetActive in a callable that takes the object first, the shape Bind is given for its
  // other free functions, so the toggle's value drives the object's visibility without a handler
  // class.
  auto show = [](GameObject& go, bool on) { go.SetActive(on); };
  if (manager.wall) toggles[4]->onValueChanged.Bind(*manager.wall, show, "GameObject.SetActive");
  if (manager.Circle)
    toggles[5]->onValueChanged.Bind(*manager.Circle, show, "GameObject.SetActive");
  // MakeToggle leaves a switch on, but both obstacles start hidden, so these two are turned back
  // off. Not notifying matters here, because the click and the SetActive handlers are already
  // bound.
  toggles[4]->SetIsOnWithoutNotify(false);
  toggles[5]->SetIsOnWithoutNotify(false);

  GameObject& row2 =
      ui::MakeRect(scene, &bar.transform(), "InGameButtons", At::Top({0, -135}, {1080, 120}));
  // Three controls of 342 with gaps of 12 fill this row: they start at 15, 369 and 723, and the
  // last ends at 1065, in line with the row above.
  engine::Toggle& diagonal =
      MakeToggle(scene, &row2.transform(), "DiagonalToggle", At::TopLeft({15, 0}, {342, 110}),
                 "Diagonals", p::kPink, sound);
  // enableDiagonal takes no value and flips its own flag, so the toggle and the flag stay in step
  // only while each change of the toggle leads to exactly one call.
  diagonal.onValueChanged.Bind(manager, &GameManager2::enableDiagonal,
                               "GameManager2.enableDiagonal");
  engine::Button& reset =
      ui::MakeButton(scene, &row2.transform(), "ResetNetButton", At::TopLeft({369, 0}, {342, 110}),
                     shell::room::ButtonLook(p::kCoral, "Reset", 44));
  reset.onClick.Bind(manager, &GameManager2::resetSim, "GameManager2.resetSim");
  reset.onClick.Bind(sound, &PlayClick, "AudioSource.PlayOneShot");
  engine::Button& open =
      ui::MakeButton(scene, &row2.transform(), "SettingsButton", At::TopLeft({723, 0}, {342, 110}),
                     shell::room::ButtonLook(p::kSun, "Settings", 44));
  open.onClick.Bind(sound, &PlayClick, "AudioSource.PlayOneShot");
  // Hidden at first because the settings panel comes before the net. UIManager receives both
  // objects below.
  bar.SetActive(false);

  // The settings panel, shown first.
  GameObject& panel = scene.CreateUI("SettingsPanel", root);
  ui::Modal m = ui::MakeModal(scene, panel, shell::room::ModalLook({900, 1180}, "Soft Net"));
  Transform* card = m.content();
  // Columns and rows move in whole steps, and their minimum of 2 is the smallest net that still
  // has a quad, since a quad needs a left and an upper neighbour.
  SliderRow cols = MakeSliderRow(scene, card, "HorizontalSlider", "Columns", 190, 2, 60, 20, true);
  SliderRow rows = MakeSliderRow(scene, card, "VerticalSlider", "Rows", 380, 2, 40, 10, true);
  SliderRow size =
      MakeSliderRow(scene, card, "SizeSlider", "Rest length", 570, 0.5f, 1.5f, 0.9090909f, false);
  SliderRow strength =
      MakeSliderRow(scene, card, "StrengthSlider", "Stiffness", 760, 1, 40, 10.5f, false);
  settings.horizontalNodes = cols.slider;
  settings.verticalNodes = rows.slider;
  settings.springSize = size.slider;
  settings.springStrength = strength.slider;
  settings.horizField = cols.value;
  settings.vertField = rows.value;
  settings.sizeField = size.value;
  settings.strengthField = strength.value;
  // The sliders were set without notifying, so no handler has written these texts. They repeat the
  // starting values by hand, with 0.9090909 shown as 0.9, and must be edited along with the
  // MakeSliderRow calls above.
  cols.value->text = "20";
  rows.value->text = "10";
  size.value->text = "0.9";
  strength.value->text = "10.5";
  // One handler serves all four sliders. It is bound after the starting values are in, so it first
  // runs when the user moves a slider.
  for (const SliderRow* r : {&cols, &rows, &size, &strength})
    r->slider->onValueChanged.Bind(settings, &UIManager::changeSetting, "UIManager.changeSetting");

  engine::Button& start =
      ui::MakeButton(scene, card, "StartButton", At::Bottom({0, 60}, {560, 160}),
                     shell::room::ButtonLook(p::kGreen, "Start", 64));
  // Start and Reset share this path: GameManager2::resetSim clears the net and then calls
  // updateSettings on the UIManager beside it.
  start.onClick.Bind(settings, &UIManager::updateSettings, "UIManager.updateSettings");
  start.onClick.Bind(sound, &PlayClick, "AudioSource.PlayOneShot");
  open.onClick.Bind(settings, &UIManager::ShowSettings, "UIManager.ShowSettings");
  settings.settingsPanel = &panel;
  settings.inGameBar = &bar;
}

}  // namespace

// ---- Templates ---------------------------------------------------------------------

engine::Prefab NodeTemplate() {
  // A prefab here is a name and a function that builds one fresh object under the given parent, so
  // nothing is added to the scene until it is instantiated.
  return {"Node", [](engine::Scene& scene, Transform* parent) -> GameObject& {
            GameObject& go = scene.Create("Node", parent);
            auto& renderer = go.AddComponent<engine::SpriteRenderer>();
            renderer.SetSprite(NodeSprite());
            // Sorting orders stack the picture from back to front: quads 0, springs 2, nodes 3,
            // wall and circle 4.
            renderer.SetSortingOrder(3);
            // Wider than the drawn dot, whose radius is 0.1 at 100 pixels to a unit, which makes a
            // small node easier to hit with the pointer.
            go.AddComponent<engine::CircleCollider2D>().SetRadius(0.18f);
            auto& node = go.AddComponent<NodeScrypt>();
            node.mass = 1;
            node.sprite = &renderer;
            return go;
          }};
}

engine::Prefab SpringTemplate() {
  return {"Spring", [](engine::Scene& scene, Transform* parent) -> GameObject& {
            GameObject& go = scene.Create("Spring", parent);
            auto& line = go.AddComponent<engine::LineRenderer>();
            line.SetWidth(0.035f);
            // One point for each end node; SpringScript::DrawLine moves both of them every frame
            // while the line is shown.
            line.SetPositionCount(2);
            line.SetSortingOrder(2);
            go.AddComponent<SpringScript>().line = &line;
            return go;
          }};
}

engine::Prefab QuadTemplate() {
  return {"Quad", [](engine::Scene& scene, Transform* parent) -> GameObject& {
            GameObject& go = scene.Create("Quad", parent);
            // Added ahead of ViewScript, whose Awake looks for a MeshFilter to hang its mesh on
            // and would otherwise add one itself.
            go.AddComponent<engine::MeshFilter>();
            auto& renderer = go.AddComponent<engine::MeshRenderer>();
            renderer.SetSharedMaterial(engine::Material::Make("Unlit/Color"));
            renderer.SetSortingOrder(0);
            go.AddComponent<ViewScript>();
            return go;
          }};
}

// ---- The scene -----------------------------------------------------------------------

void BuildMassSpring(engine::Scene& scene) {
  // The result is dropped on purpose: the clip is asked for while the scene is being built, not
  // for the first time when a button is pressed.
  engine::AudioClips::Get(kClick);

  GameObject& camera_go = scene.Create("Main Camera");
  // Nodes are not handed a camera by this scene, so they look for the main camera, and the tag
  // marks this one as such.
  camera_go.SetTag("MainCamera");
  camera_go.transform().SetPosition(kCameraAt);
  auto& camera = camera_go.AddComponent<engine::Camera>();
  camera.orthographic = true;
  // Wide enough for the net at any screen shape.
  const engine::ScreenState& screen = engine::Engine::Current().screen();
  // A screen height of zero would divide by zero, so the shape falls back to 9:16. The cast keeps
  // the division from being done in whole numbers.
  float aspect = screen.height > 0 ? static_cast<float>(screen.width) / screen.height : 9.f / 16;
  // orthographicSize is half the view height, so half the width is that times the aspect. At 1:1
  // the 9.5 wins; at 9:16 the width asks for 5.35 / 0.5625 = 9.51 and takes over, and narrower
  // screens zoom out further to keep the sides in view.
  camera.orthographicSize = std::max(kCameraSize, kPlayHalfWidth / aspect);
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = kBackdrop;
  // Passes pointer presses on 2D colliders to their objects, which is how a node gets
  // OnPointerDown and OnPointerUp.
  camera_go.AddComponent<engine::Physics2DRaycaster>();
  auto& sound = camera_go.AddComponent<engine::AudioSource>();
  sound.SetPlayOnAwake(false);

  // The wall: a bar to push up into the net.
  GameObject& wall_go = scene.Create("Wall");
  wall_go.transform().SetPosition({-0.25f, 2.5f, 0});
  auto& wall_sprite = wall_go.AddComponent<engine::SpriteRenderer>();
  wall_sprite.SetSprite(WallSprite());
  wall_sprite.SetSortingOrder(4);
  auto& polygon = wall_go.AddComponent<engine::PolygonCollider2D>();
  polygon.SetPoints({{-1.5f, -0.4f}, {1.5f, -0.4f}, {1.5f, 0.4f}, {-1.5f, 0.4f}});
  wall_go.AddComponent<Wall>().collider = &polygon;

  // The circle: 2 units across.
  GameObject& circle_go = scene.Create("Circle");
  circle_go.transform().SetPosition({-2.5f, 4, 0});
  circle_go.transform().SetLocalScale({2, 2, 1});
  auto& circle_sprite = circle_go.AddComponent<engine::SpriteRenderer>();
  circle_sprite.SetSprite(CircleSprite());
  circle_sprite.SetSortingOrder(4);
  // The radius is in local units, so the scale of 2 makes it 1 in the world and it matches the
  // drawn circle.
  circle_go.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
  circle_go.AddComponent<CircleCollision>();

  GameObject& manager_go = scene.Create("GameManager");
  auto& manager = manager_go.AddComponent<GameManager2>();
  manager.nodeObj = NodeTemplate();
  manager.springPrefab = SpringTemplate();
  manager.quadPrefab = QuadTemplate();
  // Set before BuildInterface runs, which skips the obstacle bindings when these are empty.
  // loadScene also hands both to each node for its collision checks.
  manager.wall = &wall_go;
  manager.Circle = &circle_go;
  // Has to sit on the same object as GameManager2, because resetSim finds it with GetComponent.
  auto& settings = manager_go.AddComponent<UIManager>();
  settings.camera = &camera;

  BuildInterface(scene, manager, settings, sound);
  // Hidden once everything is wired up, in agreement with the two toggles that start off.
  wall_go.SetActive(false);
  circle_go.SetActive(false);
}

namespace {
// Nothing in this namespace calls BuildMassSpring; this entry hands it over as the recipe under
// kSceneName, together with the tab, label and icon for the room.
const shell::room::Registration kEntry{{
    .name = kSceneName,
    .recipe = BuildMassSpring,
    .label = "MassSpring",
    .tab = shell::Tab::Toys,
    .icon =
        {{.shape = Shape::RoundedRect,
          .color = {0.11f, 0.14f, 0.22f, 1},
          .box = {8, 8, 184, 184},
          .corner = 36},
         {.shape = Shape::Rect, .color = p::kGreen, .box = {40, 60, 120, 6}},
         {.shape = Shape::Rect, .color = p::kCoral, .box = {40, 110, 120, 6}},
         {.shape = Shape::Rect, .color = p::kGreen, .box = {48, 60, 6, 50}},
         {.shape = Shape::Rect, .color = p::kCoral, .box = {97, 60, 6, 50}},
         {.shape = Shape::Rect, .color = p::kGreen, .box = {146, 60, 6, 50}},
         {.shape = Shape::Circle, .color = p::kBlue, .box = {36, 48, 28, 28}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kBlue, .box = {86, 48, 28, 28}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kBlue, .box = {136, 48, 28, 28}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kPaper, .box = {36, 98, 28, 28}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kPaper, .box = {86, 104, 28, 28}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kPaper, .box = {136, 98, 28, 28}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kTeal, .box = {70, 140, 60, 44}, .highlight = true}},
}};
}  // namespace

}  // namespace springnet::content

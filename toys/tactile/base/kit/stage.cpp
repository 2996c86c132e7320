/*
 * Builds the parts of a 3D toy scene in code: a lit perspective stage, a row of skin buttons,
 * sound clips, painted textures and a two-pose animator. The functions are independent and keep no
 * state of their own; what they create in a scene belongs to that scene, and the returned
 * references and pointers only give access to it. Sprites and clips are registered by name, so
 * names have to differ wherever the content does.
 */
#include "toys/tactile/base/kit/stage.h"

#include "engine/render/light.h"
#include "engine/ui/graphic.h"
#include "shell/room/look.h"
#include "shell/room/toy_parts.h"

namespace toys::kit {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using ui::At;

engine::Camera& MakeStage(engine::Scene& scene, Color background, float fieldOfView) {
  GameObject& go = scene.Create("Main Camera");
  go.SetTag("MainCamera");
  auto& cam = go.AddComponent<engine::Camera>();
  cam.orthographic = false;
  cam.fieldOfView = fieldOfView;
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = background;
  go.transform().SetPosition({0, 0, -10});
  shell::room::KeepAuthoredWidth(cam);
  GameObject& light = scene.Create("Light");
  light.AddComponent<engine::Light>().intensity = 0.8f;
  light.transform().SetEulerAngles({35, -25, 0});
  // The ambient light keeps faces turned away from the single directional light from going black.
  engine::RenderSettings::SetAmbientLight({0.42f, 0.42f, 0.48f, 1});
  return cam;
}

std::vector<SkinButton> MakeSkinRow(engine::Scene& scene, engine::Transform* root,
                                    const std::string& prefix, const std::vector<Color>& colours,
                                    float y) {
  std::vector<SkinButton> row;
  const float size = 132, gap = 28;
  // Four colours give 4 × 132 + 3 × 28 = 612, and the tray adds 60 each way: 672 × 192.
  const float width = colours.size() * size + (colours.size() - 1) * gap;
  GameObject& tray =
      ui::MakeRect(scene, root, prefix + "Tray", At::Bottom({0, y}, {width + 60, size + 60}));
  ui::MakeImage(
      scene, &tray.transform(), "Back", At::Fill(),
      {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.55f}, .raycast = false});
  for (size_t i = 0; i < colours.size(); ++i) {
    // Button centres run from the left edge of the row: with four colours -240, -80, 80 and 240.
    float x = -width / 2 + size / 2 + i * (size + gap);
    std::string name = prefix + std::to_string(i);
    engine::SpriteRecipe r = ui::Recipe(engine::SpriteRecipe::Shape::Circle, 128, 128, colours[i]);
    r.highlight = true;
    SkinButton b;
    // The mark is created before its button, so it is drawn behind it. At 154 across it shows 11
    // units all round the 132 face, and the ring's inner edge (0.84 × 154, about 129) stays hidden
    // under the face.
    GameObject& mark = ui::MakeRect(scene, &tray.transform(), name + "Mark",
                                    At::Centre({x, 0}, {size + 22, size + 22}));
    engine::SpriteRecipe ring = ui::Recipe(engine::SpriteRecipe::Shape::Ring, 160, 160, p::kNavy);
    ring.inner_ratio = 0.84f;
    ui::MakeImage(scene, &mark.transform(), "Ring", At::Fill(),
                  {.sprite = shell::room::ShapeSprite("toykit-ring", ring), .raycast = false});
    b.mark = &mark;
    // Each face has its own colour and so needs its own sprite name; two rows with different
    // colours need different prefixes.
    b.button = &ui::MakeButton(scene, &tray.transform(), name, At::Centre({x, 0}, {size, size}),
                               {.face = {.sprite = shell::room::ShapeSprite(name + "-face", r)},
                                .shadow = shell::room::ShadowLook()});
    // As a child of the button the badge moves and hides with it; the offset pushes it 14 units
    // past the top right corner. Badge and mark are both left active, and it is for the caller to
    // show or hide them.
    GameObject& badge = ui::MakeRect(scene, &b.button->transform(), "AdBadge",
                                     At::TopRight({14, 14}, {72, 48}).WithPivot({1, 1}));
    ui::MakeImage(scene, &badge.transform(), "Back", At::Fill(),
                  {.sprite = shell::room::RoundedSprite(p::kSun), .raycast = false});
    ui::MakeText(scene, &badge.transform(), "Label", At::Fill(),
                 {.text = "AD", .size = 30, .bold = true, .color = p::kInk});
    b.badge = &badge;
    row.push_back(b);
  }
  return row;
}

engine::AudioClipPtr Clip(const std::string& name, std::vector<engine::SoundPart> parts,
                          float peak) {
  engine::ClipRecipe r;
  r.name = name;
  r.parts = std::move(parts);
  r.peak = peak;
  return engine::AudioClips::Register(r);
}

engine::TexturePtr MakeTexture(const std::string& name, int size,
                               const std::function<Color(float u, float v)>& pixel) {
  auto tex = std::make_shared<engine::Texture2D>(size, size);
  tex->SetName(name);
  // The function is sampled at pixel centres, so u and v never reach 0 or 1: a size of 4 gives
  // 0.125, 0.375, 0.625 and 0.875.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) tex->SetPixel(x, y, pixel((x + 0.5f) / size, (y + 0.5f) / size));
  tex->Apply();
  return tex;
}

engine::AnimatorControllerPtr UpDownController(const std::string& path,
                                               engine::AnimProperty property, float up,
                                               float down, float seconds, bool start_down) {
  // Each clip starts from the opposite pose: with up = 1 and down = 0, "Up" runs from 0 to 1 and
  // "Down" from 1 to 0.
  auto pose = [&](const char* name, float from, float to) {
    auto clip = std::make_shared<engine::AnimationClip>(name, seconds);
    clip->AddCurve(path, property, engine::AnimationCurve::Smooth({{0, from}, {seconds, to}}));
    return clip;
  };
  auto c = std::make_shared<engine::AnimatorController>();
  // The starting booleans agree with the default state below, so no transition fires at the start.
  // Each transition tests only the boolean of the state it leads to, so a caller must clear one
  // when setting the other, or the piece swings back and forth.
  c->AddBool("up", !start_down).AddBool("down", start_down);
  auto& layer = c->AddLayer("Base");
  layer.AddState("Up", pose("up", down, up)).AddState("Down", pose("down", up, down));
  layer.defaultState = start_down ? "Down" : "Up";
  layer.AddTransition({.from = "Up", .to = "Down", .conditions = {{.parameter = "down"}}});
  layer.AddTransition({.from = "Down", .to = "Up", .conditions = {{.parameter = "up"}}});
  return c;
}

}  // namespace toys::kit

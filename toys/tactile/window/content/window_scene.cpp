/*
 * Builds the window toy in one pass, from back to front: backdrops, glass, grime, frames, sponge
 * and reload button, and wires them together. A touch on the glass's collider reaches its
 * Touchable, which passes it to the CLearner on the sponge, and a press also to the
 * WindowSelector. The cleaner holds the GrimeMask whose texture the grime quad shows; the selector
 * holds the backdrops, the frames and the button's animator. The sprites are layered by sorting
 * order, from -99 for the scenery to 11 on the sponge.
 */
#include "toys/tactile/window/content/window_scene.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "shell/room/room.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/base/touchable.h"
#include "toys/tactile/window/window_selector.h"

namespace toys::window_content {

namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

constexpr float kCameraSize = 8;
// For the 6 by 7.6 pane this gives a mask of 240 by 304 pixels.
constexpr int kMaskPixelsPerUnit = 40;
// The pane ends at 0.4 - 3.8 = -3.4, so the sponge lies clear of it and of the sill.
constexpr Vector3 kSpongeAt{2.4f, -5.7f, -1};

struct Backdrop {
  const char* name;
  Color top, bottom;
};
// The last is the special one, shown after many presses.
const Backdrop kBackdrops[] = {
    {"Day", {0.45f, 0.72f, 0.97f, 1}, {0.86f, 0.94f, 1.0f, 1}},
    {"Sunset", {0.98f, 0.55f, 0.42f, 1}, {1.0f, 0.86f, 0.55f, 1}},
    {"Meadow", {0.62f, 0.85f, 0.98f, 1}, {0.55f, 0.82f, 0.45f, 1}},
    {"Rainbow", {0.62f, 0.45f, 0.95f, 1}, {1.0f, 0.72f, 0.85f, 1}},
};

// The bars lie over one undivided pane: 2 columns need one upright bar, 3 rows two crossbars, and
// 1 column none.
struct Frame {
  const char* name;
  Color wood;
  int columns, rows;  // panes the bars divide the glass into
};
const Frame kFrames[] = {
    {"WoodWindow", {0.55f, 0.36f, 0.22f, 1}, 2, 2},
    {"WhiteWindow", {0.96f, 0.96f, 0.94f, 1}, 2, 3},
    {"BlueWindow", {0.25f, 0.45f, 0.75f, 1}, 1, 2},
};

GameObject& Sprite(engine::Scene& scene, Transform* parent, const std::string& name,
                   const std::string& sprite, Shape shape, float w, float h, Color fill,
                   Vector3 at, int order, float corner = 0, bool highlight = false) {
  GameObject& go = scene.Create(name);
  // The parent is set first and without keeping the world placement, so `at` is relative to it;
  // with no parent `at` is a world position.
  if (parent) go.transform().SetParent(parent, false);
  go.transform().SetLocalPosition(at);
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  // Sizes are world units at 100 pixels each, so 2.2 becomes 220. Callers use one `sprite` name
  // twice only where shape, size and colour are the same.
  r.SetSprite(kit::Shape(sprite, shape, static_cast<int>(w * 100), static_cast<int>(h * 100),
                         fill, highlight, corner));
  r.SetSortingOrder(order);
  return go;
}

// A backdrop with its scenery: hills, a sun or a moon, and for the special
// one a rainbow of rings.
GameObject& MakeBackground(engine::Scene& scene, int i) {
  const Backdrop& b = kBackdrops[i];
  GameObject& go = kit::MakeWorldBackdrop(scene, b.top, b.bottom, kCameraSize);
  go.SetName(std::string("BG_") + b.name);
  GameObject& scenery = scene.Create("Scenery");
  // Keeps the scenery's own world placement at the origin, so the positions below read as world
  // coordinates however the backdrop is placed or scaled.
  scenery.transform().SetParent(&go.transform(), true);
  Transform* s = &scenery.transform();
  const bool special = i == static_cast<int>(std::size(kBackdrops)) - 1;
  if (special) {
    const Color bands[] = {p::kCoral, p::kOrange, p::kSun, p::kGreen, p::kBlue, p::kPurple};
    // Full discs stacked from large to small: diameters 9.0 down to 6.0, each order one higher
    // than the last, so only the outer 0.3 of each shows as a ring.
    for (int k = 0; k < 6; ++k) {
      float d = 9.0f - k * 0.6f;
      Sprite(scene, s, "Band", "window-band-" + std::to_string(k), Shape::Circle, d, d, bands[k],
             {0, -1.5f, 4.9f}, -99 + k);
    }
    // Covers the middle of the smallest band; without it that band would show as a full disc.
    Sprite(scene, s, "Sky", "window-band-sky", Shape::Circle, 5.4f, 5.4f, b.bottom,
           {0, -1.5f, 4.9f}, -93);
  } else {
    Color sun = i == 1 ? Color{1, 0.62f, 0.3f, 1} : p::kSun;
    Sprite(scene, s, "Sun", "window-sun-" + std::to_string(i), Shape::Circle, 2.2f, 2.2f, sun,
           {-2.2f, 4.2f, 4.9f}, -99, 0, true);
  }
  // Drawn over the bands, so the hills hide the bottom of the rainbow.
  Sprite(scene, s, "Hill", "window-hill-" + std::to_string(i), Shape::Ellipse, 14, 6,
         special ? Color{0.45f, 0.78f, 0.45f, 1} : Color{0.36f, 0.68f, 0.34f, 1},
         {-2.5f, -6.8f, 4.8f}, -90);
  Sprite(scene, s, "Hill2", "window-hill2-" + std::to_string(i), Shape::Ellipse, 12, 5,
         {0.3f, 0.6f, 0.3f, 1}, {4, -7.2f, 4.8f}, -89);
  return go;
}

// A frame around the pane with its bars; it takes no touches.
GameObject& MakeFrame(engine::Scene& scene, const Frame& f) {
  GameObject& go = scene.Create(f.name);
  // The frame's origin is the pane's centre, so the pieces below are placed from there.
  go.transform().SetPosition({0, kPaneY, 0});
  Transform* t = &go.transform();
  const float border = 0.32f, bar = 0.16f;
  const std::string key = std::string("window-") + f.name;
  const float outer_w = kPaneW + 2 * border, outer_h = kPaneH + 2 * border;
  // The centre lies at (7.6 + 0.32) / 2 = 3.96, which puts the strip's inner edge at 3.8, right on
  // the pane's edge. The strips and the sides both run the full outer length and overlap in the
  // corners.
  Sprite(scene, t, "Top", key + "-h", Shape::RoundedRect, outer_w, border, f.wood,
         {0, (kPaneH + border) / 2, -0.2f}, 3, 6);
  Sprite(scene, t, "Bottom", key + "-h", Shape::RoundedRect, outer_w, border, f.wood,
         {0, -(kPaneH + border) / 2, -0.2f}, 3, 6);
  Sprite(scene, t, "Left", key + "-v", Shape::RoundedRect, border, outer_h, f.wood,
         {-(kPaneW + border) / 2, 0, -0.2f}, 3, 6);
  Sprite(scene, t, "Right", key + "-v", Shape::RoundedRect, border, outer_h, f.wood,
         {(kPaneW + border) / 2, 0, -0.2f}, 3, 6);
  // Starts at 1 because the pane's edges have the border already: with 2 columns the one bar is at
  // -3 + 6 / 2 = 0. Order 2 puts the bars over the grime and under the border.
  for (int c = 1; c < f.columns; ++c)
    Sprite(scene, t, "Bar", key + "-bv", Shape::Rect, bar, kPaneH, f.wood,
           {-kPaneW / 2 + kPaneW * c / f.columns, 0, -0.2f}, 2);
  for (int r = 1; r < f.rows; ++r)
    Sprite(scene, t, "Bar", key + "-bh", Shape::Rect, kPaneW, bar, f.wood,
           {0, -kPaneH / 2 + kPaneH * r / f.rows, -0.2f}, 2);
  // The sill.
  Sprite(scene, t, "Sill", key + "-sill", Shape::RoundedRect, outer_w + 0.6f, 0.4f,
         {f.wood.r * 0.8f, f.wood.g * 0.8f, f.wood.b * 0.8f, 1},
         {0, -(kPaneH / 2 + border + 0.15f), -0.25f}, 4, 8);
  return go;
}

// The reload button's entrance: it grows from nothing and settles.
engine::AnimatorControllerPtr ReloadPop() {
  // Made once and shared by every later build of the scene, a reload included.
  static engine::AnimatorControllerPtr made = [] {
    auto clip = std::make_shared<engine::AnimationClip>("pop", 0.4f, false);
    engine::AnimationCurve grow;
    grow.AddKey(0, 0);
    grow.AddKey(0.28f, 1.12f);
    grow.AddKey(0.4f, 1);
    clip->AddCurve("", engine::AnimProperty::LocalScaleX, grow);
    clip->AddCurve("", engine::AnimProperty::LocalScaleY, grow);
    // Until it has grown it takes no touches (a button of no size would
    // catch them all).
    clip->AddCurve(
        "",
        [](GameObject& go, float v) {
          // The linear curve passes 0.5 at 0.2 seconds, half way through the pop, and touches
          // start there.
          if (auto* g = go.GetComponent<engine::CanvasGroup>())
            g->blocksRaycasts = g->interactable = v > 0.5f;
        },
        engine::AnimationCurve::Linear(0, 0, 0.4f, 1));
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "ReloadPop";
    engine::AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Pop", clip);
    layer.defaultState = "Pop";
    return c;
  }();
  return made;
}

}  // namespace

void BuildCleanthewindow(engine::Scene& scene) {
  shell::room::MakeToyCamera(scene, p::kSkyBottom, kCameraSize);
  GameObject& toy = scene.Create("WindowToy");
  auto& selector = toy.AddComponent<WindowSelector>();
  for (int i = 0; i < static_cast<int>(std::size(kBackdrops)); ++i)
    selector.BG.push_back(&MakeBackground(scene, i));

  // The glass: faintly blue, with a shine; the touch area of the toy.
  GameObject& glass = Sprite(scene, nullptr, "Glass", "window-glass", Shape::Rect, kPaneW, kPaneH,
                             {0.85f, 0.94f, 1.0f, 0.28f}, {0, kPaneY, 0.2f}, 0);
  Sprite(scene, &glass.transform(), "Shine", "window-shine", Shape::RoundedRect, 0.35f, 5.5f,
         {1, 1, 1, 0.35f}, {-1.6f, 0.6f, 0}, 1, 12);
  glass.AddComponent<engine::BoxCollider>().SetSize({kPaneW, kPaneH, 0.2f});

  // The grime over it.
  GameObject& grime = engine::Primitives::Create(scene, engine::PrimitiveType::Quad);
  grime.SetName("Grime");
  grime.transform().SetPosition({0, kPaneY, 0.1f});
  grime.transform().SetLocalScale({kPaneW, kPaneH, 1});
  // The quad lies in front of the glass, at 0.1 against 0.2, and its collider would take the
  // touches meant for the glass.
  if (auto* c = grime.GetComponent<engine::Collider>()) c->SetEnabled(false);
  auto& mask = grime.AddComponent<GrimeMask>();
  mask.grime = {0.52f, 0.45f, 0.34f, 0.9f};
  mask.size = {kPaneW, kPaneH};
  mask.Make(static_cast<int>(kPaneW * kMaskPixelsPerUnit),
            static_cast<int>(kPaneH * kMaskPixelsPerUnit));
  auto look = engine::Material::Make("Unlit/Texture");
  look->SetName("Grime");
  // Read only after Make has been given the pixel size.
  look->SetMainTexture(mask.texture());
  auto* grime_renderer = grime.GetComponent<engine::MeshRenderer>();
  grime_renderer->SetSharedMaterial(look);
  grime_renderer->SetSortingOrder(1);

  for (const Frame& f : kFrames) selector.Windows.push_back(&MakeFrame(scene, f));

  // The sponge, resting below the window.
  GameObject& sponge = Sprite(scene, nullptr, "Sponge", "window-sponge", Shape::RoundedRect, 1.5f,
                              1.0f, p::kSun, kSpongeAt, 10, 24, true);
  Sprite(scene, &sponge.transform(), "Scrub", "window-scrub", Shape::RoundedRect, 1.5f, 0.3f,
         p::kGreen, {0, -0.42f, 0}, 11, 10);
  auto& cleaner = sponge.AddComponent<CLearner>();
  cleaner.mask = &mask;
  cleaner.brushRadius = kBrushRadius;
  auto& squeak = sponge.AddComponent<engine::AudioSource>();
  squeak.SetPlayOnAwake(false);
  squeak.SetClip(kit::Tone("window-squeak", engine::Waveform::Sine, 1300, 1700, 0.12f));
  squeak.SetVolume(0.35f);
  cleaner.squeak = &squeak;

  auto& touch = glass.AddComponent<Touchable>();
  touch.tipoInput = TipoInput::World;
  touch.onPress.Bind(cleaner, &CLearner::Press, "CLearner.Press");
  // The press goes to two listeners; btnP takes no touch, so the lambda drops it.
  touch.onPress.Bind(
      selector, [](WindowSelector& s, const Tocco&) { s.btnP(); }, "WindowSelector.btnP");
  touch.onKeep.Bind(cleaner, &CLearner::Keep, "CLearner.Keep");
  touch.onRelease.Bind(cleaner, &CLearner::Release, "CLearner.Release");

  // The reload button, offered later: it pops in when its animator runs.
  GameObject& canvas = ui::MakeCanvas(scene, "WindowCanvas", 0);
  engine::Button& reload =
      ui::MakeButton(scene, &canvas.transform(), "ReloadButton", At::BottomLeft({60, 70}, {230, 230}),
                     kit::RoundButtonLook("window-reload", p::kBlue, "\xE2\x86\xBB", 110));
  // Matches the pop's first key, so the button does not jump when the clip starts.
  reload.transform().SetLocalScale({0, 0, 1});
  auto& group = reload.gameObject().AddComponent<engine::CanvasGroup>();
  // The clip turns both on again past its middle.
  group.blocksRaycasts = group.interactable = false;
  auto& pop = reload.gameObject().AddComponent<engine::Animator>(ReloadPop());
  selector.ReloadButton = &pop;
  reload.onClick.Bind(selector, &WindowSelector::btnReload, "WindowSelector.btnReload");
  kit::AddToyFrame(scene);
}

}  // namespace toys::window_content

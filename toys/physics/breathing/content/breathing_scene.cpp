// The breathing toy's scene and its place in the hub: a calm gradient from a
// dusk blue to a soft teal, a slow soft circle behind the words, and the two
// words that cross-fade in the middle of the screen.
#include "engine/ui/build.h"
#include "shell/room/room.h"
#include "toys/physics/breathing/mediation_game.h"
#include "toys/physics/common/content/physics_look.h"

namespace toys::breathing::content {
namespace {

namespace ui = engine::ui;
namespace look = physics::look;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

constexpr Color kSkyTop{0.20f, 0.27f, 0.45f, 1};
constexpr Color kSkyBottom{0.30f, 0.58f, 0.62f, 1};
constexpr Color kHalo{1, 1, 1, 0.10f};
constexpr int kWordSize = 96;

void BuildMediation(Scene& scene) {
  look::MakeWorldCamera(scene, kSkyBottom);
  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  ui::MakeImage(scene, root, "Background", At::Fill(),
                {.sprite = shell::room::GradientSprite(kSkyTop, kSkyBottom), .raycast = false});
  ui::MakeImage(scene, root, "Halo", At::Centre({0, 0}, {760, 760}),
                {.sprite = look::Sprite("breathing-halo", Shape::Circle, Color::White(), 256, 256),
                 .color = kHalo,
                 .raycast = false});
  // Breathing in shows first; breathing out waits unseen for its fade.
  engine::Text& in = ui::MakeText(scene, root, "BreathIn", At::Centre({0, 0}, {1000, 200}),
                                {.text = "Breathe in", .size = kWordSize, .color = Color::White()});
  engine::Text& out =
      ui::MakeText(scene, root, "BreathOut", At::Centre({0, 0}, {1000, 200}),
                   {.text = "Breathe out", .size = kWordSize, .color = Color{1, 1, 1, 0}});
  ui::MakeText(scene, root, "Hint", At::Bottom({0, 120}, {1000, 90}),
               {.text = "Follow the words, slowly", .size = 40, .color = Color{1, 1, 1, 0.7f}});
  auto& game = canvas.AddComponent<MediationGame>();
  game.breathInText = &in;
  game.breathOutText = &out;
}

const shell::room::Registration kEntry{{.name = "Mediation",
                                        .recipe = BuildMediation,
                                        .label = "Breathing",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::breathing::content

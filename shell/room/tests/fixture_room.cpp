// A room with one scene, made with cg_add_room: what the hub offers for a
// room it does not know (its registered label, tab and icon).
#include "shell/room/room.h"

namespace shell::room::fixture {
namespace {

namespace ui = engine::ui;

void BuildFixtureRoom(engine::Scene& scene) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "FixtureCanvas", 0);
  ui::MakeText(scene, &canvas.transform(), "Greeting", ui::At::Centre({0, 0}, {900, 160}),
               LabelLook("Hello from a room", 64, palette::kInk));
  scene.Create("OverlayKeeper").AddComponent<LoadsceneAdditive>();
}

const Registration kFixtureRoom{{
    .name = "FixtureRoom",
    .recipe = BuildFixtureRoom,
    .label = "Fixture Room",
    .tab = Tab::Toys,
    .icon = {{.shape = engine::SpriteRecipe::Shape::Star,
              .color = palette::kPurple,
              .box = {10, 10, 180, 180},
              .sides = 5},
             {.color = palette::kSun, .box = {70, 70, 60, 60}, .highlight = true}},
}};

}  // namespace
}  // namespace shell::room::fixture

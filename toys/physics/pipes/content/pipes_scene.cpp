// The pipe puzzle's scene and its place in the hub: a tiled board under the
// game bar, a tap at the left feeding one of four layouts of sixteen pieces,
// a drain at the right, and the water that fills the joined pipes.
#include <string>

#include "engine/ui/build.h"
#include "engine/ui/selectable.h"
#include "shell/room/room.h"
#include "toys/physics/common/content/physics_look.h"
#include "toys/physics/pipes/content/pipe_layouts.h"
#include "toys/physics/pipes/pipe_puzzle.h"

namespace toys::pipes::content {
namespace {

namespace ui = engine::ui;
namespace look = physics::look;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

constexpr Color kBackground{0.93f, 0.89f, 0.80f, 1};
constexpr Color kTile{0.98f, 0.96f, 0.90f, 1};
constexpr Color kPipe{0.45f, 0.50f, 0.58f, 1};
constexpr Color kWater{0.25f, 0.62f, 0.95f, 1};
// This is the grid's pitch. The piece buttons are 10 smaller, which leaves a narrow gap between
// neighbouring tiles.
constexpr float kCell = 220;
constexpr float kPipeWidth = 70;
// Narrower than the pipe, so 16 units of pipe stay visible on either side of the water.
constexpr float kWaterWidth = 38;

// Rows count down from the top while y grows upward, hence the opposite signs. The 1.5 centres
// four cells: columns run from -330 to 330 and rows from 290 down to -370. The -40 is the board's
// own offset, and the two must change together.
engine::Vector2 CellAt(int col, int row) {
  return {(static_cast<float>(col) - 1.5f) * kCell, (1.5f - static_cast<float>(row)) * kCell - 40};
}

// The arms of a piece with `sides` open, in `width`, from the cell's centre.
void MakeArms(Scene& scene, Transform* parent, unsigned sides, float width, Color color) {
  // Each arm is half a cell long and centred a quarter cell out, so it runs from the cell's centre
  // to its edge and meets the arm of the neighbour there.
  const struct {
    unsigned side;
    engine::Vector2 at, size;
  } arms[] = {{kNorth, {0, kCell / 4}, {width, kCell / 2}},
              {kSouth, {0, -kCell / 4}, {width, kCell / 2}},
              {kEast, {kCell / 4, 0}, {kCell / 2, width}},
              {kWest, {-kCell / 4, 0}, {kCell / 2, width}}};
  // Only the open sides get an arm; a variant open to north and east draws two. The arms take no
  // raycasts, so a press on one still reaches the piece's button.
  for (const auto& a : arms)
    if (sides & a.side)
      ui::MakeImage(scene, parent, "Arm", At::Centre(a.at, a.size),
                    {.color = color, .raycast = false});
  // The disc is as wide as the arms and fills the outer corner of an elbow, where two arms
  // starting at the centre would leave a notch.
  ui::MakeImage(scene, parent, "Hub", At::Centre({0, 0}, {width, width}),
                {.sprite = look::Sprite("pipes-hub", Shape::Circle, Color::White(), 64, 64),
                 .color = color,
                 .raycast = false});
}

void BuildLayout(Scene& scene, Transform* root, PipeManager& manager, int slot,
                 const LayoutDef& def) {
  GameObject& layout = scene.CreateUI("Pipes" + std::to_string(slot), root);
  ui::Place(layout, At::Fill());
  PipeManager::Slot& s = manager.slot(slot);
  s.Pipes = &layout;
  // The tap and the drain stubs.
  engine::Vector2 src = CellAt(0, def.sourceRow), drn = CellAt(kCols - 1, def.drainRow);
  // The stub is centred 30 beyond the first column's outer edge at -440 and is 90 wide, so it
  // spans -515 to -425 and overlaps the cell by 15, leaving no gap before the pipe. The drain
  // mirrors it on the right.
  ui::MakeImage(scene, &layout.transform(), "Source",
                At::Centre({src.x - kCell * 0.5f - 30, src.y}, {90, 110}), {.color = p::kBlue});
  ui::MakeImage(scene, &layout.transform(), "Drain",
                At::Centre({drn.x + kCell * 0.5f + 30, drn.y}, {90, 110}), {.color = p::kNavy});
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      // The pieces are stored row by row from the top, so row 1, column 2 is entry 6.
      const PieceDef& piece = def.pieces[static_cast<size_t>(row * kCols + col)];
      engine::Vector2 at = CellAt(col, row);
      engine::Button& button = ui::MakeButton(
          scene, &layout.transform(),
          "Piece_" + std::to_string(row) + "_" + std::to_string(col),
          At::Centre(at, {kCell - 10, kCell - 10}),
          {.face = {.sprite = shell::room::RoundedSprite(), .color = kTile}});
      auto& changer = button.gameObject().AddComponent<PipeChanger>();
      // This is an index into the order of Variants, so the options below must be added in that
      // same order. For an elbow with 2 here, the third option, open to south and west, is the one
      // that joins.
      changer.CorrectID = piece.correct;
      int v = 0;
      for (unsigned sides : Variants(piece.kind)) {
        GameObject& option = scene.CreateUI("Option" + std::to_string(v++), &button.transform());
        ui::Place(option, At::Fill());
        MakeArms(scene, &option.transform(), sides, kPipeWidth, kPipe);
        option.SetActive(false);
        changer.Options.push_back(&option);
      }
      button.onClick.Bind(changer, &PipeChanger::btnChange, "PipeChanger.btnChange");
      // The pieces are added in the same row-by-row order as the layout's own table.
      s.PipesL.push_back(&changer);
    }
  // The water over the joined pipes, shown once solved.
  GameObject& water = scene.CreateUI("WaterEffectPipe" + std::to_string(slot), &layout.transform());
  ui::Place(water, At::Fill());
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      // The water follows each piece's joining variant and not the way the piece is turned at the
      // moment, so the picture fits the pipes only once the layout is solved.
      const PieceDef& piece = def.pieces[static_cast<size_t>(row * kCols + col)];
      GameObject& cell = scene.CreateUI("Water", &water.transform());
      ui::Place(cell, At::Centre(CellAt(col, row), {kCell, kCell}));
      MakeArms(scene, &cell.transform(),
               Variants(piece.kind)[static_cast<size_t>(piece.correct)], kWaterWidth, kWater);
    }
  ui::MakeText(scene, &water.transform(), "Flowing", At::Bottom({0, 230}, {1000, 120}),
               {.text = "The water flows!", .size = 70, .bold = true, .color = p::kBlue});
  water.SetActive(false);
  s.WaterEffectPipe = &water;
  // All the layouts are built on the same spot, so each one starts switched off and they do not
  // show on top of one another.
  layout.SetActive(false);
}

void BuildPipePuzzle(Scene& scene) {
  look::MakeWorldCamera(scene, kBackground);
  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  // The grid is 880 square, and the extra 40 leaves a border of 20 all round. The -40 matches the
  // shift in CellAt.
  ui::MakeImage(scene, root, "Board", At::Centre({0, -40}, {kCell * kCols + 40, kCell * kRows + 40}),
                {.sprite = shell::room::RoundedSprite(), .color = p::kBrown, .raycast = false});
  ui::MakeText(scene, root, "Hint", At::Top({0, -260}, {1000, 110}),
               {.text = "Turn the pipes to join the tap to the drain", .size = 40,
                .color = p::kInk});
  // The manager has to exist before the layouts, because BuildLayout writes each one's objects
  // into the manager's slots.
  GameObject& holder = scene.CreateUI("PipeManager", root);
  auto& manager = holder.AddComponent<PipeManager>();
  // Slots and object names count from 1 while the table counts from 0, so the first layout becomes
  // Pipes1 in slot 1.
  for (size_t i = 0; i < Layouts().size(); ++i)
    BuildLayout(scene, root, manager, static_cast<int>(i) + 1, Layouts()[i]);
  look::MakeAdPopUp(scene, root, manager.countdown, 60);
}

const shell::room::Registration kEntry{{.name = "PipePuzzle",
                                        .recipe = BuildPipePuzzle,
                                        .label = "Pipe Puzzle",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::pipes::content

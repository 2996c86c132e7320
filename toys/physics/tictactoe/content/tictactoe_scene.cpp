/*
 * Builds the tic-tac-toe scene in code from a list of skins, with one complete board, one
 * TrisController and one selector button for each skin. A tap on a cell goes to that board's own
 * controller, while the selector buttons and the Continue buttons of the result panels go to the
 * single TrisBoardSetting on the canvas. That component holds lists of boards, controllers, ad
 * badges and selection marks. They are filled in skin order, so one index must mean the same skin
 * in all of them.
 */
#include "toys/physics/tictactoe/content/tictactoe_scene.h"

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/build.h"
#include "shell/room/look.h"
#include "shell/room/room.h"
#include "toys/physics/tictactoe/tris_board_setting.h"
#include "toys/physics/tictactoe/tris_controller.h"

namespace tictactoe::content {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::SpriteRecipe;
using engine::Transform;
using engine::Vector2;
namespace p = shell::room::palette;
namespace ui = engine::ui;
using ui::At;

namespace {

// One board skin: the board's card, its grid, the two pieces and the colour
// of each side's winning line.
struct Skin {
  // Goes into the sprite names and the path of the X picture, so a new skin also needs its own
  // picture: "wood" loads pieces/x_wood.png.
  std::string name;
  Color board, grid, x, o, xLine, oLine;
};

// The position in this list is the skin's index everywhere else, including the number passed to
// ChangeTrisBoard. Entry 0 is the board that is visible and marked as selected when the scene
// opens, so reordering the list changes the starting skin.
const std::vector<Skin>& Skins() {
  static const std::vector<Skin> skins = {
      {"classic", p::kPaper, p::kNavy, p::kCoral, p::kBlue, Color::Hex(0xD93A3A),
       Color::Hex(0x2F5FC4)},
      {"chalk", Color::Hex(0x2E5E4E), Color::Hex(0xE8F1EC), p::kSun, Color::Hex(0xF4F4F4),
       Color::Hex(0xFFD34D), Color::Hex(0x9FE3FF)},
      {"candy", Color::Hex(0xFFE1F0), p::kPink, p::kPurple, p::kTeal, Color::Hex(0x7A2FC4),
       Color::Hex(0x11948A)},
      {"wood", Color::Hex(0xC99A66), Color::Hex(0x6B4426), p::kNavyDark, Color::Hex(0xFFF3DC),
       Color::Hex(0x1E2A3A), Color::Hex(0xFFFFFF)},
  };
  return skins;
}

// Plays from the world origin at 0.6 volume without needing an AudioSource in the scene, so the
// boards' two channels stay free for the controller's sounds.
void PlayClick() {
  engine::AudioSource::PlayClipAtPoint(engine::AudioClips::Get("click"), {}, 0.6f);
}

constexpr float kBoardSize = 900;
// A third of kBoardSize. The cells, grid bars and win lines are all placed from it, so the two
// constants have to change together.
constexpr float kCell = 300;
// Raised 90 units from the canvas centre, so the board reaches 540 above it and 360 below, leaving
// more room underneath for the skin row.
constexpr Vector2 kBoardCentre{0, 90};

// The pieces keep their colour in the sprite: placing one sets its image to
// white and fades it in.
engine::SpritePtr XSprite(const Skin& skin) {
  // Two rounded strokes: a small picture (pieces/make_pieces.py draws them).
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Image, 192, 192, p::kPaper);
  r.image_path = "toys/physics/tictactoe/content/pieces/x_" + skin.name + ".png";
  return shell::room::ShapeSprite("tris-x-" + skin.name, r);
}

engine::SpritePtr OSprite(const Skin& skin) {
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Ring, 210, 210, skin.o);
  // The ring's colour comes from the skin through the recipe, unlike the X, whose colours are
  // already in its picture.
  r.inner_ratio = 0.62f;
  r.highlight = true;
  return shell::room::ShapeSprite("tris-o-" + skin.name, r);
}

// One strip serves every skin and both sides. The winning colours are handed to the controller
// separately, through colori.
engine::SpritePtr LineSprite() {
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Capsule, 512, 48, p::kPaper);
  // Half of the 48 height, which makes the ends full half circles.
  r.corner_radius = 24;
  return shell::room::ShapeSprite("tris-line", r);
}

engine::SpritePtr MarkSprite() {
  // The fill is clear so that only the green outline shows and the two preview pieces stay visible
  // through the mark.
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::RoundedRect, 240, 240, Color::Clear());
  r.corner_radius = 44;
  r.outline = p::kGreen;
  r.outline_width = 12;
  return shell::room::ShapeSprite("tris-skin-mark", r);
}

// The cell centre of cell `i`, from the board's middle.
Vector2 CellCentre(int i) {
  // The integer division gives the row and the remainder the column, and y grows upwards, so row 0
  // is at the top. Cell 0 lands on (-300, 300), and cell 5, in column 2 of row 1, on (300, 0).
  return {(static_cast<float>(i % 3) - 1) * kCell, (1 - static_cast<float>(i / 3)) * kCell};
}

// The image of win line `k`, in the order of the win-line table.
GameObject& MakeLine(Scene& scene, Transform* board, int k) {
  // Indices 0 to 2 are the rows from the top, 3 to 5 the columns from the left, and 6 and 7 the
  // diagonals. The index must agree with the controller's table, or a win would show the wrong
  // line.
  Vector2 pos{};
  float length = 860, angle = 0;
  if (k < 3) {
    pos = {0, (1 - static_cast<float>(k)) * kCell};
  } else if (k < 6) {
    pos = {(static_cast<float>(k - 3) - 1) * kCell, 0};
    angle = 90;
  } else {
    // A diagonal of the 900 board is about 1273 long, so 1160 stays inside the corners, just as
    // 860 stays inside the sides. Turning by -45 runs from the top left to the bottom right (cells
    // 0, 4, 8), and 45 gives the other diagonal.
    length = 1160;
    angle = k == 6 ? -45 : 45;
  }
  engine::Image& line =
      ui::MakeImage(scene, board, "Line" + std::to_string(k), At::Centre(pos, {length, 48}),
                    {.sprite = LineSprite(), .raycast = false, .type = engine::ImageType::Simple});
  line.transform().SetLocalEulerAngles({0, 0, angle});
  line.gameObject().SetActive(false);
  return line.gameObject();
}

// The position in the array is the sound's index in suoni, so the order is fixed. TrisFixture
// fills its test clips in the same order.
std::array<engine::AudioClipPtr, 4> Clips() {
  // The player's win, the draw, the computer's win, a piece placed.
  return {engine::AudioClips::Get("win"), engine::AudioClips::Get("chime"),
          engine::AudioClips::Get("lose"), engine::AudioClips::Get("pop")};
}

// Makes one playable board and returns its controller. Children are added from back to front:
// shadow, card, grid, cells with their pieces, and the win lines last so that they lie over the
// pieces.
toys::TrisController& MakeBoard(Scene& scene, Transform* root, const Skin& skin, int s) {
  GameObject& board = ui::MakeRect(scene, root, "TrisBoard" + std::to_string(s),
                                   At::Centre(kBoardCentre, {kBoardSize, kBoardSize}));
  Transform* t = &board.transform();
  ui::MakeShadow(scene, t, "BoardShadow", At::Fill(), shell::room::ShadowLook());
  ui::MakeImage(scene, t, "BoardCard", At::Fill(),
                {.sprite = shell::room::RoundedSprite(), .color = skin.board, .raycast = false});
  for (int g = 0; g < 2; ++g) {
    // The bars run along the borders between cells, half a cell from the middle: at -150 and 150
    // for both columns and rows.
    const float offset = (g == 0 ? -0.5f : 0.5f) * kCell;
    ui::MakeImage(scene, t, "GridColumn", At::Centre({offset, 0}, {18, kBoardSize - 80}),
                  {.sprite = shell::room::RoundedSprite(), .color = skin.grid, .raycast = false});
    ui::MakeImage(scene, t, "GridRow", At::Centre({0, offset}, {kBoardSize - 80, 18}),
                  {.sprite = shell::room::RoundedSprite(), .color = skin.grid, .raycast = false});
  }

  auto& controller = board.AddComponent<toys::TrisController>();
  // White comes first and leaves a sprite's own colours unchanged. The line colours of X and O
  // follow, at the indices 1 and 2.
  controller.colori = {Color::White(), skin.xLine, skin.oLine};
  // Each cell is a clear image that serves as the button's target. It is 280 wide on a pitch of
  // 300, which leaves a gap of 20 between neighbours. The pieces inside it do not take raycasts,
  // so they cannot block the tap.
  for (int i = 0; i < 9; ++i) {
    engine::Image& cell =
        ui::MakeImage(scene, t, "Cell" + std::to_string(i), At::Centre(CellCentre(i), {280, 280}),
                      {.color = Color::Clear()});
    engine::Button& button = ui::AddButton(cell.gameObject(), &cell);
    // The index is captured by value because the loop variable is gone by the time a tap arrives.
    button.onClick.Bind(
        controller, [i](toys::TrisController& c) { c.CliccaHotspot(i); },
        "TrisController.CliccaHotspot");
    Transform* ct = &cell.transform();
    engine::Image& x = ui::MakeImage(scene, ct, "X", At::Centre({0, 0}, {200, 200}),
                                     {.sprite = XSprite(skin), .raycast = false});
    engine::Image& o = ui::MakeImage(scene, ct, "O", At::Centre({0, 0}, {200, 200}),
                                     {.sprite = OSprite(skin), .raycast = false});
    // Both pieces exist in every cell from the start, and an empty cell is one where both are
    // inactive.
    x.gameObject().SetActive(false);
    o.gameObject().SetActive(false);
    controller.xObj[i] = &x.gameObject();
    controller.oObj[i] = &o.gameObject();
  }
  for (int k = 0; k < 8; ++k) controller.lineeVittoria[k] = &MakeLine(scene, t, k);
  controller.suoni = Clips();
  for (int ch = 0; ch < 2; ++ch) {
    auto& source =
        scene.Create("Channel" + std::to_string(ch), t).AddComponent<engine::AudioSource>();
    // Keeps the channels silent until the controller gives them something to play.
    source.SetPlayOnAwake(false);
    controller.AudioSourcesClips.push_back(&source);
  }
  // Every skin's board sits in the same place, so only the first may be active at the start.
  board.SetActive(s == 0);
  return controller;
}

// The selector button of skin `s`: a small picture of the board with its
// two pieces, the ad badge of a locked skin and the selection mark.
void MakeSkinButton(Scene& scene, Transform* row, toys::TrisBoardSetting& setting, const Skin& skin,
                    int s, float x) {
  ui::ButtonStyle look;
  look.face.sprite = shell::room::RoundedSprite();
  look.face.color = skin.board;
  look.shadow = shell::room::ShadowLook();
  engine::Button& button = ui::MakeButton(scene, row, "SkinButton" + std::to_string(s),
                                          At::Centre({x, 0}, {200, 200}), look);
  // The click is added as a plain function, while the board change is bound to the setting
  // component along with the skin's index.
  button.onClick.AddPersistentListener(PlayClick, "click");
  button.onClick.Bind(
      setting, [s](toys::TrisBoardSetting& b) { b.ChangeTrisBoard(s); },
      "TrisBoardSetting.ChangeTrisBoard");
  Transform* t = &button.transform();
  ui::MakeImage(scene, t, "PreviewX", At::Centre({-42, 0}, {80, 80}),
                {.sprite = XSprite(skin), .raycast = false});
  ui::MakeImage(scene, t, "PreviewO", At::Centre({42, 0}, {76, 76}),
                {.sprite = OSprite(skin), .raycast = false});
  engine::Image& mark =
      ui::MakeImage(scene, t, "Selected", At::Centre({0, 0}, {236, 236}),
                    {.sprite = MarkSprite(), .raycast = false, .type = engine::ImageType::Simple});
  // The mark has to match the board that MakeBoard leaves active, which is also skin 0.
  mark.gameObject().SetActive(s == 0);
  engine::Image& badge =
      ui::MakeImage(scene, t, "AdIcon", At::TopRight({26, 26}, {110, 64}),
                    {.sprite = shell::room::RoundedSprite(), .color = p::kSun, .raycast = false});
  ui::MakeText(scene, &badge.transform(), "AdLabel", At::Fill(),
               shell::room::LabelLook("AD", 36, p::kInk));
  // Both lists get an entry for every skin, the first one included. Skipping one would shift the
  // later skins to the wrong badge or mark.
  setting.AdsIcon.push_back(&badge.gameObject());
  setting.SelectionImage.push_back(&mark.gameObject());
}

// Makes a result panel that stays hidden until it is needed. Its Continue button calls the shared
// setting rather than a board, so the panel works whichever skin is in play. A draw gets no panel.
GameObject& MakeResultPanel(Scene& scene, Transform* root, toys::TrisBoardSetting& setting,
                            const std::string& name, const std::string& title,
                            const std::string& message, Color accent) {
  GameObject& panel = scene.CreateUI(name, root);
  ui::Modal m = ui::MakeModal(scene, panel, shell::room::ModalLook({820, 640}, title));
  m.title->color = accent;
  ui::MakeText(scene, m.content(), "Message", At::Top({0, -220}, {720, 120}),
               {.text = message, .size = 48, .color = p::kInkSoft});
  engine::Button& next =
      ui::MakeButton(scene, m.content(), name + "Continue", At::Bottom({0, 70}, {520, 160}),
                     shell::room::ButtonLook(p::kGreen, "Continue", 64));
  next.onClick.AddPersistentListener(PlayClick, "click");
  next.onClick.Bind(setting, &toys::TrisBoardSetting::Continue, "TrisBoardSetting.Continue");
  panel.SetActive(false);
  return panel;
}

}  // namespace

void BuildTrisBoard(Scene& scene) {
  GameObject& canvas = ui::MakeCanvas(scene, "TrisCanvas", 0);
  Transform* root = &canvas.transform();
  ui::MakeImage(
      scene, root, "Background", At::Fill(),
      {.sprite = shell::room::GradientSprite(p::kSkyTop, p::kSkyBottom), .raycast = false});

  // Added before the boards, selector buttons and panels, because those steps store their objects
  // in it or bind buttons to it.
  auto& setting = canvas.AddComponent<toys::TrisBoardSetting>();
  ui::MakeText(scene, root, "Title", At::Top({0, -220}, {1000, 130}),
               shell::room::LabelLook("Tic-Tac-Toe", 96, p::kInk));
  ui::MakeText(scene, root, "Hint", At::Top({0, -330}, {1000, 70}),
               {.text = "You are X. Three in a row wins!", .size = 40, .color = p::kInkSoft});

  const auto& skins = Skins();
  for (size_t s = 0; s < skins.size(); ++s) {
    toys::TrisController& c = MakeBoard(scene, root, skins[s], static_cast<int>(s));
    setting.TrisBoards.push_back(&c.gameObject());
    setting.trisControllers.push_back(&c);
  }

  ui::MakeText(scene, root, "SkinsTitle", At::Bottom({0, 470}, {1000, 70}),
               shell::room::LabelLook("Boards", 44, p::kInk));
  GameObject& row = ui::MakeRect(scene, root, "SkinRow", At::Bottom({0, 230}, {1000, 220}));
  const float spacing = 235;
  // Centres the row whatever the number of skins. Four skins start at -352.5 and continue at
  // -117.5, 117.5 and 352.5, so with buttons 200 wide the row spans 905 of its 1000 units.
  const float first = -spacing * static_cast<float>(skins.size() - 1) / 2;
  for (size_t s = 0; s < skins.size(); ++s)
    MakeSkinButton(scene, &row.transform(), setting, skins[s], static_cast<int>(s),
                   first + spacing * static_cast<float>(s));

  // Made after the boards and the skin row so that an open panel lies over both.
  setting.congratsPanel = &MakeResultPanel(scene, root, setting, "CongratsPanel", "You win!",
                                           "Three in a row. Well played!", p::kGreen);
  setting.defeatedPanel = &MakeResultPanel(scene, root, setting, "DefeatedPanel", "You lose",
                                           "The computer made a line.", p::kCoral);

  setting.countdown.placement = "TrisBoard_GamePlay";
  // The first value starts the countdown and the second is where it restarts, so both waits are 90
  // seconds here.
  setting.countdown.delayPopUpDisplay = 90;
  setting.countdown.resetTime = 90;
  shell::room::MakeAdCountdownPopUp(scene, root, setting.countdown);

  scene.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
}

}  // namespace tictactoe::content

/*
 * Holds the hub's fixed table of entries and describes their icons as data. Small helpers fill one
 * IconPart each, MakeCatalog strings the parts into icons and appends the entries in list order,
 * and HubCatalog hands out the one shared copy. Boxes are laid out on a 200 x 200 square with y
 * down, which the hub scales when it builds a tile. Block numbers in the entries index
 * HubBlockTops, so the two tables have to change together. DefaultIcon makes an icon in the same
 * form from nothing but a name.
 */
#include "shell/content/hub_catalog.h"

#include "shell/room/look.h"

namespace shell::content {
namespace {

using Shape = engine::SpriteRecipe::Shape;
namespace p = room::palette;

IconPart Part(Shape shape, engine::Color c, Box b, bool highlight = false) {
  IconPart part;
  part.shape = shape;
  part.color = c;
  part.box = b;
  part.highlight = highlight;
  return part;
}
// Takes the top-left corner of the circle's box, not its centre: Ball(c, 30, 50, 140) is centred
// on (100, 120).
IconPart Ball(engine::Color c, float x, float y, float d) {
  return Part(Shape::Circle, c, {x, y, d, d}, true);
}
IconPart Rounded(engine::Color c, Box b, float corner) {
  IconPart part = Part(Shape::RoundedRect, c, b);
  part.corner = corner;
  return part;
}
IconPart Poly(Shape shape, engine::Color c, Box b, int sides, float inner = 0.5f) {
  IconPart part = Part(shape, c, b);
  part.sides = sides;
  part.inner = inner;
  return part;
}
// A non-empty text is what makes BuildIcon draw this part as a label; shape stays at its default
// and is not used. With an empty text the part would be drawn as that default shape instead.
IconPart Glyph(const std::string& text, engine::Color c, Box b) {
  IconPart part;
  part.glyph = text;
  part.color = c;
  part.box = b;
  return part;
}
// Works on a copy, so it can wrap the result of another helper. BuildIcon turns the part about its
// own centre, so lay the box out as if unturned. Glyph parts skip the turning step.
IconPart Turned(IconPart part, float angle) {
  part.angle = angle;
  return part;
}

// These colours are opaque, so a part hides whatever earlier parts of its icon lie under it.
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kSlate{0.30f, 0.35f, 0.45f, 1};
constexpr engine::Color kSteel{0.72f, 0.76f, 0.82f, 1};
constexpr engine::Color kLeaf{0.36f, 0.78f, 0.30f, 1};
constexpr engine::Color kWater{0.40f, 0.74f, 0.96f, 1};
constexpr engine::Color kCream{1.0f, 0.93f, 0.78f, 1};

// Order matters twice. Entries fill their row block three to a row in the order added here, and
// the parts of an icon are drawn first to last. The first part's colour also tints the disc behind
// the icon, so put the icon's main colour first.
std::vector<HubEntry> MakeCatalog() {
  std::vector<HubEntry> c;
  auto add = [&](std::string arg, std::string scene, bool toy, int block, Icon icon) {
    c.push_back({std::move(arg), std::move(scene), toy, block, std::move(icon)});
  };
  auto same = [&](std::string scene, bool toy, int block, Icon icon) {
    add(scene, scene, toy, block, std::move(icon));
  };
  // Row block 0.
  same("KnifeHit", false, 0,
       {Ball(p::kBrown, 30, 50, 140), Ball(kCream, 70, 90, 60),
        Turned(Part(Shape::Triangle, kSteel, {85, 0, 30, 70}), 180)});
  same("TrisBoard", false, 0,
       {Rounded(p::kBlue, {20, 20, 160, 160}, 30), Glyph("\xE2\x9C\x95", kWhite, {30, 30, 70, 70}),
        Part(Shape::Ring, kWhite, {105, 105, 60, 60})});
  same("BalloonPumping", true, 0,
       {Part(Shape::Ellipse, p::kCoral, {45, 10, 110, 140}, true),
        Part(Shape::Triangle, p::kCoral, {88, 145, 24, 22}), Rounded(kSlate, {96, 165, 8, 35}, 3)});
  // This entry and the next two share one scene; only the argument tells them apart. Arguments
  // have to stay unique, as the names of the buttons and icon sprites are made from them.
  add("PopIt Animals", "PopItFidget", true, 0,
      {Poly(Shape::Star, p::kPurple, {10, 10, 180, 180}, 5, 0.55f), Ball(p::kPink, 75, 80, 50)});
  add("Popit Vessels", "PopItFidget", true, 0,
      {Poly(Shape::Polygon, p::kTeal, {15, 15, 170, 170}, 6), Ball(p::kSun, 55, 55, 40),
       Ball(p::kSun, 105, 55, 40), Ball(p::kSun, 80, 100, 40)});
  add("Popit Food", "PopItFidget", true, 0,
      {Part(Shape::Ring, p::kOrange, {15, 15, 170, 170}), Ball(p::kPink, 40, 40, 34),
       Ball(p::kGreen, 125, 45, 30), Ball(p::kSun, 80, 140, 30)});
  same("BulbSmash", true, 0, {Ball(p::kSun, 40, 10, 120), Rounded(kSteel, {70, 125, 60, 55}, 10)});
  // Four bubbles in a 2 x 2 grid: 25 to 95 and 105 to 175 on both axes, 15 inside the sheet, which
  // runs from 10 to 190.
  same("WrapBubble", true, 0,
       {Rounded(kWater, {10, 10, 180, 180}, 24), Ball(kWhite, 25, 25, 70),
        Ball(kWhite, 105, 25, 70), Ball(kWhite, 25, 105, 70), Ball(kWhite, 105, 105, 70)});
  same("CutterVegetable", true, 0,
       {Turned(Part(Shape::Ellipse, p::kOrange, {20, 60, 170, 70}, true), 30),
        Poly(Shape::Star, p::kGreen, {5, 115, 70, 70}, 3, 0.4f)});
  // Row block 1353.
  same("FidgetSpinner", true, 1,
       {Ball(p::kBlue, 70, 10, 60), Ball(p::kBlue, 15, 120, 60), Ball(p::kBlue, 125, 120, 60),
        Ball(p::kSun, 65, 75, 70)});
  same("PianoScene", true, 1,
       {Rounded(kWhite, {10, 40, 180, 120}, 12), Rounded(kSlate, {45, 40, 22, 70}, 4),
        Rounded(kSlate, {90, 40, 22, 70}, 4), Rounded(kSlate, {135, 40, 22, 70}, 4)});
  same("BallCollector", true, 1,
       {Part(Shape::Capsule, kSteel, {20, 110, 160, 70}), Ball(p::kCoral, 30, 40, 60),
        Ball(p::kGreen, 100, 20, 60), Ball(p::kSun, 70, 80, 50)});
  same(
      "MiniGolf", true, 1,
      {Part(Shape::Ellipse, kLeaf, {10, 110, 180, 70}), Ball(kWhite, 40, 90, 50),
       Rounded(kSlate, {140, 20, 8, 120}, 3), Part(Shape::Triangle, p::kCoral, {148, 20, 40, 40})});
  same("StretchBall", true, 1, {Part(Shape::Ellipse, p::kPink, {5, 55, 190, 90}, true)});
  same("ToysTrade", true, 1,
       {Turned(Rounded(p::kSun, {25, 30, 100, 140}, 16), 12),
        Turned(Rounded(p::kBlue, {80, 30, 100, 140}, 16), -10)});
  same("GameMatch", true, 1,
       {Rounded(p::kPurple, {15, 30, 80, 120}, 14), Rounded(p::kPurple, {105, 30, 80, 120}, 14),
        Glyph("\xE2\x98\x85", p::kSun, {15, 55, 80, 70}),
        Glyph("\xE2\x98\x85", p::kSun, {105, 55, 80, 70})});
  // Row block 2852.
  same("Slimy", true, 2,
       {Part(Shape::Ellipse, p::kGreen, {10, 70, 180, 110}, true), Ball(kLeaf, 40, 40, 60)});
  same("HydrolicPress", true, 2,
       {Rounded(kSlate, {20, 10, 160, 40}, 8), Rounded(kSteel, {85, 50, 30, 60}, 4),
        Rounded(p::kCoral, {40, 130, 120, 50}, 10)});
  same("PipePuzzle", true, 2,
       {Rounded(p::kTeal, {20, 80, 160, 40}, 10), Rounded(p::kTeal, {80, 20, 40, 160}, 10),
        Ball(kWater, 85, 85, 30)});
  same("ToothPaste", true, 2,
       {Turned(Part(Shape::Capsule, p::kBlue, {30, 70, 150, 60}), 30),
        Rounded(kWhite, {20, 150, 70, 20}, 8)});
  same("GoFarming", true, 2,
       {Rounded(kLeaf, {10, 110, 180, 80}, 12),
        Poly(Shape::Star, p::kGreen, {20, 50, 70, 80}, 3, 0.3f),
        Poly(Shape::Star, p::kGreen, {110, 40, 70, 90}, 3, 0.3f)});
  same("Firework", true, 2,
       {Poly(Shape::Star, p::kSun, {20, 20, 160, 160}, 8, 0.35f), Ball(p::kCoral, 80, 80, 40)});
  same("WoodSmasher", true, 2,
       {Rounded(p::kBrown, {20, 110, 160, 60}, 10),
        Turned(Rounded(kSlate, {60, 20, 40, 100}, 8), -30)});
  same("Cleanthewindow", true, 2,
       {Rounded(kWater, {20, 20, 160, 160}, 14), Rounded(kWhite, {96, 20, 8, 160}, 2),
        Rounded(kWhite, {20, 96, 160, 8}, 2), Ball(kWhite, 30, 30, 40)});
  // Row block 4334.
  same("BubblePop", true, 3,
       {Ball(kWater, 20, 60, 110), Ball(p::kPink, 110, 30, 70), Ball(p::kSun, 120, 120, 60)});
  same("WaterRipple", true, 3,
       {Part(Shape::Ellipse, kWater, {5, 40, 190, 130}),
        Part(Shape::Ellipse, p::kOrange, {50, 85, 80, 40}, true),
        Turned(Part(Shape::Triangle, p::kOrange, {120, 85, 40, 40}), -90)});
  // A game among toys: the block only places the tile, while the toy flag picks its tag and its
  // handler.
  same("BrickBreaker", false, 3,
       {Rounded(p::kCoral, {10, 20, 85, 40}, 8), Rounded(p::kSun, {105, 20, 85, 40}, 8),
        Rounded(p::kBlue, {55, 70, 85, 40}, 8), Ball(kWhite, 85, 140, 36)});
  same("BalloonPop", true, 3,
       {Part(Shape::Ellipse, p::kPurple, {20, 20, 80, 105}, true),
        Part(Shape::Ellipse, p::kCoral, {100, 50, 80, 105}, true)});
  same("Mediation", true, 3,
       {Ball(p::kTeal, 20, 20, 160), Part(Shape::Ring, kWhite, {55, 55, 90, 90})});
  same("DrawingBoard", true, 3,
       {Rounded(kWhite, {15, 15, 170, 170}, 14),
        Turned(Part(Shape::Capsule, p::kPink, {30, 85, 140, 30}), 40)});
  same("pendulum", true, 3,
       {Rounded(kSlate, {20, 10, 160, 14}, 6), Turned(Rounded(kSteel, {60, 20, 6, 110}, 2), 20),
        Ball(p::kSun, 20, 120, 60)});
  same("lampbutton", true, 3,
       {Ball(p::kSun, 50, 20, 100), Rounded(p::kCoral, {40, 140, 120, 40}, 14)});
  same("penWriting", true, 3,
       {Turned(Part(Shape::Capsule, p::kBlue, {30, 80, 150, 36}), 45),
        Turned(Part(Shape::Triangle, kSlate, {10, 150, 30, 36}), 135)});
  same("LampScene", true, 3,
       {Part(Shape::Triangle, p::kGreen, {40, 20, 120, 90}), Ball(p::kSun, 75, 100, 50),
        Rounded(kSlate, {95, 5, 10, 20}, 3)});
  same("2dBalls", true, 3, {Ball(kSteel, 15, 60, 80), Ball(kSteel, 105, 60, 80)});
  // Games with no row of their own.
  same("BallSortMenu", false, 4,
       {Rounded(kSteel, {20, 40, 60, 150}, 20), Rounded(kSteel, {120, 40, 60, 150}, 20),
        Ball(p::kCoral, 25, 130, 50), Ball(p::kBlue, 125, 130, 50), Ball(p::kCoral, 125, 80, 50)});
  same("WaterSorting", false, 4,
       {Rounded(kSteel, {30, 20, 60, 170}, 20), Rounded(kSteel, {110, 20, 60, 170}, 20),
        Rounded(p::kPurple, {35, 110, 50, 75}, 16), Rounded(p::kTeal, {115, 70, 50, 115}, 16)});
  same("Tilewick", false, 4,
       {Rounded(p::kSun, {20, 20, 75, 75}, 10), Rounded(p::kCoral, {105, 20, 75, 75}, 10),
        Rounded(p::kBlue, {20, 105, 75, 75}, 10)});
  same("BricksBreaker", false, 4,
       {Rounded(p::kPurple, {10, 20, 85, 40}, 8), Rounded(p::kTeal, {105, 20, 85, 40}, 8),
        Ball(kWhite, 80, 110, 40), Rounded(kSlate, {50, 170, 100, 16}, 6)});
  same("BubbleShooter", false, 4,
       {Ball(p::kBlue, 10, 10, 60), Ball(p::kPink, 70, 10, 60), Ball(p::kSun, 130, 10, 60),
        Ball(p::kGreen, 70, 130, 60)});
  same("MainHexa", false, 4,
       {Poly(Shape::Polygon, p::kTeal, {10, 20, 100, 100}, 6),
        Poly(Shape::Polygon, p::kOrange, {90, 70, 100, 100}, 6)});
  same("Gumlark", false, 4,
       {Ball(p::kPink, 15, 15, 80), Poly(Shape::Star, p::kSun, {105, 15, 80, 80}, 5),
        Rounded(p::kGreen, {15, 105, 80, 80}, 20),
        Poly(Shape::Polygon, p::kPurple, {105, 105, 80, 80}, 4)});
  same("Skelvor", false, 4,
       {Rounded(kSlate, {40, 20, 30, 170}, 6), Rounded(kSlate, {130, 20, 30, 170}, 6),
        Ball(p::kCoral, 70, 100, 60)});
  same("GamePlaybasket", false, 4,
       {Ball(p::kOrange, 70, 10, 60), Rounded(p::kBrown, {30, 110, 140, 70}, 16)});
  return c;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
// Initialising a function-local static is thread-safe.
const std::vector<HubEntry>& HubCatalog() {
  static const std::vector<HubEntry> catalog = MakeCatalog();
  return catalog;
}

// The tops must rise, as the hub takes the difference of two neighbours as a block's room. A row
// of tiles takes 450: nine tiles need 1350 and fit before the second top at 1353, and the 1800
// between 4334 and 6134 holds four rows, or twelve tiles. One tile more would run into the next
// block. The last block has none after it and can grow.
const std::vector<float>& HubBlockTops() {
  static const std::vector<float> tops = {0, 1353, 2852, 4334, 6134};
  return tops;
}

// Picks the disc's colour from the name, so an entry keeps its colour wherever it stands in the
// list. The name "B" hashes to 66, and 66 % 6 = 0 gives coral; an empty name also gives 0, with
// "?" as its initial.
Icon DefaultIcon(const std::string& name) {
  static const engine::Color colours[] = {p::kCoral, p::kSun,    p::kTeal,
                                          p::kBlue,  p::kPurple, p::kGreen};
  size_t h = 0;
  // The cast keeps bytes above 127 from going negative where char is signed; overflow of the
  // unsigned size_t simply wraps.
  for (char ch : name) h = h * 31 + static_cast<unsigned char>(ch);
  engine::Color c = colours[h % 6];
  std::string initial = name.empty() ? "?" : name.substr(0, 1);
  return {Ball(c, 20, 20, 160), Glyph(initial, kWhite, {20, 20, 160, 160})};
}

}  // namespace shell::content

/*
 * Covers the path from catalogue text to the shape a player is offered. ParseShapeCatalog turns
 * XML into shapes and two weighted spawn lists, or refuses it with an error naming the source and
 * the reason. Shuffle permutes a span in place, and ShapeBag fills a pool from a weighted list,
 * hands out entries and refills itself when empty. Random sources have fixed seeds, so a run
 * repeats exactly. The last test applies stricter rules to the shipped catalogue than the parser
 * does.
 */
#include "games/blockpuzzle/data/shapes.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/data/shuffle.h"

namespace blockpuzzle {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Shapes come before lists by habit only; either argument may hold both kinds of element, as the
// first test shows.
std::string Catalog(const std::string& shapes, const std::string& lists) {
  return "<ShapeLayouts>" + shapes + lists + "</ShapeLayouts>";
}

// Both lists are valid for any catalogue that has shape 0, so a case using them fails for its
// shapes alone. A spawn without a weight counts as weight 1.
const std::string kLists =
    "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\"/></ShapeList>"
    "<ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\" weight=\"2\"/></ShapeList>";

// The first list names shape 7 before that shape is defined, so references can be checked only
// after the whole document has been read.
TEST(ShapeCatalogTest, ReadsCellsAnchorsAndLists) {
  std::optional<ShapeCatalog> catalog = ParseShapeCatalog(
      Catalog("<Shape id=\"0\" sprite=\"block-red\" cells=\"0-0\"/>"
              "<ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"7\" weight=\"3\"/>"
              "<Spawn id=\"0\"/></ShapeList>"
              "<Shape id=\"7\" sprite=\"block-blue\" cells=\" 1-0  1-1\n0-1 \"/>",
              "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\" weight=\"0\"/>"
              "<Spawn id=\"7\"/></ShapeList>"),
      "shapes.xml");
  ASSERT_TRUE(catalog);
  const ShapeLayout* corner = catalog->Find(7);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->sprite, "block-blue");
  // Cells keep the order of the text, and irregular white space between them, line breaks
  // included, only separates.
  EXPECT_EQ(corner->ShapeBlocks, (std::vector<ShapeBlock>{{1, 0}, {1, 1}, {0, 1}}));
  // The start offsets come from the first listed cell, here row 1, column 0, and not from the
  // smallest row and column. Reordering the cells in the catalogue would change them.
  EXPECT_EQ(corner->startOffsetX(), 1);
  EXPECT_EQ(corner->startOffsetY(), 0);
  EXPECT_EQ(corner->RowCount(), 2);
  EXPECT_EQ(corner->ColumnCount(), 2);
  // The explicit weight 0 is kept as an entry, and the missing weight of shape 7 becomes 1.
  EXPECT_EQ(catalog->shapeBlockList, (std::vector<ShapeBlockSpawn>{{0, 0}, {7, 1}}));
  EXPECT_EQ(catalog->shapeBlockList_Plus, (std::vector<ShapeBlockSpawn>{{7, 3}, {0, 1}}));
  // Compares addresses, because ActiveList must return the catalogue's own list and not a copy or
  // an equal one.
  EXPECT_EQ(&catalog->ActiveList(GameModeBlockPuzzle::CHALLENGE), &catalog->shapeBlockList_Plus);
  EXPECT_EQ(&catalog->ActiveList(GameModeBlockPuzzle::BLAST), &catalog->shapeBlockList);
  EXPECT_EQ(catalog->Find(3), nullptr);
}

// Several cases sit just past a limit: id 1000, cell column 5 and weight 101 are refused. A weight
// of 0 is valid by itself, but a list needs at least one positive weight.
TEST(ShapeCatalogTest, BadCataloguesAreRefusedWithTheReason) {
  // A minimal valid shape, which lets the list cases fail for their lists.
  const std::string one = "<Shape id=\"0\" sprite=\"s\" cells=\"0-0\"/>";
  struct Case {
    const char* what;
    std::string xml;
    const char* logged;
  } cases[] = {
      {"malformed", "<ShapeLayouts>", "malformed XML"},
      {"other top element", "<Shapes/>", "\"Shapes\""},
      {"document type", "<!DOCTYPE ShapeLayouts><ShapeLayouts/>", "document type"},
      {"unknown element", Catalog(one + "<Block/>", kLists), "unexpected element"},
      {"id not a number", Catalog("<Shape id=\"x\" sprite=\"s\" cells=\"0-0\"/>", kLists),
       "has id"},
      {"negative id", Catalog("<Shape id=\"-1\" sprite=\"s\" cells=\"0-0\"/>", kLists), "has id"},
      {"id too large", Catalog("<Shape id=\"1000\" sprite=\"s\" cells=\"0-0\"/>", kLists),
       "has id"},
      {"id twice", Catalog(one + one, kLists), "used twice"},
      {"no sprite", Catalog("<Shape id=\"0\" cells=\"0-0\"/>", kLists), "no sprite"},
      {"no cells", Catalog("<Shape id=\"0\" sprite=\"s\" cells=\" \"/>", kLists), "no cells"},
      {"cell not row-column", Catalog("<Shape id=\"0\" sprite=\"s\" cells=\"0\"/>", kLists),
       "not row-column"},
      {"cell with a sign", Catalog("<Shape id=\"0\" sprite=\"s\" cells=\"0--1\"/>", kLists),
       "not row-column"},
      {"cell too far", Catalog("<Shape id=\"0\" sprite=\"s\" cells=\"0-5\"/>", kLists), "outside"},
      {"cell twice", Catalog("<Shape id=\"0\" sprite=\"s\" cells=\"0-0 0-0\"/>", kLists), "twice"},
      {"list missing",
       Catalog(one, "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\"/></ShapeList>"),
       "shapeBlockList_Plus is missing"},
      {"list twice", Catalog(one, kLists + kLists), "given twice"},
      {"unknown list", Catalog(one, kLists + "<ShapeList name=\"other\"/>"), "unknown shape list"},
      {"empty list",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"/><ShapeList name=\"shapeBlockList_Plus\">"
               "<Spawn id=\"0\"/></ShapeList>"),
       "no shape with a positive weight"},
      {"only zero weights",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\" weight=\"0\"/></ShapeList>"
               "<ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\"/></ShapeList>"),
       "no shape with a positive weight"},
      {"unknown shape in a list",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"><Spawn id=\"4\"/></ShapeList>"
               "<ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\"/></ShapeList>"),
       "does not exist"},
      {"shape twice in a list",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\"/><Spawn id=\"0\"/>"
               "</ShapeList><ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\"/>"
               "</ShapeList>"),
       "twice"},
      {"negative weight",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\" weight=\"-1\"/>"
               "</ShapeList><ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\"/>"
               "</ShapeList>"),
       "has weight"},
      {"weight too large",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"><Spawn id=\"0\" weight=\"101\"/>"
               "</ShapeList><ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\"/>"
               "</ShapeList>"),
       "has weight"},
      {"element in a list",
       Catalog(one,
               "<ShapeList name=\"shapeBlockList\"><Shape/></ShapeList>"
               "<ShapeList name=\"shapeBlockList_Plus\"><Spawn id=\"0\"/></ShapeList>"),
       "unexpected element"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ParseShapeCatalog(c.xml, "shapes.xml")) << c.what;
    // The source name passed in must appear in the error, so that a bad file can be found from the
    // log.
    EXPECT_TRUE(log.Contains("shapes.xml", LogLevel::Error)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.what;
  }
}

TEST(ShuffleTest, PermutesInPlace) {
  engine::RandomSource random(7);
  std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
  Shuffle(std::span<int>(items), random);
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  // Sorting brings back 1 to 8, so no item was lost or doubled.
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Leaving all eight items in place is a legal outcome, with a chance of 1 in 40,320. This check
  // rests on the fixed seed, so a change to the generator or to Shuffle could upset it.
  EXPECT_NE(items, sorted);

  // Nothing to compare here: the call just has to return without touching an element.
  std::vector<int> empty;
  Shuffle(std::span<int>(empty), random);
  std::vector<int> single = {9};
  Shuffle(std::span<int>(single), random);
  EXPECT_EQ(single, std::vector<int>{9});
}

TEST(ShuffleTest, TwoItemsSwapAboutHalfTheTime) {
  engine::RandomSource random(11);
  int swapped = 0;
  const int runs = 4000;
  for (int i = 0; i < runs; ++i) {
    std::vector<int> pair = {0, 1};
    Shuffle(std::span<int>(pair), random);
    // The comparison adds 1 for a swapped pair and 0 otherwise.
    swapped += pair[0] == 1;
  }
  // Expects 2000 swaps, give or take 200. The standard deviation of 4000 fair choices is about 32,
  // so a fair shuffle stays well inside, while one that swaps always or never lands 2000 away.
  EXPECT_NEAR(swapped, runs / 2, runs / 20);
}

TEST(ShapeBagTest, HoldsEachEntryInProportionToItsWeight) {
  engine::RandomSource random(3);
  // The pool gets one 4, three 9s and no 5, four entries in all, so exactly four draws empty it.
  ShapeBag bag({{4, 1}, {9, 3}, {5, 0}});
  std::map<int, int> drawn;
  for (int i = 0; i < 4; ++i) drawn[bag.Draw(random)]++;
  EXPECT_EQ(drawn, (std::map<int, int>{{4, 1}, {9, 3}}));
  EXPECT_TRUE(bag.pool().empty());
  bag.Draw(random);  // rebuilt at the next draw
  // The fifth draw refills the pool with four entries and takes one, leaving three.
  EXPECT_EQ(bag.pool().size(), 3u);
}

TEST(ShapeBagTest, PoolCountMultipliesTheWeights) {
  engine::RandomSource random(5);
  // With a pool count of 3, weight 2 gives 6 entries and weight 1 gives 3.
  ShapeBag bag({{1, 2}, {2, 1}}, 3);
  bag.Rebuild(random);
  EXPECT_EQ(std::count(bag.pool().begin(), bag.pool().end(), 1), 6);
  EXPECT_EQ(std::count(bag.pool().begin(), bag.pool().end(), 2), 3);
  // Read before drawing, because Draw removes the entry it returns from the front.
  int front = bag.pool().front();
  EXPECT_EQ(bag.Draw(random), front);

  // A pool count of 0 leaves the pool empty even after a rebuild, and Draw reports that as -1
  // instead of reading from it.
  ShapeBag nothing({{1, 2}}, 0);
  EXPECT_EQ(nothing.Draw(random), -1);
}

TEST(ShippedShapesTest, CatalogueReadsAndEveryShapeIsDistinct) {
  LogCapture log;
  std::optional<ShapeCatalog> catalog = LoadShapeCatalog();
  ASSERT_TRUE(catalog);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Layouts are sets of cells, so two shapes that list the same cells in a different order count
  // as equal.
  std::set<std::set<std::pair<int, int>>> layouts;
  for (const ShapeLayout& shape : catalog->shapes) {
    // Every shape touches row 0 and column 0, so its layout is its own normal form.
    int top = kMaxShapeSpan, left = kMaxShapeSpan;
    std::set<std::pair<int, int>> cells;
    for (const ShapeBlock& b : shape.ShapeBlocks) {
      top = std::min(top, b.rowID);
      left = std::min(left, b.columnID);
      cells.insert({b.rowID, b.columnID});
    }
    EXPECT_EQ(top, 0) << shape.ShapeID;
    EXPECT_EQ(left, 0) << shape.ShapeID;
    // insert reports false in second when an equal layout is already there.
    EXPECT_TRUE(layouts.insert(cells).second) << "shape " << shape.ShapeID << " repeats";
  }
  // The second list offers every shape of the first, and more.
  for (const ShapeBlockSpawn& spawn : catalog->shapeBlockList) {
    EXPECT_TRUE(catalog->IsActive(GameModeBlockPuzzle::ADVANCE, spawn.BlockID)) << spawn.BlockID;
  }
  // The parser refuses a shape listed twice, so a longer list really offers more shapes.
  EXPECT_GT(catalog->shapeBlockList_Plus.size(), catalog->shapeBlockList.size());
  // Every shape is offered somewhere.
  for (const ShapeLayout& shape : catalog->shapes) {
    // The two modes stand for the two lists; a shape in neither could never be drawn.
    EXPECT_TRUE(catalog->IsActive(GameModeBlockPuzzle::CLASSIC, shape.ShapeID) ||
                catalog->IsActive(GameModeBlockPuzzle::CHALLENGE, shape.ShapeID))
        << shape.ShapeID;
  }
}

}  // namespace
}  // namespace blockpuzzle

#pragma once
// Shape layouts and the two shape lists, read from the authored catalogue (content/shapes.xml):
//   <ShapeLayouts>
//     <Shape id="3" sprite="block-blue" cells="0-0 0-1 0-2"/>   (row-column, first = anchor)
//     <ShapeList name="shapeBlockList"> <Spawn id="3" weight="2"/> ... </ShapeList>
//     <ShapeList name="shapeBlockList_Plus"> ... </ShapeList>
//   </ShapeLayouts>
// and the weighted, shuffled bag that offered shapes are drawn from.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random/random.h"
#include "games/blockpuzzle/data/game_mode.h"

namespace blockpuzzle {

inline constexpr int kMaxShapeId = 999;
inline constexpr int kMaxShapeSpan = 5;  // rows and columns of a shape: 0 .. 4
inline constexpr int kMaxSpawnWeight = 100;
inline constexpr size_t kMaxShapeCatalogBytes = size_t{256} << 10;

// One cell of a shape: its row (growing downwards) and column inside the shape.
struct ShapeBlock {
  int rowID = 0;
  int columnID = 0;
  bool operator==(const ShapeBlock&) const = default;
};

struct ShapeLayout {
  int ShapeID = 0;
  std::string sprite;                   // the sprite of placed blocks and highlights
  std::vector<ShapeBlock> ShapeBlocks;  // never empty; the first is the anchor
  const ShapeBlock& firstBlock() const { return ShapeBlocks.front(); }
  int startOffsetX() const { return ShapeBlocks.front().rowID; }     // the anchor's row
  int startOffsetY() const { return ShapeBlocks.front().columnID; }  // the anchor's column
  int RowCount() const;                                              // 1 + the largest row
  int ColumnCount() const;                                           // 1 + the largest column
};

// One entry of a shape list: a shape and its weight in the bag.
struct ShapeBlockSpawn {
  int BlockID = 0;
  int spawnProbability = 1;
  bool operator==(const ShapeBlockSpawn&) const = default;
};

struct ShapeCatalog {
  std::vector<ShapeLayout> shapes;
  std::vector<ShapeBlockSpawn> shapeBlockList;       // CLASSIC, TIMED, BLAST
  std::vector<ShapeBlockSpawn> shapeBlockList_Plus;  // ADVANCE, CHALLENGE

  const ShapeLayout* Find(int shape_id) const;
  // The list a mode draws from.
  const std::vector<ShapeBlockSpawn>& ActiveList(GameModeBlockPuzzle mode) const;
  // Whether the mode's list has an entry for the shape.
  bool IsActive(GameModeBlockPuzzle mode, int shape_id) const;
};

// Reads a catalogue. Too large, malformed, a document type declaration, an unknown element,
// a shape id outside 0 .. kMaxShapeId or used twice, a shape with no cells, a cell outside
// 0 .. kMaxShapeSpan - 1 or given twice, a missing sprite, a list missing, given twice, empty,
// naming an unknown or repeated shape, with a weight outside 0 .. kMaxSpawnWeight or no
// positive weight: none, with an error logged naming `source` and the reason.
std::optional<ShapeCatalog> ParseShapeCatalog(std::string_view xml, std::string_view source);

// The bag of shape ids still to be drawn. Building it appends each list entry's id
// pool_count x weight times (not at all when that is below 1), in list order, then shuffles.
class ShapeBag {
 public:
  explicit ShapeBag(std::vector<ShapeBlockSpawn> list, int pool_count = 1);

  // A fresh bag from the list.
  void Rebuild(engine::RandomSource& random);
  // Takes the front id; rebuilds first when the bag is empty. -1 when the list gives no ids.
  int Draw(engine::RandomSource& random);
  // The ids still to be drawn, the next first.
  const std::vector<int>& pool() const { return pool_; }

 private:
  std::vector<ShapeBlockSpawn> list_;
  int pool_count_;
  std::vector<int> pool_;  // front first
};

}  // namespace blockpuzzle

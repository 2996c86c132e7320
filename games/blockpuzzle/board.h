#pragma once
// The board of cells, the shapes built from their cells' names, the board generator and the
// spawner that keeps the shape containers filled from the shuffled bag.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "games/blockpuzzle/board_model.h"
#include "games/blockpuzzle/data/number_format.h"
#include "games/blockpuzzle/data/session.h"
#include "games/blockpuzzle/data/shapes.h"
#include "games/blockpuzzle/data/shuffle.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

struct ExtentionsBlockPuzzle {
  static int TryParseInt(std::string_view s, int defaultResult) {
    return blockpuzzle::TryParseInt(s, defaultResult);
  }
  // Shuffles in place from the back with the engine's seeded random source.
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    blockpuzzle::Shuffle(std::span<T>(list), engine::Random::Source());
  }
};

// One board cell. Its own image is the cell background; the image of its first child shows
// the block, the highlight or the bomb; that child's first child holds the bomb counter text.
class BlockPuzzle : public engine::Behaviour {
 public:
  int rowID = 0;
  int columnID = 0;
  bool isFilled = false;
  engine::Ref<engine::Image> blockImage;
  int blockID = -1;
  int bombCounter = 0;
  engine::Ref<engine::Text> txtCounter;
  bool isBomb = false;

  void SetHighlightImage(const engine::SpritePtr& sprite);
  void StopHighlighting();
  void SetBlockImage(const engine::SpritePtr& sprite, int blockID);
  void ConvertToFilledBlock(int blockID);
  void ConvertToBomb(int counterValue);
  void SetCounter(int counterValue);
  void DecreaseCounter();
  void RemoveCounter();
  void ClearBlock();

  CellState state() const { return {isFilled, blockID, isBomb, bombCounter}; }

  void OnEnable() override;

 private:
  // Ends a clear animation still running (a new block arrives before it finished).
  void StopClearAnimation();
};

// One cell of a shape: its transform and its row and column inside the shape.
struct ShapeCell {
  engine::Ref<engine::Transform> block;
  int rowID = 0;
  int columnID = 0;
};

class ShapeInfoBlockPuzzle : public engine::Behaviour {
 public:
  int ShapeID = 0;
  ShapeCell firstBlock;
  engine::SpritePtr blockImage;
  int startOffsetX = 0;
  int startOffsetY = 0;
  std::vector<ShapeCell> ShapeBlocks;

  // Reads the cells from the active descendants named "<any>-<row>-<column>".
  void CreateBlockList();
  // The layout for the rules (the cells are read first when they were not yet).
  const ShapeLayout& Layout();

  void Start() override;

 private:
  bool built_ = false;
  ShapeLayout layout_;
};

class GameBoardGeneratorBlockPuzzle : public SingletonBlockPuzzle<GameBoardGeneratorBlockPuzzle> {
 public:
  int TotalRows = 8;
  int TotalColumns = 8;
  int blockSpace = 5;
  engine::Ref<engine::Transform> BoardContent;
  engine::Prefab emptyBlockTemplate;
  int startPosx = 0, startPosy = 0;
  int blockWidth = 56, blockHeight = 56;
  int cellIndex = 0;
  float BlockSize = 1;
  std::optional<SessionData> previousSessionData;

  // Reads the saved session of the current mode once (before the board is built).
  void ReadPreviousSession();
  void GenerateBoard();
  engine::GameObject* GenerateNewBlock(int rowIndex, int columnIndex);
  void SetupPreviousSessionBoard();

  void Start() override { ReadPreviousSession(); }

 private:
  bool session_read_ = false;
};

class BlockShapeSpawner : public SingletonBlockPuzzle<BlockShapeSpawner> {
 public:
  bool keepFilledAlways = false;
  std::vector<ShapeBlockSpawn> shapeBlockList;
  std::vector<ShapeBlockSpawn> shapeBlockList_Plus;
  // The shape templates by BlockID (the entries' templates of both lists).
  std::map<int, engine::Prefab> shapeTemplates;
  // The block sprite of each shape (what its placed blocks show), by BlockID.
  std::map<int, engine::SpritePtr> shapeSprites;
  const std::vector<ShapeBlockSpawn>* ActiveShapeBlockModule = nullptr;
  std::vector<engine::Ref<engine::Transform>> ShapeContainers;
  int shapeBlockPoolCount = 1;

  void createShapeBlockProbabilityList();
  int DrawShapeId();
  void FillShapeContainer();
  void ReorderShapes();
  void AddRandomShapeToContainer(engine::Transform& container);
  engine::GameObject* CreateShapeWithID(engine::Transform& container, int shapeID);
  void CheckOnBoardShapeStatus();
  void SetupPreviousSessionShapes();
  std::string GetAllOnBoardShapeNames() const;
  // The shape a container holds (its first child's), or null.
  static ShapeInfoBlockPuzzle* ShapeIn(const engine::Transform* container);
  const std::vector<int>& shapeBlockProbabilityPool() const;

  void Awake() override;
  void Start() override;

 private:
  std::optional<ShapeBag> bag_;
};

}  // namespace blockpuzzle

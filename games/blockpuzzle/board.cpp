/*
 * Runs the visible board: cells that show and hold blocks, shapes read from object names, a
 * generator that lays out the grid and a spawner that fills the shape containers. GenerateBoard
 * loads the saved session, sizes the board from it, creates the cells and then replays the saved
 * blocks, bombs and score onto them. The spawner works on timers: it restores saved shapes first,
 * then fills what is left from the bag, then asks whether a shape still fits. It reads the session
 * data the generator keeps in memory, because the stored copy is deleted once the board is
 * restored.
 */
#include "games/blockpuzzle/board.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"
#include "games/blockpuzzle/progress.h"

namespace blockpuzzle {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Tween;

namespace {

// Read afresh on each call, so the answer follows a change of game mode.
GameModeBlockPuzzle Mode() { return GameControllerBlockPuzzle::gameMode; }

engine::Image* ImageOfFirstChild(GameObject& go) {
  Transform& t = go.transform();
  return t.childCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<engine::Image>() : nullptr;
}

// Slides a rect (or plain) transform to its parent's centre.
void SlideToCentre(Transform& t, float seconds) {
  // Objects with a rect are moved by anchored position, the others by local position.
  if (auto* rect = t.gameObject().rectTransform())
    Tween::AnchorPos(*rect, {0, 0}, seconds);
  else
    Tween::LocalMove(t, {0, 0, 0}, seconds);
}

}  // namespace

// ---- Cells ----------------------------------------------------------------------------

void BlockPuzzle::OnEnable() {
  // The counter text sits two levels down, the first child of the first child. Outside the bomb
  // modes it is not looked up, and the counter methods cope with a null text.
  if (!HasBombs(Mode()) || transform().childCount() == 0) return;
  Transform& image = *transform().GetChild(0);
  if (image.childCount() > 0)
    txtCounter = image.GetChild(0)->gameObject().GetComponent<engine::Text>();
}

// The tweens of ClearBlock carry this object as their target, so one Kill ends them together.
// Killing leaves scale and background alpha at some halfway value, hence the reset. The block
// image's sprite and colour are not restored here, since the callers that show something set both
// right after.
void BlockPuzzle::StopClearAnimation() {
  if (Tween::Kill(&gameObject()) == 0) return;
  if (blockImage) blockImage->transform().SetLocalScale({1, 1, 1});
  if (auto* background = GetComponent<engine::Image>()) background->color.a = 1;
}

// Purely visual: isFilled and blockID stay as they are, so a highlighted cell still counts as
// empty for the rules.
void BlockPuzzle::SetHighlightImage(const engine::SpritePtr& sprite) {
  StopClearAnimation();
  if (!blockImage) return;
  blockImage->sprite = sprite;
  blockImage->color = engine::Color(1, 1, 1, 0.5f);
}

// Hides the picture without looking at isFilled. On a filled cell the block would vanish from view
// and still count as filled, so call it for highlighted empty cells.
void BlockPuzzle::StopHighlighting() {
  if (!blockImage) return;
  blockImage->sprite = nullptr;
  blockImage->color = engine::Color(1, 1, 1, 0);
}

void BlockPuzzle::SetBlockImage(const engine::SpritePtr& sprite, int id) {
  // Must come first: a clear still running would go on shrinking the new block and finally remove
  // its sprite.
  StopClearAnimation();
  if (blockImage) {
    blockImage->sprite = sprite;
    blockImage->color = engine::Color(1, 1, 1, 1);
  }
  blockID = id;
  isFilled = true;
}

// With no spawner or an unknown id the sprite stays null, yet the cell is still marked as filled
// with that id.
void BlockPuzzle::ConvertToFilledBlock(int id) {
  engine::SpritePtr sprite;
  if (auto* spawner = BlockShapeSpawner::Existing()) {
    auto it = spawner->shapeSprites.find(id);
    if (it != spawner->shapeSprites.end()) sprite = it->second;
  }
  SetBlockImage(sprite, id);
}

// blockID is left alone: a bomb put over a block keeps that block's id, and one put on a cleared
// cell keeps -1.
void BlockPuzzle::ConvertToBomb(int counterValue) {
  StopClearAnimation();
  if (blockImage) {
    auto* gameplay = GamePlayBlockPuzzle::Existing();
    blockImage->sprite = gameplay ? gameplay->BombSprite : nullptr;
    blockImage->color = engine::Color(1, 1, 1, 1);
  }
  isFilled = true;
  isBomb = true;
  SetCounter(counterValue);
}

// The number is stored even when there is no text to show it, so the countdown does not depend on
// the label. Activating the text undoes the hiding done by RemoveCounter.
void BlockPuzzle::SetCounter(int counterValue) {
  bombCounter = counterValue;
  if (txtCounter) {
    txtCounter->gameObject().SetActive(true);
    txtCounter->text = FormatInt(counterValue);
  }
}

// A bomb at 2 goes to 1 and nothing more happens; one at 1 goes to 0 and is reported to the
// gameplay.
void BlockPuzzle::DecreaseCounter() {
  SetCounter(bombCounter - 1);
  // A bomb restored at 0 would otherwise count on below zero and never go off.
  if (bombCounter <= 0) {
    if (auto* gameplay = GamePlayBlockPuzzle::Existing()) gameplay->OnBombCounterOver();
  }
}

void BlockPuzzle::RemoveCounter() {
  if (txtCounter) {
    txtCounter->text.clear();
    txtCounter->gameObject().SetActive(false);
  }
  bombCounter = 0;
  isBomb = false;
}

void BlockPuzzle::ClearBlock() {
  StopClearAnimation();
  GameObject* self = &gameObject();
  auto* background = GetComponent<engine::Image>();
  if (background) {
    background->color.a = 0;
    // The callbacks hold a Ref instead of a raw pointer, so they can tell when the image was
    // destroyed in the middle of the animation and then do nothing.
    Ref<engine::Image> bg(background);
    Tween::Fade([bg] { return bg ? bg->color : engine::Color(); },
                [bg](engine::Color c) {
                  if (bg) bg->color = c;
                },
                1.0f, 0.35f)
        .SetDelay(0.3f)
        .SetTarget(self);
  }
  if (blockImage) {
    Ref<engine::Image> img = blockImage;
    // A finished shrink must put the scale back itself: StopClearAnimation does nothing when no
    // tween is left to kill, and the next block would be drawn at size zero.
    Tween::Scale(blockImage->transform(), 0.0f, 0.35f).SetTarget(self).OnComplete([img] {
      if (!img) return;
      img->transform().SetLocalScale({1, 1, 1});
      img->sprite = nullptr;
    });
    Tween::Fade([img] { return img ? img->color : engine::Color(); },
                [img](engine::Color c) {
                  if (img) img->color = c;
                },
                0.0f, 0.3f)
        .SetTarget(self);
  }
  blockID = -1;
  isFilled = false;
  if (HasBombs(Mode())) RemoveCounter();
}

// ---- Shapes ------------------------------------------------------------------------------

namespace {

// Walks the tree depth first, a parent before its children, and that order decides which cell
// becomes the shape's first block. An inactive child is skipped with everything below it, while an
// active child that is not a cell is still searched.
void CollectCells(Transform& t, std::vector<ShapeCell>& out) {
  for (Transform* child : t.children()) {
    if (!child->gameObject().activeSelf()) continue;
    const std::string& name = child->gameObject().name();
    size_t a = name.find('-');
    // Without a first dash the search stops here, because adding 1 to npos wraps to 0 and would
    // start over at the front.
    size_t b = a == std::string::npos ? a : name.find('-', a + 1);
    // Exactly two dashes are needed. "Block-2-3" has them at 5 and 7 and gives row 2, column 3; a
    // name with one or three dashes is no cell.
    bool three = b != std::string::npos && name.find('-', b + 1) == std::string::npos;
    if (three) {
      ShapeCell cell;
      cell.block = child;
      // A part that is not a number becomes 0, so the cell is kept.
      cell.rowID = TryParseInt(std::string_view(name).substr(a + 1, b - a - 1), 0);
      cell.columnID = TryParseInt(std::string_view(name).substr(b + 1), 0);
      out.push_back(cell);
    }
    CollectCells(*child, out);
  }
}

}  // namespace

void ShapeInfoBlockPuzzle::Start() {
  // Layout may have been asked for before Start ran, in which case the cells are already read.
  if (!built_) CreateBlockList();
}

// Rebuilds both the cell list and the plain layout used by the rules. ShapeID is copied at this
// moment, so a later change to it, or to the child objects, shows in the layout only after another
// call.
void ShapeInfoBlockPuzzle::CreateBlockList() {
  ShapeBlocks.clear();
  CollectCells(transform(), ShapeBlocks);
  layout_ = ShapeLayout{};
  layout_.ShapeID = ShapeID;
  for (const ShapeCell& c : ShapeBlocks) layout_.ShapeBlocks.push_back({c.rowID, c.columnID});
  // Set before the early return, so a shape without cells is not scanned again on each Layout
  // call.
  built_ = true;
  if (ShapeBlocks.empty()) return;
  firstBlock = ShapeBlocks.front();
  if (firstBlock.block)
    if (auto* image = firstBlock.block->gameObject().GetComponent<engine::Image>())
      blockImage = image->sprite;
  // The first cell is the anchor. Despite the letters, X takes its row and Y its column.
  startOffsetX = firstBlock.rowID;
  startOffsetY = firstBlock.columnID;
}

// Returns a reference into this component, which must not be used after the shape is destroyed.
const ShapeLayout& ShapeInfoBlockPuzzle::Layout() {
  if (!built_) CreateBlockList();
  return layout_;
}

// ---- Board generator ----------------------------------------------------------------------

namespace {

GameProgressManagerBlockPuzzle* ProgressOf(const engine::Behaviour& generator) {
  // A session keeper on the same object goes before the shared instance.
  if (auto* beside = generator.GetComponent<GameProgressManagerBlockPuzzle>()) return beside;
  return GameProgressManagerBlockPuzzle::Existing();
}

}  // namespace

void GameBoardGeneratorBlockPuzzle::ReadPreviousSession() {
  // Start and GenerateBoard both call this, in either order. The guard keeps a Start that comes
  // after GenerateBoard from reading the store again once it was cleared, which could wipe the
  // data the spawner still needs.
  if (session_read_) return;
  session_read_ = true;
  // The saved session of the mode, when the store holds one that reads.
  if (auto* progress = ProgressOf(*this)) {
    previousSessionData = progress->GetPreviousSessionData();
  } else {
    engine::Log::Error("the gameplay screen has no session keeper; a saved game is not resumed");
  }
}

// Meant to run once: blockWidth and blockHeight are multiplied by BlockSize in place, so a second
// call would scale them again.
void GameBoardGeneratorBlockPuzzle::GenerateBoard() {
  ReadPreviousSession();
  auto* gameplay = GamePlayBlockPuzzle::Instance();
  // A saved board's size replaces the configured one, so that saved rows and columns match the
  // cells.
  if (previousSessionData && previousSessionData->RowCount() > 0) {
    TotalRows = previousSessionData->RowCount();
    TotalColumns = previousSessionData->ColumnCount();
  }
  // The rules address cells by row and column from here on (the restore below included).
  if (gameplay) gameplay->SetBoardSize(TotalRows, TotalColumns);
  blockWidth = static_cast<int>(BlockSize * blockWidth);
  blockHeight = static_cast<int>(BlockSize * blockHeight);
  // Centres the grid in whole units. With 8 columns, width 56 and space 5 the step is 61 and 7 *
  // 61 / 2 is 213, so columns run from -213 to 214. Rows start at +213 and go down to -214.
  startPosx = -(((TotalColumns - 1) * (blockWidth + blockSpace)) / 2);
  startPosy = ((TotalRows - 1) * (blockHeight + blockSpace)) / 2;
  for (int r = 0; r < TotalRows; ++r) {
    for (int c = 0; c < TotalColumns; ++c) {
      GameObject* go = GenerateNewBlock(r, c);
      // Without a template the work stops before the restore, and the saved session is therefore
      // not deleted.
      if (!go) return;
      if (auto* rect = go->rectTransform()) {
        rect->SetAnchoredPosition({static_cast<float>(startPosx + c * (blockWidth + blockSpace)),
                                   static_cast<float>(startPosy - r * (blockHeight + blockSpace))});
      }
      auto* cell = go->GetComponent<BlockPuzzle>();
      if (!cell) cell = &go->AddComponent<BlockPuzzle>();
      cell->rowID = r;
      cell->columnID = c;
      cell->blockImage = ImageOfFirstChild(*go);
      ++cellIndex;
      // Cells are appended row by row, the same row-major order that BoardModel uses for its
      // indices.
      if (gameplay) gameplay->blockGrid.push_back(cell);
    }
  }
  // Has to wait until the loops are done, since the restore looks cells up by row and column.
  SetupPreviousSessionBoard();
}

GameObject* GameBoardGeneratorBlockPuzzle::GenerateNewBlock(int rowIndex, int columnIndex) {
  if (!emptyBlockTemplate) {
    engine::Log::Error("the board has no cell template");
    return nullptr;
  }
  GameObject& go = engine::Instantiate(emptyBlockTemplate, BoardContent.get());
  engine::Vector2 size{static_cast<float>(blockWidth), static_cast<float>(blockHeight)};
  if (auto* rect = go.rectTransform()) rect->SetSizeDelta(size);
  if (go.transform().childCount() > 0)
    if (auto* rect = go.transform().GetChild(0)->gameObject().rectTransform())
      rect->SetSizeDelta(size);
  go.transform().SetLocalScale({1, 1, 1});
  go.transform().SetAsLastSibling();
  go.SetName("Block-" + FormatInt(rowIndex) + "-" + FormatInt(columnIndex));
  return &go;
}

// Blocks are restored before bombs because both write the same image: in the other order the block
// picture would cover the bomb. previousSessionData stays in memory afterwards, for the spawner's
// delayed restore of the shapes.
void GameBoardGeneratorBlockPuzzle::SetupPreviousSessionBoard() {
  auto* gameplay = GamePlayBlockPuzzle::Instance();
  if (previousSessionData && gameplay) {
    const SessionData& s = *previousSessionData;
    for (int i = 0; i < s.RowCount(); ++i)
      for (int j = 0; j < static_cast<int>(s.blockGridInfo[i].size()); ++j)
        if (int id = s.blockGridInfo[i][j]; id >= 0)
          if (BlockPuzzle* cell = gameplay->CellAt(i, j)) cell->ConvertToFilledBlock(id);
    bool bomb_gone_off = false;
    if (HasBombs(Mode()))
      for (const PlacedBomb& bomb : s.placedBombInfo)
        if (BlockPuzzle* cell = gameplay->CellAt(bomb.rowID, bomb.columnID)) {
          cell->ConvertToBomb(bomb.bombCounter);
          bomb_gone_off = bomb_gone_off || bomb.bombCounter <= 0;
        }
    // Saved while a bomb's offer was open: that bomb has gone off, so the offer (or, past the
    // limit, the end of the game) comes again once the screen is up.
    if (bomb_gone_off) {
      // The call comes 0.1 seconds later, when the gameplay object may be gone, so the Ref is
      // tested again inside.
      engine::Ref<GamePlayBlockPuzzle> game(gameplay);
      gameplay->Invoke(
          "OnBombCounterOver",
          [game] {
            if (game) game->OnBombCounterOver();
          },
          0.1f);
    }
    if (auto* score = ScoreManagerBlockPuzzle::Instance()) score->AddScore(s.score, false);
    gameplay->MoveCount = s.movesCount;
    gameplay->TotalRescueDone = s.totalRescueDone;
    gameplay->TotalFreeRescueDone = s.totalFreeRescueDone;
    if (HasClock(Mode()) && gameplay->timeSlider)
      gameplay->timeSlider->SetTime(static_cast<float>(s.remainingTime));
  }
  // A saved session is used once.
  if (auto* progress = ProgressOf(*this))
    progress->ClearProgress();
  else
    engine::Prefs::DeleteKey(SessionKey(Mode()));
}

// ---- Spawner ---------------------------------------------------------------------------------

void BlockShapeSpawner::Awake() {
  if (!ClaimInstance()) return;
  // Points at this object's own list and does not copy it, so later edits to the list show the
  // next time the bag is built.
  ActiveShapeBlockModule = UsesPlusShapes(Mode()) ? &shapeBlockList_Plus : &shapeBlockList;
}

// The delays set the order: saved shapes at 0.2 seconds, so that the fill at 0.5 finds their
// containers taken. The session must have been read before the first of them fires.
void BlockShapeSpawner::Start() {
  if (HasBombs(Mode())) keepFilledAlways = true;
  Invoke(
      "SetupPreviousSessionShapes", [this] { SetupPreviousSessionShapes(); }, 0.2f);
  Invoke(
      "createShapeBlockProbabilityList", [this] { createShapeBlockProbabilityList(); }, 0.5f);
  Invoke(
      "FillShapeContainer", [this] { FillShapeContainer(); }, 0.5f);
}

// Replaces the bag together with whatever was still in it. With no active list the bag is built
// from an empty one.
void BlockShapeSpawner::createShapeBlockProbabilityList() {
  bag_.emplace(ActiveShapeBlockModule ? *ActiveShapeBlockModule : std::vector<ShapeBlockSpawn>{},
               shapeBlockPoolCount);
  bag_->Rebuild(engine::Random::Source());
}

const std::vector<int>& BlockShapeSpawner::shapeBlockProbabilityPool() const {
  // A lasting empty vector gives the returned reference something to refer to before the bag
  // exists.
  static const std::vector<int> empty;
  return bag_ ? bag_->pool() : empty;
}

int BlockShapeSpawner::DrawShapeId() {
  // Builds the bag on first need, so a draw does not depend on the timer in Start.
  if (!bag_) createShapeBlockProbabilityList();
  return bag_->Draw(engine::Random::Source());
}

ShapeInfoBlockPuzzle* BlockShapeSpawner::ShapeIn(const Transform* container) {
  if (!container) return nullptr;
  for (Transform* child : container->children()) {
    // An object marked for destruction is still listed as a child for a while. Counting it would
    // make a container whose shape was just used look occupied.
    if (child->gameObject().destroy_pending()) continue;
    return child->gameObject().GetComponent<ShapeInfoBlockPuzzle>();
  }
  return nullptr;
}

// Moves shapes forward into earlier gaps and keeps their order. The list of empty containers works
// as a queue with front as its head. With containers empty, A, B: A moves to the first and its old
// place joins the queue, then B moves there, giving A, B, empty.
void BlockShapeSpawner::ReorderShapes() {
  std::vector<Transform*> empty;
  size_t front = 0;
  for (const Ref<Transform>& ref : ShapeContainers) {
    Transform* container = ref.get();
    if (!container) continue;
    ShapeInfoBlockPuzzle* shape = ShapeIn(container);
    if (!shape) {
      empty.push_back(container);
      continue;
    }
    if (front < empty.size()) {
      Transform* target = empty[front++];
      shape->transform().SetParent(target, true);
      SlideToCentre(shape->transform(), 0.3f);
      empty.push_back(container);
    }
  }
}

// Closes gaps first, then refills. Normally new shapes come only when all containers are empty, so
// with one of three left nothing is added; with keepFilledAlways each gap is filled at once.
void BlockShapeSpawner::FillShapeContainer() {
  ReorderShapes();
  bool all_empty = true;
  for (const Ref<Transform>& c : ShapeContainers)
    if (c && ShapeIn(c.get())) all_empty = false;
  if (keepFilledAlways || all_empty) {
    for (const Ref<Transform>& c : ShapeContainers)
      if (c && !ShapeIn(c.get())) AddRandomShapeToContainer(*c);
  }
  Invoke(
      "CheckOnBoardShapeStatus", [this] { CheckOnBoardShapeStatus(); }, 0.2f);
}

// The new shape starts 800 units to the right at 0.6 scale and slides into the container. Returns
// null when the id has no template.
GameObject* BlockShapeSpawner::CreateShapeWithID(Transform& container, int shapeID) {
  auto it = shapeTemplates.find(shapeID);
  if (it == shapeTemplates.end() || !it->second) {
    engine::Log::Errorf("shape ", shapeID, " has no template");
    return nullptr;
  }
  GameObject& go = engine::Instantiate(it->second, &container);
  go.transform().SetLocalScale({0.6f, 0.6f, 1});
  if (auto* rect = go.rectTransform())
    rect->SetAnchoredPosition({800, 0});
  else
    go.transform().SetLocalPosition({800, 0, 0});
  SlideToCentre(go.transform(), 0.3f);
  return &go;
}

void BlockShapeSpawner::AddRandomShapeToContainer(Transform& container) {
  int id = DrawShapeId();
  // A negative id means there is nothing to hand out, and the container stays empty.
  if (id < 0) return;
  CreateShapeWithID(container, id);
}

void BlockShapeSpawner::CheckOnBoardShapeStatus() {
  auto* gameplay = GamePlayBlockPuzzle::Existing();
  if (!gameplay) return;
  std::vector<ShapeInfoBlockPuzzle*> shapes;
  for (const Ref<Transform>& c : ShapeContainers)
    if (ShapeInfoBlockPuzzle* s = ShapeIn(c.get())) shapes.push_back(s);
  if (!gameplay->CanExistingBlocksPlaced(shapes)) gameplay->OnUnableToPlaceShape();
}

void BlockShapeSpawner::SetupPreviousSessionShapes() {
  auto* generator = GameBoardGeneratorBlockPuzzle::Existing();
  if (!generator || !generator->previousSessionData) return;
  const std::vector<int>& ids = generator->previousSessionData->shapeInfo;
  for (size_t i = 0; i < ids.size() && i < ShapeContainers.size(); ++i) {
    // Entry i belongs to container i, so a negative entry leaves its container empty without
    // shifting the ones after it.
    if (ids[i] < 0 || !ShapeContainers[i]) continue;
    // An id without a template ends the restore, and the later containers wait for the next fill.
    if (!CreateShapeWithID(*ShapeContainers[i], ids[i])) return;
  }
}

// Gives one entry per container in order, with -1 for an empty one: shapes 3 and 7 around a gap
// give "3,-1,7". Leaving gaps out would lose which container a shape was in.
std::string BlockShapeSpawner::GetAllOnBoardShapeNames() const {
  std::string out;
  for (size_t i = 0; i < ShapeContainers.size(); ++i) {
    if (i) out += ",";
    ShapeInfoBlockPuzzle* s = ShapeIn(ShapeContainers[i].get());
    out += FormatInt(s ? s->ShapeID : -1);
  }
  return out;
}

}  // namespace blockpuzzle

#pragma once
// The saved block-puzzle session: a game in progress, kept as XML text in the settings store
// under "GameProgress" + the mode's name, written over the "BoardTemplate" document.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/blockpuzzle/data/game_mode.h"
#include "games/blockpuzzle/data/shapes.h"

namespace blockpuzzle {

struct PlacedBomb {
  int rowID = 0;
  int columnID = 0;
  int bombCounter = 0;
  bool operator==(const PlacedBomb&) const = default;
};

struct SessionData {
  GameModeBlockPuzzle currentMode = GameModeBlockPuzzle::CLASSIC;
  // One list per board row, top row first: the blockID of each cell from left to right,
  // -1 for an empty cell (a bomb on an empty cell too).
  std::vector<std::vector<int>> blockGridInfo;
  // The ShapeID offered in each shape container, in container order; -1 for an empty one.
  std::vector<int> shapeInfo;
  int score = 0;
  int totalRescueDone = 0;
  int totalFreeRescueDone = 0;
  std::vector<PlacedBomb> placedBombInfo;  // BLAST and CHALLENGE; row-major order
  int remainingTime = 0;                   // TIMED and CHALLENGE; whole seconds
  int movesCount = 0;

  int RowCount() const { return static_cast<int>(blockGridInfo.size()); }
  int ColumnCount() const { return blockGridInfo.empty() ? 0 : int(blockGridInfo[0].size()); }
  bool operator==(const SessionData&) const = default;
};

// What a stored session may hold; anything outside makes it no session.
struct SessionLimits {
  size_t max_bytes = size_t{256} << 10;
  int min_rows = 3;
  int max_rows = 16;
  int min_columns = 3;
  int max_columns = 16;
  int containers = 3;              // entries of the offered shapes
  int max_shape_id = kMaxShapeId;  // ids on the board and offered: -1 or 0 .. this
  // When set, every id on the board and offered must also pass (the mode's shape list).
  std::function<bool(GameModeBlockPuzzle mode, int shape_id)> is_shape;
  int max_bomb_counter = 9;
  int max_remaining_time = 60;  // the clock's maximum
  // When set, a session of another mode is refused (and logs name this mode's key).
  std::optional<GameModeBlockPuzzle> expected_mode;
};

// Limits that accept exactly the shapes of each mode's list in `catalog` (which must outlive
// the limits).
SessionLimits LimitsForCatalog(const ShapeCatalog& catalog, SessionLimits base = {});

// "GameProgressCLASSIC", "GameProgressTIMED", ...
std::string SessionKey(GameModeBlockPuzzle mode);

class SessionXml {
 public:
  // The session over the built-in copy of content/BoardTemplate.xml.
  static std::string Write(const SessionData& session);
  // The session over `board_template`; none, with a logged error, when the template does not
  // read or lacks one of its elements. Numbers are plain decimal whatever the locale. Bombs
  // are written in BLAST and CHALLENGE only, the clock in TIMED and CHALLENGE only; elsewhere
  // those elements keep the template's content.
  static std::optional<std::string> Write(const SessionData& session,
                                          std::string_view board_template);
  // Reads a stored session strictly: text over the size limit, malformed XML, a document type
  // declaration, a missing element (RemainingTime only in TIMED and CHALLENGE), an unknown mode
  // name, a board with a size outside the limits or rows of unequal length, a cell that is
  // neither -1 nor a known shape id, a bomb off the board, on a cell taken by another bomb or
  // with a counter outside 0 .. max_bomb_counter, a negative count or score, or a clock
  // outside 0 .. max_remaining_time: none, with an error logged that names the reason. A score
  // or count that does not read as a number counts as 0, and an unreadable clock as 60
  // seconds, each with a warning. An offered shape that is neither -1 nor a known shape id
  // reads as -1 (no shape for its container), and missing entries too, with a warning; extra
  // entries are left out.
  static std::optional<SessionData> Read(std::string_view xml, const SessionLimits& limits = {});
  // The built-in template text.
  static std::string_view BoardTemplate();
};

}  // namespace blockpuzzle

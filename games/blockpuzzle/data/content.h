#pragma once
// The block puzzle's authored files on disk (games/blockpuzzle/content below the source root).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "games/blockpuzzle/data/shapes.h"
#include "games/blockpuzzle/data/text_reader.h"

namespace blockpuzzle {

inline constexpr size_t kMaxContentFileBytes = size_t{1} << 20;

// The text of `relative_path` below ContentDir(). None, with a logged error naming the file
// and the reason, for a path that is absolute, empty or climbs with "..", a file that is
// missing or unreadable, or one larger than `max_bytes`.
std::optional<std::string> ReadContentFile(std::string_view relative_path,
                                           size_t max_bytes = kMaxContentFileBytes);

// ReadContentFile as a TextReader for LoadStringTable and LoadTheme.
TextReader ContentReader();

// The shipped shape catalogue (content/shapes.xml); none, logged, when it is missing or bad.
std::optional<ShapeCatalog> LoadShapeCatalog();

}  // namespace blockpuzzle

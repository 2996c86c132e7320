#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace blockpuzzle {

// Supplies the text of a file below the block puzzle's content folder ("strings/strings-en.xml"),
// or none when there is no such file.
using TextReader = std::function<std::optional<std::string>(std::string_view content_path)>;

}  // namespace blockpuzzle

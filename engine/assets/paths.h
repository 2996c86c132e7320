#pragma once
// Where authored content is read from: one root for the whole program.
//
// Content paths are relative to the content root ("games/sorting/ballsort/
// content/levels/Easy.json"); the root is the source tree the program was
// built from. Every reader of authored files resolves its paths here.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder content paths are relative to (no trailing slash).
const std::string& ContentRoot();

// `path` resolved against the content root; an absolute path is kept as it is.
std::string ContentPath(std::string_view path);

// True for a non-empty relative path whose parts are all named: no leading
// '/', no empty, "." or ".." part, no backslash and no NUL. Such a path cannot
// leave the folder it is joined to.
bool IsPlainRelativePath(std::string_view path);

// The file `relative` below the content folder `folder` (itself relative to
// the content root, or absolute). None, with a logged error naming both, when
// `relative` is not a plain relative path.
std::optional<std::string> ContentFile(std::string_view folder, std::string_view relative);

}  // namespace engine

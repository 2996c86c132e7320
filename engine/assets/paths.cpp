/*
 * Turns content-relative paths into full ones by joining them to a root fixed at build time, or to
 * "." when the build defines none. ContentFile first puts the relative part through
 * IsPlainRelativePath, which looks only at the text and never at the disk.
 */
#include "engine/assets/paths.h"

#include "engine/log/log.h"

namespace engine {

const std::string& ContentRoot() {
#ifdef CG_SOURCE_DIR
  static const std::string root = CG_SOURCE_DIR;
#else
  static const std::string root = ".";
#endif
  return root;
}

std::string ContentPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  std::string full = ContentRoot();
  if (path.empty()) return full;
  full += '/';
  full += path;
  return full;
}

bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != path.npos ||
      path.find('\0') != path.npos) {
    return false;
  }
  size_t pos = 0;
  for (;;) {
    size_t slash = path.find('/', pos);
    // For "a//b" the second part starts and ends at index 2, so it is empty and the path is
    // refused; a trailing slash fails the same way.
    std::string_view part = path.substr(pos, slash == path.npos ? path.npos : slash - pos);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == path.npos) return true;
    pos = slash + 1;
  }
}

std::optional<std::string> ContentFile(std::string_view folder, std::string_view relative) {
  if (!IsPlainRelativePath(relative)) {
    Log::Errorf("content file \"", relative, "\" in ", folder, ": not a plain relative path");
    return std::nullopt;
  }
  std::string path = ContentPath(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += relative;
  return path;
}

}  // namespace engine

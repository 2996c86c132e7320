#include "games/blockpuzzle/data/content.h"

#include <fstream>

#include "engine/assets/paths.h"
#include "engine/log/log.h"

namespace blockpuzzle {

std::string ContentDir() { return std::string(CG_SOURCE_DIR) + "/games/blockpuzzle/content"; }

std::optional<std::string> ReadContentFile(std::string_view relative_path, size_t max_bytes) {
  if (!engine::IsPlainRelativePath(relative_path)) {
    engine::Log::Errorf("content file \"", relative_path, "\": not a plain relative path");
    return std::nullopt;
  }
  std::string path = ContentDir() + "/" + std::string(relative_path);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Errorf(path, ": cannot be opened");
    return std::nullopt;
  }
  std::string text;
  char buffer[8192];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > max_bytes) {
      engine::Log::Errorf(path, ": larger than ", max_bytes, " bytes");
      return std::nullopt;
    }
  }
  if (in.bad()) {
    engine::Log::Errorf(path, ": read error");
    return std::nullopt;
  }
  return text;
}

TextReader ContentReader() {
  return [](std::string_view relative_path) { return ReadContentFile(relative_path); };
}

std::optional<ShapeCatalog> LoadShapeCatalog() {
  std::optional<std::string> text = ReadContentFile("shapes.xml", kMaxShapeCatalogBytes);
  if (!text) return std::nullopt;
  return ParseShapeCatalog(*text, "shapes.xml");
}

}  // namespace blockpuzzle

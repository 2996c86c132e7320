/*
 * Reads authored files below one fixed folder, turning each failure into an empty optional; the
 * catalogue loader and the TextReader both go through ReadContentFile.
 */
#include "games/blockpuzzle/data/content.h"

#include "engine/assets/file.h"
#include "engine/assets/paths.h"

namespace blockpuzzle {

namespace {
constexpr const char* kContentFolder = "games/blockpuzzle/content";
}  // namespace

std::optional<std::string> ReadContentFile(std::string_view relative_path, size_t max_bytes) {
  std::optional<std::string> path = engine::ContentFile(kContentFolder, relative_path);
  if (!path) return std::nullopt;
  engine::FileText file = engine::ReadFile(*path, max_bytes);
  if (!file) return std::nullopt;
  return std::move(file.text);
}

TextReader ContentReader() {
  // The lambda supplies the default size limit, since a TextReader is called with a path alone.
  return [](std::string_view relative_path) { return ReadContentFile(relative_path); };
}

std::optional<ShapeCatalog> LoadShapeCatalog() {
  // The catalogue has a size limit of its own.
  std::optional<std::string> text = ReadContentFile("shapes.xml", kMaxShapeCatalogBytes);
  if (!text) return std::nullopt;
  return ParseShapeCatalog(*text, "shapes.xml");
}

}  // namespace blockpuzzle

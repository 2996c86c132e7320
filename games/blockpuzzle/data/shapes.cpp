/*
 * Turns catalogue XML into shapes and two weighted lists, and deals shape ids from a shuffled bag.
 * Parsing walks the top element twice, shapes before lists, because each list entry is checked
 * against the shapes already read. The first error is logged and drops the whole catalogue, so a
 * caller gets a fully checked one or none. A mode maps to one of the two lists, and a bag built
 * from a list refills itself when it runs out.
 */
#include "games/blockpuzzle/data/shapes.h"

#include <algorithm>
#include <set>

#include "engine/assets/xml_untrusted.h"
#include "engine/log/log.h"
#include "games/blockpuzzle/data/number_format.h"
#include "games/blockpuzzle/data/shuffle.h"

namespace blockpuzzle {
namespace {

// "r-c r-c ..." into cells; false with the reason on any bad or repeated cell.
bool ParseCells(std::string_view text, std::vector<ShapeBlock>* cells, std::string* reason) {
  // Used only to spot repeats; the cells themselves go into the vector, which keeps their written
  // order.
  std::set<std::pair<int, int>> seen;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r') {
      ++pos;
      continue;
    }
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' &&
           text[end] != '\r') {
      ++end;
    }
    std::string_view item = text.substr(pos, end - pos);
    pos = end;
    // Splits at the first dash, so "1-2" gives row 1, column 2. With no dash, or a leading one as
    // in "-1-0", both numbers stay unset and the cell is refused below.
    size_t dash = item.find('-');
    std::optional<int> row, column;
    if (dash != std::string_view::npos && dash > 0) {
      row = ParseInt(item.substr(0, dash));
      column = ParseInt(item.substr(dash + 1));
    }
    // The sign checks refuse forms such as "+1-2" and "0--1" whatever ParseInt makes of them. The
    // unset test must come first: it ends the condition before the substr calls when there is no
    // dash.
    if (!row || !column || item.substr(0, dash).find_first_of("+-") != std::string_view::npos ||
        item.substr(dash + 1).find_first_of("+-") != std::string_view::npos) {
      *reason = "cell \"" + std::string(item) + "\" is not row-column";
      return false;
    }
    // With a span of 5, "4-4" is accepted and "5-0" is refused.
    if (*row < 0 || *row >= kMaxShapeSpan || *column < 0 || *column >= kMaxShapeSpan) {
      *reason = "cell \"" + std::string(item) + "\" lies outside 0-0 .. " +
                std::to_string(kMaxShapeSpan - 1) + "-" + std::to_string(kMaxShapeSpan - 1);
      return false;
    }
    if (!seen.insert({*row, *column}).second) {
      *reason = "cell \"" + std::string(item) + "\" is given twice";
      return false;
    }
    // Order matters: the first cell pushed becomes the shape's anchor, which firstBlock() and the
    // start offsets read.
    cells->push_back({*row, *column});
  }
  // Reached with empty or blank text. Refusing it here is what lets firstBlock() call front()
  // without a check.
  if (cells->empty()) {
    *reason = "the shape has no cells";
    return false;
  }
  return true;
}

// Appends one shape to the catalogue only after its id, sprite and cells have all passed, so a
// refused element leaves the catalogue unchanged.
bool ReadShape(pugi::xml_node n, std::string_view source, ShapeCatalog* catalog) {
  std::optional<int> id = ParseInt(n.attribute("id").value());
  if (!id || *id < 0 || *id > kMaxShapeId) {
    engine::Log::Errorf(source, ": a shape at offset ", n.offset_debug(), " has id ",
                        engine::Log::Quote(n.attribute("id").value()), ", not 0 .. ", kMaxShapeId);
    return false;
  }
  // Looks only at shapes read so far, so of two elements with the same id the later one is
  // reported.
  if (catalog->Find(*id)) {
    engine::Log::Errorf(source, ": shape id ", *id, " is used twice");
    return false;
  }
  ShapeLayout shape;
  shape.ShapeID = *id;
  shape.sprite = n.attribute("sprite").value();
  if (shape.sprite.empty()) {
    engine::Log::Errorf(source, ": shape ", *id, " has no sprite");
    return false;
  }
  std::string reason;
  if (!ParseCells(n.attribute("cells").value(), &shape.ShapeBlocks, &reason)) {
    engine::Log::Errorf(source, ": shape ", *id, ": ", reason);
    return false;
  }
  catalog->shapes.push_back(std::move(shape));
  return true;
}

// Reads one list's entries into `out`. The catalogue must already hold every shape, since an id it
// can't find is an error. On failure `out` may keep the entries read before the bad one; the
// caller then discards the whole catalogue.
bool ReadList(pugi::xml_node list, std::string_view source, const ShapeCatalog& catalog,
              std::vector<ShapeBlockSpawn>* out) {
  std::string_view name = list.attribute("name").value();
  std::set<int> seen;
  bool any_weight = false;
  for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling()) {
    // Skips comments and stray text between the entries.
    if (n.type() != pugi::node_element) continue;
    if (std::string_view(n.name()) != "Spawn") {
      engine::Log::Errorf(source, ": list ", name, " holds an unexpected element ",
                          engine::Log::Quote(n.name()));
      return false;
    }
    std::optional<int> id = ParseInt(n.attribute("id").value());
    if (!id || !catalog.Find(*id)) {
      engine::Log::Errorf(source, ": list ", name, " names shape ",
                          engine::Log::Quote(n.attribute("id").value()), ", which does not exist");
      return false;
    }
    if (!seen.insert(*id).second) {
      engine::Log::Errorf(source, ": list ", name, " names shape ", *id, " twice");
      return false;
    }
    // The default of 1 applies only when the attribute is absent. One that is present but
    // unreadable replaces it with no value and is refused below.
    std::optional<int> weight = 1;
    if (pugi::xml_attribute w = n.attribute("weight")) weight = ParseInt(w.value());
    if (!weight || *weight < 0 || *weight > kMaxSpawnWeight) {
      engine::Log::Errorf(source, ": list ", name, ": shape ", *id, " has weight ",
                          engine::Log::Quote(n.attribute("weight").value()), ", not 0 .. ",
                          kMaxSpawnWeight);
      return false;
    }
    // A weight of 0 is allowed for single entries: the shape stays in the list, so IsActive
    // accepts it, but a bag gets no copies of it.
    any_weight = any_weight || *weight > 0;
    out->push_back({*id, *weight});
  }
  // An empty list ends here too, as no entry has set the flag.
  if (!any_weight) {
    engine::Log::Errorf(source, ": list ", name, " has no shape with a positive weight");
    return false;
  }
  return true;
}

}  // namespace

// Counts from row 0, not from the first used row: cells 1-0 and 2-0 give 3 rows. A shape without
// cells gives 0.
int ShapeLayout::RowCount() const {
  int rows = 0;
  for (const ShapeBlock& b : ShapeBlocks) rows = std::max(rows, b.rowID + 1);
  return rows;
}

int ShapeLayout::ColumnCount() const {
  int columns = 0;
  for (const ShapeBlock& b : ShapeBlocks) columns = std::max(columns, b.columnID + 1);
  return columns;
}

// A linear search. The pointer refers into `shapes`, so adding or removing shapes can leave it
// dangling.
const ShapeLayout* ShapeCatalog::Find(int shape_id) const {
  for (const ShapeLayout& shape : shapes) {
    if (shape.ShapeID == shape_id) return &shape;
  }
  return nullptr;
}

// Returns a reference into this catalogue, not a copy, so it must not outlive the catalogue.
const std::vector<ShapeBlockSpawn>& ShapeCatalog::ActiveList(GameModeBlockPuzzle mode) const {
  return UsesPlusShapes(mode) ? shapeBlockList_Plus : shapeBlockList;
}

bool ShapeCatalog::IsActive(GameModeBlockPuzzle mode, int shape_id) const {
  const std::vector<ShapeBlockSpawn>& list = ActiveList(mode);
  return std::any_of(list.begin(), list.end(),
                     [&](const ShapeBlockSpawn& s) { return s.BlockID == shape_id; });
}

std::optional<ShapeCatalog> ParseShapeCatalog(std::string_view xml, std::string_view source) {
  pugi::xml_document doc;
  std::string reason;
  if (!engine::ParseUntrustedXml(doc, xml, kMaxShapeCatalogBytes, &reason)) {
    engine::Log::Errorf(source, ": ", reason);
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "ShapeLayouts") {
    engine::Log::Errorf(source, ": the top element is ", engine::Log::Quote(root.name()),
                        ", not \"ShapeLayouts\"");
    return std::nullopt;
  }
  ShapeCatalog catalog;
  // Shapes first, so that lists may come anywhere in the file.
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    // Comments and text at the top level are ignored; any other element that is neither a shape
    // nor a list is an error.
    if (n.type() != pugi::node_element) continue;
    std::string_view name = n.name();
    if (name == "Shape") {
      if (!ReadShape(n, source, &catalog)) return std::nullopt;
    } else if (name != "ShapeList") {
      engine::Log::Errorf(source, ": unexpected element ", engine::Log::Quote(name), " at offset ",
                          n.offset_debug());
      return std::nullopt;
    }
  }
  bool have_list = false;
  bool have_plus = false;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || std::string_view(n.name()) != "ShapeList") continue;
    std::string_view name = n.attribute("name").value();
    // Points at the flag for the named list, or is null for an unknown name. The same pointer
    // later selects the vector to fill, so the duplicate check and the destination can't disagree.
    bool* have = name == "shapeBlockList"        ? &have_list
                 : name == "shapeBlockList_Plus" ? &have_plus
                                                 : nullptr;
    if (!have) {
      engine::Log::Errorf(source, ": unknown shape list ", engine::Log::Quote(name));
      return std::nullopt;
    }
    if (*have) {
      engine::Log::Errorf(source, ": shape list ", name, " is given twice");
      return std::nullopt;
    }
    *have = true;
    std::vector<ShapeBlockSpawn>* out =
        &have_list == have ? &catalog.shapeBlockList : &catalog.shapeBlockList_Plus;
    if (!ReadList(n, source, catalog, out)) return std::nullopt;
  }
  // When both lists are missing, the message names shapeBlockList only.
  if (!have_list || !have_plus) {
    engine::Log::Errorf(source, ": shape list ",
                        have_list ? "shapeBlockList_Plus" : "shapeBlockList", " is missing");
    return std::nullopt;
  }
  return catalog;
}

// The bag starts empty; the first Draw fills it, so construction uses no random numbers.
ShapeBag::ShapeBag(std::vector<ShapeBlockSpawn> list, int pool_count)
    : list_(std::move(list)), pool_count_(pool_count) {}

// Drops any ids still undrawn before refilling. With pool_count 1 and entries 3 (weight 2) and 5
// (weight 1), the pool is 3, 3, 5 before the shuffle.
void ShapeBag::Rebuild(engine::RandomSource& random) {
  pool_.clear();
  for (const ShapeBlockSpawn& entry : list_) {
    // Multiplies in long long so that a large pool count can't overflow int. The loop below caps
    // each entry at 100000 copies.
    long long copies = static_cast<long long>(pool_count_) * entry.spawnProbability;
    for (long long i = 0; i < copies && i < 100000; ++i) pool_.push_back(entry.BlockID);
  }
  Shuffle(std::span<int>(pool_), random);
}

// Draws without replacement, so each shape comes up exactly as often as it has copies before the
// bag is refilled.
int ShapeBag::Draw(engine::RandomSource& random) {
  if (pool_.empty()) Rebuild(random);
  // Still empty after a rebuild means that no entry gives a copy, for example when all weights are
  // 0.
  if (pool_.empty()) return -1;
  int id = pool_.front();
  // Removing the front shifts the rest forward, so pool() keeps showing the next id first.
  pool_.erase(pool_.begin());
  return id;
}

}  // namespace blockpuzzle

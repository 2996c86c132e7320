/*
 * Turns a game in progress into XML and back. Writing fills a copy of a board template, so the
 * layout of the document comes from the template and the values from the session. Reading goes
 * through Reader, which checks each value against SessionLimits and either returns a complete
 * session or leaves one reason for the log. Damage to the mode, the board, the bombs or the sign
 * of a count refuses the whole session, while unreadable offered shapes and counts are replaced by
 * defaults with a warning.
 */
#include "games/blockpuzzle/data/session.h"

#include <set>
#include <sstream>
#include <utility>

#include "engine/assets/xml_untrusted.h"
#include "engine/log/log.h"
#include "games/blockpuzzle/data/board_template_text.h"
#include "games/blockpuzzle/data/number_format.h"

namespace blockpuzzle {
namespace {

// Write checks for each of these before it changes anything and can then look them up without
// testing again. A template needs them all, including PlacedBombs and RemainingTime for modes that
// use neither.
constexpr const char* kTemplateElements[] = {
    "ModeName",    "BlockData",     "ShapeInfo", "Score", "TotalRescueDone", "TotalFreeRescueDone",
    "PlacedBombs", "RemainingTime", "MovesCount"};

// {4,-1,7} becomes "4,-1,7", the form ReadIds and ReadShapes split again; an empty list gives an
// empty text.
std::string JoinInts(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += FormatInt(values[i]);
  }
  return out;
}

void SetText(pugi::xml_node element, const std::string& text) { element.text().set(text.c_str()); }

// Looks up the first match afresh each time, because a removed node can no longer lead to its
// sibling. Children with other names stay.
void RemoveChildren(pugi::xml_node element, const char* name) {
  while (pugi::xml_node child = engine::ChildElement(element, name)) element.remove_child(child);
}

// Reads one session; on a refusal `error` holds the reason.
class Reader {
 public:
  // Neither argument is copied: the limits and the error string must outlive the reader.
  Reader(const SessionLimits& limits, std::string* error) : limits_(limits), error_(error) {}

  // The order is part of the checks. The mode comes first because it decides which shape ids are
  // valid and which extra elements are read, and the bombs come after the board because their
  // positions are checked against its size.
  std::optional<SessionData> Read(std::string_view xml) {
    pugi::xml_document doc;
    if (!engine::ParseUntrustedXml(doc, xml, limits_.max_bytes, error_)) return std::nullopt;
    root_ = doc.document_element();
    SessionData s;
    // The chain stops at the first failure, so `error` names the earliest problem.
    if (!ReadMode(&s) || !ReadBoard(s.currentMode, &s.blockGridInfo) ||
        !ReadShapes(s.currentMode, &s.shapeInfo) || !ReadCount("Score", &s.score) ||
        !ReadCount("TotalRescueDone", &s.totalRescueDone) ||
        !ReadCount("TotalFreeRescueDone", &s.totalFreeRescueDone) ||
        !ReadCount("MovesCount", &s.movesCount)) {
      return std::nullopt;
    }
    // In a mode without bombs or clock these elements are ignored, whatever they hold, and the
    // session keeps its default values.
    if (HasBombs(s.currentMode) && !ReadBombs(s, &s.placedBombInfo)) return std::nullopt;
    if (HasClock(s.currentMode) && !ReadClock(&s.remainingTime)) return std::nullopt;
    return s;
  }

 private:
  // Returns false so that a check can record its reason and leave in one statement.
  bool Fail(std::string reason) {
    *error_ = std::move(reason);
    return false;
  }

  bool Element(const char* name, pugi::xml_node* out) {
    *out = engine::ChildElement(root_, name);
    return *out ? true : Fail(std::string("\"") + name + "\" is missing");
  }

  bool ReadMode(SessionData* s) {
    pugi::xml_node e;
    if (!Element("ModeName", &e)) return false;
    std::optional<GameModeBlockPuzzle> mode = ParseModeName(e.text().get());
    if (!mode) return Fail(engine::Log::Quote(e.text().get()) + " is not a mode name");
    // Stops a session stored under one mode's key from being restored as another mode.
    if (limits_.expected_mode && *mode != *limits_.expected_mode) {
      return Fail("the session is for mode " + std::string(ModeName(*mode)));
    }
    s->currentMode = *mode;
    return true;
  }

  // The numeric range is tested first; `is_shape` is optional, and without it any id from 0 to
  // max_shape_id passes.
  bool IsShapeId(GameModeBlockPuzzle mode, int id) const {
    if (id < 0 || id > limits_.max_shape_id) return false;
    return !limits_.is_shape || limits_.is_shape(mode, id);
  }

  // Comma-separated ids, each -1 or a shape of the mode.
  bool ReadIds(GameModeBlockPuzzle mode, std::string_view text, const std::string& what,
               std::vector<int>* out) {
    // Each pass reads the text up to the next comma. An empty item is no number, so "3,,5", a
    // trailing comma and an empty row are all refused.
    size_t pos = 0;
    while (true) {
      size_t comma = text.find(',', pos);
      std::string_view item =
          text.substr(pos, comma == std::string_view::npos ? text.npos : comma - pos);
      std::optional<int> id = ParseInt(item);
      if (!id) return Fail(what + " holds " + engine::Log::Quote(item) + ", which is not a number");
      if (*id != -1 && !IsShapeId(mode, *id)) {
        return Fail(what + " holds " + FormatInt(*id) + ", which is no shape of " +
                    std::string(ModeName(mode)));
      }
      out->push_back(*id);
      // More entries than any board can have would already be refused; stop early.
      if (out->size() > size_t(std::max(limits_.max_columns, limits_.containers))) {
        return Fail(what + " has too many entries");
      }
      if (comma == std::string_view::npos) return true;
      pos = comma + 1;
    }
  }

  bool ReadBoard(GameModeBlockPuzzle mode, std::vector<std::vector<int>>* rows) {
    pugi::xml_node data;
    if (!Element("BlockData", &data)) return false;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
      // Skips comments, text and elements with other names; they do not count as rows.
      if (row.type() != pugi::node_element || std::string_view(row.name()) != "Row") continue;
      // Tested before the row is parsed, so no more than max_rows rows are ever read.
      if (int(rows->size()) >= limits_.max_rows) {
        return Fail("the board has more than " + FormatInt(limits_.max_rows) + " rows");
      }
      std::vector<int> cells;
      if (!ReadIds(mode, row.text().get(), "row " + FormatInt(rows->size()), &cells)) {
        return false;
      }
      int columns = int(cells.size());
      // Row 0 sets the width and the later rows must match it, which keeps the grid rectangular
      // for code that takes the column count from one row.
      if (!rows->empty() && columns != int(rows->front().size())) {
        return Fail("row " + FormatInt(rows->size()) + " has " + FormatInt(columns) +
                    " cells, row 0 has " + FormatInt(rows->front().size()));
      }
      if (columns < limits_.min_columns || columns > limits_.max_columns) {
        return Fail("the board has " + FormatInt(columns) + " columns, not " +
                    FormatInt(limits_.min_columns) + " .. " + FormatInt(limits_.max_columns));
      }
      rows->push_back(std::move(cells));
    }
    // The upper limit was enforced in the loop, so the lower one is all that is left to check. A
    // BlockData without rows ends here when min_rows is above 0.
    if (int(rows->size()) < limits_.min_rows) {
      return Fail("the board has " + FormatInt(rows->size()) + " rows, not " +
                  FormatInt(limits_.min_rows) + " .. " + FormatInt(limits_.max_rows));
    }
    return true;
  }

  // The offered shapes, one entry per container. A bad entry (not a number, or no shape of
  // the mode) restores no shape for its container, which the refill deals with as for any
  // empty container; the board, the counters and the other shapes are kept.
  bool ReadShapes(GameModeBlockPuzzle mode, std::vector<int>* shapes) {
    pugi::xml_node e;
    if (!Element("ShapeInfo", &e)) return false;
    std::string_view text = e.text().get();
    // Starts with -1, no shape, in each container, so an entry that is missing or rejected below
    // needs no further handling.
    shapes->assign(static_cast<size_t>(std::max(limits_.containers, 0)), -1);
    int entries = 0;
    // The comparison includes the end of the text, so a trailing comma counts as one more, empty
    // entry. For "4,7" pos goes 0, 2, 4 and stops with 2 entries; an empty text gives 1.
    for (size_t pos = 0; pos <= text.size(); ++entries) {
      size_t comma = std::min(text.find(',', pos), text.size());
      std::string_view item = text.substr(pos, comma - pos);
      pos = comma + 1;
      if (entries >= limits_.containers) continue;  // counted, not read
      std::string which = "ShapeInfo entry " + FormatInt(entries);
      std::optional<int> id = ParseInt(item);
      if (!id) {
        engine::Log::Warningf(Source(), ": ", which, " ", engine::Log::Quote(item),
                              " is not a number; that container gets a new shape");
      } else if (*id != -1 && !IsShapeId(mode, *id)) {
        engine::Log::Warningf(Source(), ": ", which, " holds ", *id, ", which is no shape of ",
                              ModeName(mode), "; that container gets a new shape");
      } else {
        (*shapes)[static_cast<size_t>(entries)] = *id;
      }
    }
    // Too many or too few entries cause a warning at most; the result has one element per
    // container either way.
    if (entries != limits_.containers) {
      engine::Log::Warningf(Source(), ": ShapeInfo has ", entries, " entries for ",
                            limits_.containers, " containers; the shapes missing are new");
    }
    return true;
  }

  // A count or score: 0 when it does not read; a negative value refuses the session.
  bool ReadCount(const char* name, int* out) {
    pugi::xml_node e;
    if (!Element(name, &e)) return false;
    std::optional<int> value = ParseInt(e.text().get());
    if (!value) {
      engine::Log::Warningf(Source(), ": ", name, " ", engine::Log::Quote(e.text().get()),
                            " is not a number; reading 0");
      value = 0;
    }
    // An unreadable count has become 0 by now, so this refuses numbers that were really written as
    // negative.
    if (*value < 0) return Fail(std::string(name) + " is negative");
    *out = *value;
    return true;
  }

  bool ReadClock(int* out) {
    pugi::xml_node e;
    if (!Element("RemainingTime", &e)) return false;
    std::optional<int> value = ParseInt(e.text().get());
    if (!value) {
      engine::Log::Warningf(Source(), ": RemainingTime ", engine::Log::Quote(e.text().get()),
                            " is not a number; reading 60");
      // The fallback goes through the range check below like a stored value, so max_remaining_time
      // must be at least 60 for it to be accepted.
      value = 60;
    }
    if (*value < 0 || *value > limits_.max_remaining_time) {
      return Fail("RemainingTime " + FormatInt(*value) + " lies outside 0 .. " +
                  FormatInt(limits_.max_remaining_time));
    }
    *out = *value;
    return true;
  }

  bool ReadBombs(const SessionData& s, std::vector<PlacedBomb>* bombs) {
    pugi::xml_node list = engine::ChildElement(root_, "PlacedBombs");
    // Unlike the elements fetched through Element, this list may be absent.
    if (!list) return true;  // no bombs
    std::set<std::pair<int, int>> cells;
    for (pugi::xml_node b = list.first_child(); b; b = b.next_sibling()) {
      if (b.type() != pugi::node_element || std::string_view(b.name()) != "Bomb") continue;
      // A missing attribute yields an empty text in pugixml, which ParseInt rejects, so absent and
      // malformed values meet in the one check below.
      std::optional<int> row = ParseInt(b.attribute("rowID").value());
      std::optional<int> column = ParseInt(b.attribute("columnID").value());
      std::optional<int> counter = ParseInt(b.attribute("bombCounter").value());
      std::string which = "bomb " + FormatInt(bombs->size());
      if (!row || !column || !counter) {
        return Fail(which + " lacks a numeric rowID, columnID or bombCounter");
      }
      // Rows and columns count from 0: on a board of 8 rows, row 7 is the last one accepted.
      if (*row < 0 || *row >= s.RowCount() || *column < 0 || *column >= s.ColumnCount()) {
        return Fail(which + " at row " + FormatInt(*row) + ", column " + FormatInt(*column) +
                    " lies off the " + FormatInt(s.RowCount()) + " x " +
                    FormatInt(s.ColumnCount()) + " board");
      }
      if (*counter < 0 || *counter > limits_.max_bomb_counter) {
        return Fail(which + " has counter " + FormatInt(*counter) + ", not 0 .. " +
                    FormatInt(limits_.max_bomb_counter));
      }
      // The insertion reports false when the cell is already in the set, which allows one bomb per
      // cell.
      if (!cells.insert({*row, *column}).second) {
        return Fail(which + " shares row " + FormatInt(*row) + ", column " + FormatInt(*column) +
                    " with another bomb");
      }
      bombs->push_back({*row, *column, *counter});
    }
    return true;
  }

 public:
  // Names the session in log lines. It uses the limits alone, so it also works after Read has
  // failed.
  std::string Source() const {
    return limits_.expected_mode ? SessionKey(*limits_.expected_mode) : "saved session";
  }

 private:
  const SessionLimits& limits_;
  std::string* error_;
  // Points into the document local to Read, so it is valid while Read runs and no longer.
  pugi::xml_node root_;
};

}  // namespace

SessionLimits LimitsForCatalog(const ShapeCatalog& catalog, SessionLimits base) {
  // The catalogue is captured by reference and must live as long as the returned limits or any
  // copy of them. The other limits are kept as they came in `base`.
  base.is_shape = [&catalog](GameModeBlockPuzzle mode, int id) {
    return catalog.IsActive(mode, id);
  };
  return base;
}

std::string SessionKey(GameModeBlockPuzzle mode) {
  // For CLASSIC this gives "GameProgressCLASSIC". Changing the prefix or a mode name would leave
  // earlier saved sessions under keys that are no longer looked up.
  return "GameProgress" + std::string(ModeName(mode));
}

std::string_view SessionXml::BoardTemplate() { return detail::kBoardTemplateText; }

// Uses the built-in template and returns an empty text if the write fails, so callers must not
// store the result without checking it.
std::string SessionXml::Write(const SessionData& session) {
  std::optional<std::string> text = Write(session, BoardTemplate());
  return text ? *text : std::string();
}

std::optional<std::string> SessionXml::Write(const SessionData& session,
                                             std::string_view board_template) {
  pugi::xml_document doc;
  std::string reason;
  // The template passes through the same parser as a saved session, with a limit of 65536 bytes.
  if (!engine::ParseUntrustedXml(doc, board_template, size_t{64} << 10, &reason)) {
    engine::Log::Errorf("BoardTemplate: ", reason, "; the session is not written");
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  for (const char* name : kTemplateElements) {
    if (!engine::ChildElement(root, name)) {
      engine::Log::Errorf("BoardTemplate: \"", name, "\" is missing; the session is not written");
      return std::nullopt;
    }
  }
  const GameModeBlockPuzzle mode = session.currentMode;
  SetText(engine::ChildElement(root, "ModeName"), std::string(ModeName(mode)));
  pugi::xml_node block_data = engine::ChildElement(root, "BlockData");
  // Clears the template's own rows; otherwise the session's rows would be added after them and the
  // board would read back too tall.
  RemoveChildren(block_data, "Row");
  for (const std::vector<int>& row : session.blockGridInfo) {
    SetText(block_data.append_child("Row"), JoinInts(row));
  }
  SetText(engine::ChildElement(root, "ShapeInfo"), JoinInts(session.shapeInfo));
  SetText(engine::ChildElement(root, "Score"), FormatInt(session.score));
  SetText(engine::ChildElement(root, "TotalRescueDone"), FormatInt(session.totalRescueDone));
  SetText(engine::ChildElement(root, "TotalFreeRescueDone"),
          FormatInt(session.totalFreeRescueDone));
  // For other modes the template's bombs stay in the text, which does no harm as Reader skips the
  // element there. The same goes for RemainingTime below.
  if (HasBombs(mode)) {
    pugi::xml_node bombs = engine::ChildElement(root, "PlacedBombs");
    RemoveChildren(bombs, "Bomb");
    for (const PlacedBomb& bomb : session.placedBombInfo) {
      pugi::xml_node e = bombs.append_child("Bomb");
      e.append_attribute("rowID").set_value(FormatInt(bomb.rowID).c_str());
      e.append_attribute("columnID").set_value(FormatInt(bomb.columnID).c_str());
      e.append_attribute("bombCounter").set_value(FormatInt(bomb.bombCounter).c_str());
    }
  }
  if (HasClock(mode)) {
    SetText(engine::ChildElement(root, "RemainingTime"), FormatInt(session.remainingTime));
  }
  SetText(engine::ChildElement(root, "MovesCount"), FormatInt(session.movesCount));
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, which keeps the saved text short.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

std::optional<SessionData> SessionXml::Read(std::string_view xml, const SessionLimits& limits) {
  std::string error;
  // The reader fills `error` through the pointer, so the string is declared first and outlives it.
  Reader reader(limits, &error);
  std::optional<SessionData> session = reader.Read(xml);
  // Each refusal is logged here, once, with its source and reason; the caller just sees an empty
  // optional.
  if (!session) engine::Log::Errorf(reader.Source(), ": ", error, "; no session is restored");
  return session;
}

}  // namespace blockpuzzle

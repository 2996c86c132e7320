/*
 * Turns level JSON into a LevelGroup in two steps: ParseLevel checks the shape of an entry, then
 * CheckLevel applies the game's LevelRules to the result. ReadLevelFile loads the text and passes
 * it to ReadLevelText, which settles whole-file problems first and then walks the entries,
 * dropping the ones that fail and renumbering the rest. Callers learn about problems from the log
 * and from the counts in LevelReadResult.
 */
#include "games/sorting/kit/levels/level_reader.h"

#include <map>
#include <optional>

#include "engine/assets/file.h"
#include "engine/assets/json.h"
#include "engine/log/log.h"

namespace sortlevels {

using engine::JsonValue;
using engine::Log;
namespace {

// Level files nest six deep; anything far deeper is refused before parsing.
constexpr size_t kMaxNesting = 32;

// Reads one level object. Returns false with `reason` set when its shape is
// wrong; a missing member reads as 0 or an empty list.
bool ParseLevel(const JsonValue& entry, Level& level, bool& no_readable, std::string& reason) {
  // On this exit level.no is still 0, so the caller's log line shows "no 0" beside the position.
  if (!entry.isObject()) {
    reason = "is not a JSON object";
    return false;
  }
  no_readable = true;
  // A missing "no" leaves 0 and counts as readable, while one that is present but not an int
  // clears the flag. Neither rejects the level, since the number is replaced later anyway.
  if (JsonValue no = entry["no"]; no.present()) {
    if (std::optional<int> n = no.Peek<int>()) {
      level.no = *n;
    } else {
      no_readable = false;
    }
  }
  JsonValue map = entry["map"];
  // A level without "map" has an acceptable shape here; CheckLevel turns it down for having no
  // tubes.
  if (!map.present()) return true;
  if (!map.isArray()) {
    reason = "has a \"map\" that is not an array";
    return false;
  }
  level.map.reserve(map.size());
  int t = 0;
  for (const JsonValue& tube : map.items()) {
    ++t;
    if (!tube.isObject()) {
      reason = Log::Join("tube ", t, " is not a JSON object");
      return false;
    }
    LevelColumn column;
    // A tube without "values" is still pushed below as an empty tube, so the tubes after it keep
    // their place in the layout.
    if (JsonValue values = tube["values"]; values.present()) {
      if (!values.isArray()) {
        reason = Log::Join("tube ", t, " has \"values\" that are not an array");
        return false;
      }
      column.values.reserve(values.size());
      for (const JsonValue& v : values.items()) {
        // Peek gives no value for 0.5, for "0" in quotes or for a number too large for int, so ids
        // are not rounded or converted.
        std::optional<int> id = v.Peek<int>();
        if (!id) {
          reason = Log::Join("tube ", t,
                             " holds a value that is not a whole number: ", Log::Quote(v.Dump()));
          return false;
        }
        column.values.push_back(*id);
      }
    }
    level.map.push_back(std::move(column));
  }
  return true;
}

}  // namespace

std::string CheckLevel(const Level& level, const LevelRules& rules) {
  if (level.map.empty()) return "has no tubes";
  if (static_cast<int>(level.map.size()) > rules.max_tubes) {
    return Log::Join("has ", level.map.size(), " tubes, more than ", rules.max_tubes);
  }
  // Counts each id over all tubes together. The map is ordered, so when several ids have a wrong
  // count the lowest one is reported.
  std::map<int, int> count;
  for (size_t t = 0; t < level.map.size(); ++t) {
    const auto& values = level.map[t].values;
    if (static_cast<int>(values.size()) > rules.capacity) {
      return Log::Join("tube ", t + 1, " holds ", values.size(), " values, more than the capacity ",
                       rules.capacity);
    }
    for (int v : values) {
      // Checked before counting, so the map holds valid ids alone. With colour_count 12, id 11
      // passes and 12 does not.
      if (v < 0 || v >= rules.colour_count) {
        return Log::Join("tube ", t + 1, " holds group id ", v, ", outside 0..",
                         rules.colour_count - 1);
      }
      ++count[v];
    }
  }
  // Without this test a level of nothing but empty tubes would pass, because the loop below would
  // have no id to check.
  if (count.empty()) return "holds no colour";
  for (auto [id, n] : count) {
    // The total matters, not the spread: with capacity 4, tubes [0,1], [1,0,1,0] and [1,0] hold
    // four of each id and pass.
    if (n != rules.capacity) {
      return Log::Join("group id ", id, " appears ", n, " times instead of ", rules.capacity);
    }
  }
  return {};
}

LevelReadResult ReadLevelText(std::string_view text, std::string_view source,
                              const LevelRules& rules) {
  LevelReadResult result;
  // Clears levels gathered so far and resets readable, so a failure halfway through leaves no
  // partial group behind.
  auto file_error = [&](std::string_view reason) {
    Log::Errorf("Level file '", source, "' ", reason, "; its mode has no levels");
    ++result.errors;
    result.group.levels.clear();
    result.readable = false;
  };
  try {
    // Repeated here because text can also arrive without going through ReadLevelFile. A text of
    // exactly the limit is accepted.
    if (text.size() > kMaxLevelFileBytes) {
      file_error(
          Log::Join("is ", text.size(), " bytes, more than the limit of ", kMaxLevelFileBytes));
      return result;
    }
    // Runs before the parser so that deep nesting is reported under its own reason and not as
    // malformed JSON.
    if (engine::JsonNestsDeeperThan(text, kMaxNesting)) {
      file_error(Log::Join("nests deeper than ", kMaxNesting, " levels"));
      return result;
    }
    std::optional<engine::JsonDocument> doc = engine::JsonDocument::Parse(
        text, std::string(source), {.max_depth = kMaxNesting, .quiet = true});
    if (!doc) {
      file_error("is not valid JSON (malformed or truncated)");
      return result;
    }
    if (!doc->root().isObject()) {
      file_error("is not a JSON object");
      return result;
    }
    // From here the file counts as readable. The two checks on "levels" therefore log directly,
    // since file_error would set the flag back to false.
    result.readable = true;
    JsonValue levels = doc->root()["levels"];
    if (!levels.present()) {
      Log::Errorf("Level file '", source, "' has no \"levels\" member; its mode has no levels");
      ++result.errors;
      return result;
    }
    if (!levels.isArray()) {
      Log::Errorf("Level file '", source, "' has \"levels\" that are not an array; ",
                  "its mode has no levels");
      ++result.errors;
      return result;
    }
    int position = 0;
    for (const JsonValue& entry : levels.items()) {
      ++position;
      Level level;
      bool no_readable = true;
      std::string reason;
      // CheckLevel sees a level only after its shape was accepted. Its answer lands in the same
      // string, so one test of reason covers both steps.
      if (ParseLevel(entry, level, no_readable, reason)) reason = CheckLevel(level, rules);
      if (!reason.empty()) {
        Log::Errorf("Level file '", source, "': level at position ", position, " (no ", level.no,
                    ") ", reason, "; the level is skipped");
        ++result.errors;
        ++result.skipped;
        continue;
      }
      // Levels are served by their position among the levels kept.
      const int served = static_cast<int>(result.group.levels.size()) + 1;
      if (!no_readable) {
        Log::Errorf("Level file '", source, "': level at position ", position,
                    " has a \"no\" that is not a whole number; it is served as level ", served);
        ++result.errors;
      } else if (level.no != position) {
        Log::Errorf("Level file '", source, "': level at position ", position, " has \"no\" ",
                    level.no, "; it is served as level ", served);
        ++result.errors;
      }
      level.no = served;
      result.group.levels.push_back(std::move(level));
    }
    // A summary of errors already counted, so result.errors stays as it is.
    if (result.skipped > 0) {
      Log::Errorf("Level file '", source, "': ", result.skipped, " of ", position,
                  " levels skipped; the levels after a skipped one move up by one");
    }
  } catch (const std::exception& e) {
    file_error(Log::Join("could not be read: ", Log::Quote(e.what(), 160)));
  } catch (...) {
    file_error("could not be read");
  }
  return result;
}

LevelReadResult ReadLevelFile(const std::string& path, const LevelRules& rules) {
  LevelReadResult result;
  engine::FileText file = engine::ReadFile(path, kMaxLevelFileBytes, engine::OnFileError::Quiet);
  // Each failing case logs one line and leaves the switch, which is what the fixed count of one
  // error after it relies on.
  switch (file.error) {
    case engine::FileError::None:
      return ReadLevelText(file.text, path, rules);
    case engine::FileError::TooLarge:
      Log::Errorf("Level file '", path, "' is larger than the limit of ", kMaxLevelFileBytes,
                  " bytes; its mode has no levels");
      break;
    case engine::FileError::Unreadable:
      Log::Errorf("Level file '", path, "' could not be read; its mode has no levels");
      break;
    case engine::FileError::Missing:
    case engine::FileError::NotAFile:
      Log::Errorf("Level file '", path, "' cannot be opened; its mode has no levels");
      break;
  }
  result.errors = 1;
  return result;
}

// The returned views point at string literals, so they stay valid for the whole run.
std::string_view ModeFileStem(int mode) {
  switch (mode) {
    case 0:
      return "Easy";
    case 1:
      return "Normal";
    case 2:
      return "Hard";
    case 3:
      return "Expert";
    default:
      return {};
  }
}

}  // namespace sortlevels

#include "games/sorting/kit/levels/level_reader.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log/log.h"

namespace sortlevels {

using engine::Log;
namespace {

using nlohmann::json;

// Level files nest six deep; anything far deeper is refused before parsing.
constexpr int kMaxNesting = 32;

bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// A JSON whole number that fits an int.
std::optional<int> AsInt(const json& v) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    int64_t s = v.get<int64_t>();
    if (s < INT_MIN || s > INT_MAX) return std::nullopt;
    return static_cast<int>(s);
  }
  return std::nullopt;
}

// Reads one level object. Returns false with `reason` set when its shape is
// wrong; a missing member reads as 0 or an empty list.
bool ParseLevel(const json& entry, Level& level, bool& no_readable, std::string& reason) {
  if (!entry.is_object()) {
    reason = "is not a JSON object";
    return false;
  }
  no_readable = true;
  if (auto it = entry.find("no"); it != entry.end()) {
    if (auto n = AsInt(*it)) {
      level.no = *n;
    } else {
      no_readable = false;
    }
  }
  auto map = entry.find("map");
  if (map == entry.end()) return true;
  if (!map->is_array()) {
    reason = "has a \"map\" that is not an array";
    return false;
  }
  level.map.reserve(map->size());
  int t = 0;
  for (const json& tube : *map) {
    ++t;
    if (!tube.is_object()) {
      reason = Log::Join("tube ", t, " is not a JSON object");
      return false;
    }
    LevelColumn column;
    if (auto values = tube.find("values"); values != tube.end()) {
      if (!values->is_array()) {
        reason = Log::Join("tube ", t, " has \"values\" that are not an array");
        return false;
      }
      column.values.reserve(values->size());
      for (const json& v : *values) {
        auto id = AsInt(v);
        if (!id) {
          reason = Log::Join("tube ", t,
                             " holds a value that is not a whole number: ", Log::Quote(v.dump()));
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
  std::map<int, int> count;
  for (size_t t = 0; t < level.map.size(); ++t) {
    const auto& values = level.map[t].values;
    if (static_cast<int>(values.size()) > rules.capacity) {
      return Log::Join("tube ", t + 1, " holds ", values.size(), " values, more than the capacity ",
                       rules.capacity);
    }
    for (int v : values) {
      if (v < 0 || v >= rules.colour_count) {
        return Log::Join("tube ", t + 1, " holds group id ", v, ", outside 0..",
                         rules.colour_count - 1);
      }
      ++count[v];
    }
  }
  if (count.empty()) return "holds no colour";
  for (auto [id, n] : count) {
    if (n != rules.capacity) {
      return Log::Join("group id ", id, " appears ", n, " times instead of ", rules.capacity);
    }
  }
  return {};
}

LevelReadResult ReadLevelText(std::string_view text, std::string_view source,
                              const LevelRules& rules) {
  LevelReadResult result;
  auto file_error = [&](std::string_view reason) {
    Log::Errorf("Level file '", source, "' ", reason, "; its mode has no levels");
    ++result.errors;
    result.group.levels.clear();
    result.readable = false;
  };
  try {
    if (text.size() > kMaxLevelFileBytes) {
      file_error(
          Log::Join("is ", text.size(), " bytes, more than the limit of ", kMaxLevelFileBytes));
      return result;
    }
    if (NestsTooDeep(text)) {
      file_error(Log::Join("nests deeper than ", kMaxNesting, " levels"));
      return result;
    }
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      file_error("is not valid JSON (malformed or truncated)");
      return result;
    }
    if (!doc.is_object()) {
      file_error("is not a JSON object");
      return result;
    }
    result.readable = true;
    auto levels = doc.find("levels");
    if (levels == doc.end()) {
      Log::Errorf("Level file '", source, "' has no \"levels\" member; its mode has no levels");
      ++result.errors;
      return result;
    }
    if (!levels->is_array()) {
      Log::Errorf("Level file '", source, "' has \"levels\" that are not an array; ",
                  "its mode has no levels");
      ++result.errors;
      return result;
    }
    int position = 0;
    for (const json& entry : *levels) {
      ++position;
      Level level;
      bool no_readable = true;
      std::string reason;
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
  std::string text;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Log::Errorf("Level file '", path, "' cannot be opened; its mode has no levels");
      result.errors = 1;
      return result;
    }
    // Read at most one byte past the limit, so an oversized file is refused
    // without loading all of it.
    text.resize(kMaxLevelFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
      Log::Errorf("Level file '", path, "' could not be read; its mode has no levels");
      result.errors = 1;
      return result;
    }
  } catch (...) {
    Log::Errorf("Level file '", path, "' could not be read; its mode has no levels");
    result.errors = 1;
    return result;
  }
  if (text.size() > kMaxLevelFileBytes) {
    Log::Errorf("Level file '", path, "' is larger than the limit of ", kMaxLevelFileBytes,
                " bytes; its mode has no levels");
    result.errors = 1;
    return result;
  }
  return ReadLevelText(text, path, rules);
}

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

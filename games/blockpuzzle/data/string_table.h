#pragma once
// The block puzzle's string tables: one XML text asset per language, "strings-" + the
// lower-case language code, whose top element "Resources" holds, at any depth, elements
// <string name="tag" text="shown text"/>. The first entry of a tag in document order wins.
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "games/blockpuzzle/data/text_reader.h"

namespace blockpuzzle {

// Every tag the block puzzle's screens show; each shipped table has an entry for each.
std::span<const std::string_view> StringTags();

// One language the language screen offers. `LangaugeCode` is the code handed to the
// localization manager (upper case, as device codes are); `imgFlag` names the flag sprite.
struct Langauge {
  std::string_view LanguageName;
  std::string_view LangaugeCode;
  std::string_view imgFlag;
  bool isAvailable = true;
};
// The offered languages in screen order; every one has a shipped table.
std::span<const Langauge> LanguageList();

inline constexpr std::string_view kDefaultLangCode = "en";
inline constexpr std::string_view kFallbackStringTable = "strings-en";
inline constexpr size_t kMaxStringTableBytes = size_t{1} << 20;

// The table asset of a language code in any case ("fr", "FR" -> "strings-fr"), only when
// the code is one of LanguageList(); none otherwise. A stored code therefore never turns
// into any other name.
std::optional<std::string> StringTableAsset(std::string_view lang_code);
// Where a table asset lies below the block puzzle's content folder ("strings/strings-fr.xml"),
// for the asset names StringTableAsset returns; none for any other name.
std::optional<std::string> StringTableContentPath(std::string_view asset);

// The code of the device language from its English name, tested by "contains" in a fixed
// order ("English" -> "EN", "French" -> "FR", ...); "EN" for anything unknown.
std::string_view SystemLanguageCode(std::string_view english_language_name);

class StringTable {
 public:
  StringTable() = default;  // no entries: every lookup misses

  // Reads a table. Too large, malformed, with a document type declaration or a top element
  // other than "Resources": none, with an error logged naming `source` and the reason.
  // An entry without both "name" and "text" is skipped with a logged error.
  static std::optional<StringTable> Parse(std::string_view xml, std::string_view source);

  // The text of the first entry of `tag`, or null.
  const std::string* Find(std::string_view tag) const;
  // The text of `tag`, or an empty text when the table has none.
  std::string Text(std::string_view tag) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The asset the entries came from ("strings-fr"); empty for an empty table.
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  std::map<std::string, std::string, std::less<>> entries_;
};

// The table of `lang_code`. A code with no offered language, a table `read` cannot supply or
// one that does not read falls back to "strings-en" with a logged message naming the asset
// and the reason; when "strings-en" fails too the result is an empty table, logged as well.
StringTable LoadStringTable(std::string_view lang_code, const TextReader& read);

}  // namespace blockpuzzle

/*
 * Picks the table of texts for a language and reads it from XML into a map from tag to text. A
 * language code becomes an asset name, then a content path, and the caller's reader supplies the
 * text to parse. If any of these steps fails, loading turns to the fallback table, and if that
 * fails too, to an empty table, so the caller gets a usable object in every case.
 */
#include "games/blockpuzzle/data/string_table.h"

#include <array>

#include "engine/assets/xml_untrusted.h"
#include "engine/log/log.h"

namespace blockpuzzle {
namespace {

// The array size is written out: a tag added without raising it doesn't compile, and a size set
// too high leaves empty tags at the end.
constexpr std::array<std::string_view, 57> kStringTags = {
    // Main screen and mode selection.
    "txt-game-title",
    "txt-game-subtitle",
    "txt-play",
    "txt-select-mode",
    "txt-mode-classic",
    "txt-mode-timed",
    "txt-mode-blast",
    "txt-mode-advance",
    "txt-mode-challenge",
    "txt-info-classic",
    "txt-info-timed",
    "txt-info-blast",
    "txt-info-advance",
    "txt-info-challenge",
    // Options, settings and the language screen.
    "txt-options",
    "txt-settings",
    "txt-messages",
    "txt-rate",
    "txt-share",
    "txt-language",
    "txt-language-code",
    "txt-select-language",
    "txt-sound",
    "txt-music",
    "txt-night-mode",
    // Pause screen and quit confirmation.
    "txt-paused",
    "txt-resume",
    "txt-home",
    "txt-reset",
    "txt-quit-title",
    "txt-quit-message",
    "txt-stay",
    "txt-quit",
    // Score panel and game over.
    "txt-score",
    "txt-best-score",
    "txt-time",
    "txt-coins",
    "txt-game-over",
    "txt-coin-reward",
    "txt-replay",
    "txt-new-best",
    // Alert and rescue offer.
    "txt-out-moves",
    "txt-bomb-blast",
    "txt-time-over",
    "txt-rescue-title",
    "txt-rescue-message",
    "txt-watch-video",
    "txt-use-coins",
    "txt-no-thanks",
    // Help screens.
    "txt-help-title",
    "txt-help-basic",
    "txt-help-timed",
    "txt-help-blast",
    "txt-help-advance",
    "txt-got-it",
    // Shared buttons.
    "txt-close",
    "txt-ok",
};

// Asset names and content paths are derived from these codes, so "DE" needs the content file
// strings/strings-de.xml.
constexpr std::array<Langauge, 6> kLanguages = {{
    {"English", "EN", "flag-en", true},
    {"Deutsch", "DE", "flag-de", true},
    {"Español", "ES", "flag-es", true},
    {"Français", "FR", "flag-fr", true},
    {"Italiano", "IT", "flag-it", true},
    {"Português", "PT", "flag-pt", true},
}};

struct SystemLanguage {
  std::string_view english_name;
  std::string_view code;
};
// Holds more languages than kLanguages. A code such as "JA" has no table there, so loading it logs
// a warning and uses the fallback.
constexpr std::array<SystemLanguage, 11> kSystemLanguages = {{
    {"English", "EN"},
    {"French", "FR"},
    {"German", "DE"},
    {"Italian", "IT"},
    {"Japanese", "JA"},
    {"Korean", "KO"},
    {"Portuguese", "PT"},
    {"Russian", "RU"},
    {"Spanish", "ES"},
    {"Swedish", "SV"},
    {"Turkish", "TR"},
}};

// Changes only ASCII letters and ignores the locale, so codes compare the same way on each device.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Finds, reads and parses one table. On failure it returns none and sets `reason`, which the
// caller logs along with what it does next.
std::optional<StringTable> ReadTable(std::string_view asset, const TextReader& read,
                                     std::string* reason) {
  std::optional<std::string> path = StringTableContentPath(asset);
  std::optional<std::string> text;
  // An unknown asset or an empty reader leaves `text` unset, which is reported in the same way as
  // a file that can't be read.
  if (path && read) text = read(*path);
  if (!text) {
    *reason = "the table is missing";
    return std::nullopt;
  }
  std::optional<StringTable> table = StringTable::Parse(*text, asset);
  if (!table) *reason = "the table does not read";
  return table;
}

}  // namespace

std::span<const std::string_view> StringTags() { return kStringTags; }

std::span<const Langauge> LanguageList() { return kLanguages; }

// Ignores case, so "de" and "DE" both give "strings-de". A language that isn't marked available
// gives none, just like an unknown code.
std::optional<std::string> StringTableAsset(std::string_view lang_code) {
  std::string code = Lower(lang_code);
  for (const Langauge& language : kLanguages) {
    if (language.isAvailable && Lower(language.LangaugeCode) == code) return "strings-" + code;
  }
  return std::nullopt;
}

// Accepts only names built from kLanguages, compared exactly, so arbitrary text can't become part
// of a path. Unlike StringTableAsset, it doesn't look at isAvailable.
std::optional<std::string> StringTableContentPath(std::string_view asset) {
  for (const Langauge& language : kLanguages) {
    std::string name = "strings-" + Lower(language.LangaugeCode);
    if (name == asset) return "strings/" + name + ".xml";
  }
  return std::nullopt;
}

// Matches a known name anywhere in the text, with case counting: "French (Canada)" gives "FR". The
// first match in table order wins, and no match gives "EN".
std::string_view SystemLanguageCode(std::string_view english_language_name) {
  for (const SystemLanguage& language : kSystemLanguages) {
    if (english_language_name.find(language.english_name) != std::string_view::npos) {
      return language.code;
    }
  }
  return "EN";
}

// Fails only when the XML is refused or the top element is wrong. A bad entry is logged and
// skipped, so the other texts still load.
std::optional<StringTable> StringTable::Parse(std::string_view xml, std::string_view source) {
  pugi::xml_document doc;
  std::string reason;
  if (!engine::ParseUntrustedXml(doc, xml, kMaxStringTableBytes, &reason)) {
    engine::Log::Errorf(source, ": ", reason);
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "Resources") {
    engine::Log::Errorf(source, ": the top element is ", engine::Log::Quote(root.name()),
                        ", not \"Resources\"");
    return std::nullopt;
  }
  StringTable table;
  table.source_ = std::string(source);
  // Walks nested elements as well as direct children, so entries may sit inside grouping elements.
  for (pugi::xml_node n = engine::NextInDocumentOrder(root, root); n;
       n = engine::NextInDocumentOrder(n, root)) {
    if (n.type() != pugi::node_element || std::string_view(n.name()) != "string") continue;
    pugi::xml_attribute name = n.attribute("name");
    pugi::xml_attribute text = n.attribute("text");
    // Tests for the attributes themselves, not their content: text="" is a valid entry with an
    // empty text.
    if (!name || !text) {
      engine::Log::Errorf(source, ": an entry at offset ", n.offset_debug(), " lacks \"",
                          name ? "text" : "name", "\"; it is skipped");
      continue;
    }
    table.entries_.emplace(name.value(), text.value());  // keeps the first of a tag
  }
  return table;
}

// Null means that the tag is absent; an entry with empty text gives a pointer to an empty string.
// The pointer refers into this table and must not outlive it.
const std::string* StringTable::Find(std::string_view tag) const {
  auto it = entries_.find(tag);
  return it == entries_.end() ? nullptr : &it->second;
}

// Returns a copy, and an empty string for an unknown tag. Callers that must tell absent from empty
// need Find.
std::string StringTable::Text(std::string_view tag) const {
  const std::string* text = Find(tag);
  return text ? *text : std::string();
}

StringTable LoadStringTable(std::string_view lang_code, const TextReader& read) {
  std::string reason;
  if (std::optional<std::string> asset = StringTableAsset(lang_code)) {
    if (std::optional<StringTable> table = ReadTable(*asset, read, &reason)) return *table;
    // The fallback itself has just failed, so reading it again would be pointless.
    if (*asset == kFallbackStringTable) {
      engine::Log::Errorf(*asset, ": ", reason, "; every text stays empty");
      return StringTable();
    }
    engine::Log::Errorf(*asset, ": ", reason, "; using ", kFallbackStringTable);
  } else {
    engine::Log::Warningf("language code ", engine::Log::Quote(lang_code),
                          " has no string table; using ", kFallbackStringTable);
  }
  // Reached for a code without a table and for a table that failed to load. `reason` is set afresh
  // if this attempt fails too.
  if (std::optional<StringTable> table = ReadTable(kFallbackStringTable, read, &reason)) {
    return *table;
  }
  engine::Log::Errorf(kFallbackStringTable, ": ", reason, "; every text stays empty");
  return StringTable();
}

}  // namespace blockpuzzle

// Feeds arbitrary text to the string-table reader, directly and through the loader with its
// fallback to the English table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "games/blockpuzzle/data/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(99));
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (std::optional<blockpuzzle::StringTable> table =
          blockpuzzle::StringTable::Parse(text, "strings-fuzz")) {
    for (std::string_view tag : blockpuzzle::StringTags()) (void)table->Text(tag);
  }
  // The same text as the table of a stored language code and as the English fallback.
  auto reader = [&text](std::string_view path) -> std::optional<std::string> {
    if (path == "strings/strings-en.xml") return std::string("<Resources/>");
    return text;
  };
  blockpuzzle::StringTable loaded = blockpuzzle::LoadStringTable("FR", reader);
  (void)loaded.Text("txt-play");
  return 0;
}

// Feeds arbitrary text to the Java side's preferences reader. A failed read
// must leave the map alone and say why; a successful one must account for
// every entry (kept or skipped), and what it kept must write back and read
// again to the very same map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/java_prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::JavaPrefs sentinel{{"untouched", 42}};
  platform::JavaPrefs prefs = sentinel;
  std::string error;
  std::vector<std::string> skipped;
  if (!platform::ParseJavaPrefs(text, prefs, error, skipped)) {
    if (error.empty() || prefs != sentinel) __builtin_trap();
    return 0;
  }
  if (!error.empty()) __builtin_trap();
  // A key is either kept or skipped, never both.
  for (const std::string& key : skipped) {
    if (prefs.count(key)) __builtin_trap();
  }

  std::string written = platform::FormatJavaPrefs(prefs);
  platform::JavaPrefs again;
  std::string error2;
  std::vector<std::string> skipped2;
  if (!platform::ParseJavaPrefs(written, again, error2, skipped2)) __builtin_trap();
  if (!skipped2.empty() || again != prefs) __builtin_trap();
  return 0;
}

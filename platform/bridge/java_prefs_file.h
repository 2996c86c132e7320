#pragma once
// The file that keeps the Java side's int preferences: one JSON object of
// key -> int, written whole on every apply and replaced atomically.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using JavaPrefs = std::map<std::string, int32_t>;

// Reads the text into `out`. Returns false (with the reason in `error`) when
// the text as a whole is unusable; entries that are not 32-bit ints are left
// out and named in `skipped`.
bool ParseJavaPrefs(std::string_view text, JavaPrefs& out, std::string& error,
                    std::vector<std::string>& skipped);
std::string FormatJavaPrefs(const JavaPrefs& prefs);

// Writes `text` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so a crash leaves either the old or the new file.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace platform

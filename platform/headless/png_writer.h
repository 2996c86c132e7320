#pragma once
// PNG files of RGBA frames, written fast: zlib level 1 and the "up" filter
// (about a tenth of the time of a default encoder, for a file a little larger).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA rows (top first) as PNG; false with a logged error on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform

#pragma once
// A small reader for RIFF/WAVE files: integer PCM (8, 16, 24, 32 bits) and
// 32-bit float, mono or stereo. It checks every size against the data it has
// and never reads past the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<float> samples;  // interleaved, -1..1
};

// Decodes `size` bytes; on failure returns false and sets `error` to the reason.
bool DecodeWav(const uint8_t* data, size_t size, WavData& out, std::string& error);

}  // namespace engine

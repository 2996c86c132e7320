/*
 * Turns the bytes of a WAV file into interleaved floats in two stages. The first walks the chunks,
 * noting the format fields and where the samples lie, and stops at the first data chunk. The
 * second checks those fields against each other and then converts sample by sample. The output is
 * filled only after the last check, so a failed decode leaves it in its default state with the
 * reason in `error`.
 */
#include "engine/audio/wav_reader.h"

#include <cstring>

namespace engine {
namespace {

// Assembles the value byte by byte, so neither alignment nor host byte order matters. The casts
// come before the shifts because a top byte of 128 or more would overflow a signed int.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Longest file we accept: ten minutes of stereo at 192 kHz.
constexpr uint64_t kMaxFrames = 192000ull * 600;

}  // namespace

bool DecodeWav(const uint8_t* data, size_t size, WavData& out, std::string& error) {
  out = WavData{};
  if (data == nullptr || size < 12) {
    error = "too short to be a WAV file";
    return false;
  }
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool have_fmt = false;
  uint16_t format = 0, channels = 0, bits = 0, block_align = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcm_size = 0;
  size_t pos = 12;
  // A chunk header takes eight bytes; a shorter tail is ignored. The condition also keeps `size -
  // body` from wrapping below zero.
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    uint32_t chunk_size = U32(chunk + 4);
    size_t body = pos + 8;
    size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunk_size < 16 || chunk_size > available) {
        error = "bad format chunk";
        return false;
      }
      const uint8_t* f = data + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      block_align = U16(f + 12);
      bits = U16(f + 14);
      if (format == kFormatExtensible) {
        // The real format code lies 24 bytes into the body of an extensible chunk, beyond the 16
        // bytes checked so far.
        if (chunk_size < 40) {
          error = "bad extensible format chunk";
          return false;
        }
        format = U16(f + 24);  // the first two bytes of the sub-format GUID
      }
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_fmt) {
        error = "data chunk before the format chunk";
        return false;
      }
      pcm = data + body;
      // A truncated file (or a streaming writer's 0xFFFFFFFF) keeps what is there.
      pcm_size = chunk_size > available ? available : chunk_size;
      break;
    }
    if (chunk_size > available) break;
    // An odd-sized body is followed by a pad byte: a 3-byte body at 20 puts the next chunk at 24.
    // The check above keeps this sum at most one past `size`.
    pos = body + chunk_size + (chunk_size & 1u);
  }
  if (!have_fmt) {
    error = "no format chunk";
    return false;
  }
  if (pcm == nullptr) {
    error = "no data chunk";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)";
    return false;
  }
  if (rate < 1000 || rate > 192000) {
    error = "unsupported sample rate " + std::to_string(rate);
    return false;
  }
  bool is_float = format == kFormatFloat;
  if (!(format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
      !(is_float && bits == 32)) {
    error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
            " bits)";
    return false;
  }
  size_t bytes = bits / 8;
  size_t frame_bytes = bytes * channels;
  if (block_align != 0 && block_align != frame_bytes) {
    error = "block size " + std::to_string(block_align) + " does not match the format";
    return false;
  }
  // Whole frames only: 5 bytes of 4-byte frames give 1. The checks above leave `frame_bytes` at 1
  // or more.
  uint64_t frames = pcm_size / frame_bytes;
  // The limit counts frames, not seconds, so a 44100 Hz file may run about 43 minutes. It bounds
  // the allocation below.
  if (frames > kMaxFrames) {
    error = "too long";
    return false;
  }
  out.channels = channels;
  out.rate = static_cast<int>(rate);
  out.bits = bits;
  out.samples.resize(static_cast<size_t>(frames) * channels);
  const uint8_t* p = pcm;
  for (float& s : out.samples) {
    switch (bits) {
      case 8:
        s = (static_cast<int>(p[0]) - 128) / 128.f;
        break;
      case 16:
        s = static_cast<int16_t>(U16(p)) / 32768.f;
        break;
      case 24: {
        int32_t v = p[0] | p[1] << 8 | p[2] << 16;
        // Extends the sign from bit 23: 0xC00000 is 12582912, minus 16777216 gives -4194304, which
        // is -0.5.
        if (v & 0x800000) v -= 0x1000000;
        s = v / 8388608.f;
        break;
      }
      default:
        if (is_float) {
          uint32_t u = U32(p);
          float f;
          std::memcpy(&f, &u, 4);
          // `f == f` fails only for NaN, which becomes silence; values beyond the range,
          // infinities included, are clamped.
          s = (f == f) ? (f > 1.f ? 1.f : (f < -1.f ? -1.f : f)) : 0.f;
        } else {
          // Divides as double, since a float cannot hold every 32-bit integer.
          s = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
        }
    }
    p += bytes;
  }
  return true;
}

}  // namespace engine

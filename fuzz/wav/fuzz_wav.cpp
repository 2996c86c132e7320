// Feeds arbitrary bytes to the WAV decoder. It must never read outside the
// buffer (the sanitizers watch that), a failure must say why, and a success
// must give whole frames of finite samples in -1..1 that the input could hold.
// Decoding into a used result must give the same as decoding into a fresh one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so any read past the end is caught.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(copy.get(), data, size);

  engine::WavData fresh;
  std::string error;
  bool ok = engine::DecodeWav(copy.get(), size, fresh, error);
  if (!ok) {
    if (error.empty()) __builtin_trap();
  } else {
    if (fresh.channels != 1 && fresh.channels != 2) __builtin_trap();
    if (fresh.rate <= 0) __builtin_trap();
    if (fresh.bits != 8 && fresh.bits != 16 && fresh.bits != 24 && fresh.bits != 32) {
      __builtin_trap();
    }
    if (fresh.samples.size() % static_cast<size_t>(fresh.channels) != 0) __builtin_trap();
    if (fresh.samples.size() * static_cast<size_t>(fresh.bits / 8) > size) __builtin_trap();
    for (float s : fresh.samples) {
      if (!std::isfinite(s) || s < -1.f || s > 1.f) __builtin_trap();
    }
  }

  engine::WavData used;
  used.channels = 7;
  used.rate = 3;
  used.bits = 5;
  used.samples.assign(17, 2.f);
  std::string error2 = "stale";
  bool ok2 = engine::DecodeWav(copy.get(), size, used, error2);
  if (ok2 != ok) __builtin_trap();
  if (ok) {
    if (used.channels != fresh.channels || used.rate != fresh.rate || used.bits != fresh.bits ||
        used.samples != fresh.samples) {
      __builtin_trap();
    }
  }
  return 0;
}

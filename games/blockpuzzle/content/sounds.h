#pragma once
// The block puzzle's sounds, synthesised once per run.
#include "engine/audio/audio_clip.h"

namespace blockpuzzle::content {

struct BlockPuzzleSounds {
  engine::AudioClipPtr click, gameOver, music;
  engine::AudioClipPtr blockSelect, blockPlace, blockNotPlaced;
  engine::AudioClipPtr lineClear1, lineClear2, lineClear3, lineClear4;
};

const BlockPuzzleSounds& Sounds();

}  // namespace blockpuzzle::content

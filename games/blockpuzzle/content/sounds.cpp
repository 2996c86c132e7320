/*
 * Synthesises the game's sound set in code. Note turns a pitch and a time into one sound part,
 * Chord and Music string such parts into recipes, and Sounds renders these and some of the
 * engine's ready recipes into clips. The first call to Sounds does all the rendering; later calls
 * return the same set.
 */
#include "games/blockpuzzle/content/sounds.h"

#include <vector>

namespace blockpuzzle::content {

using engine::AudioClip;
using engine::ClipRecipe;
using engine::SoundPart;
using engine::Waveform;

namespace {

// Takes the start before the duration, while Part wants them the other way round. The release is
// 40% of the length, so a 0.28 s note fades over 0.112 s.
SoundPart Note(Waveform wave, float frequency, float start, float duration, float gain = 1) {
  // No glide (an end frequency of 0 holds the start one).
  return engine::clip_recipes::Part(wave, frequency, 0, duration, start, gain,
                                    {.attack = 0.008f, .release = duration * 0.4f});
}

// A rising chime of `notes` notes: more lines, more notes.
ClipRecipe Chord(const char* name, int notes) {
  // Five pitches for notes + 1 parts, so `notes` must not exceed 4: 1 plays two pitches, 4 plays
  // all five, the last starting at 0.24 s.
  static const float scale[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
  ClipRecipe r;
  r.name = name;
  for (int i = 0; i < notes + 1; ++i)
    r.parts.push_back(Note(Waveform::Triangle, scale[i], 0.06f * i, 0.28f));
  return r;
}

ClipRecipe Music() {
  // A calm looping figure, kept quiet under the effects.
  static const float melody[] = {392.0f, 440.0f, 523.25f, 440.0f, 349.23f, 392.0f, 440.0f, 392.0f};
  ClipRecipe r;
  r.name = "blockpuzzle-music";
  r.peak = 0.18f;
  for (int i = 0; i < 8; ++i) {
    r.parts.push_back(Note(Waveform::Sine, melody[i], 0.5f * i, 0.45f));
    // The same note an octave lower at half gain. The last one starts at 3.5 s and lasts 0.48 s,
    // so the figure fills just under 4 s.
    r.parts.push_back(Note(Waveform::Triangle, melody[i] / 2, 0.5f * i, 0.48f, 0.5f));
  }
  return r;
}

}  // namespace

const BlockPuzzleSounds& Sounds() {
  static const BlockPuzzleSounds sounds = [] {
    BlockPuzzleSounds s;
    s.click = AudioClip::Synthesize(engine::clip_recipes::Click());
    s.gameOver = AudioClip::Synthesize(engine::clip_recipes::Lose());
    s.music = AudioClip::Synthesize(Music());
    s.blockSelect = AudioClip::Synthesize(engine::clip_recipes::Tap());
    s.blockPlace = AudioClip::Synthesize(engine::clip_recipes::Pop());
    s.blockNotPlaced = AudioClip::Synthesize(
        engine::clip_recipes::Sweep("block-return", Waveform::Sine, 420, 260, 0.18f));
    s.lineClear1 = AudioClip::Synthesize(Chord("line-clear-1", 1));
    s.lineClear2 = AudioClip::Synthesize(Chord("line-clear-2", 2));
    s.lineClear3 = AudioClip::Synthesize(Chord("line-clear-3", 3));
    s.lineClear4 = AudioClip::Synthesize(Chord("line-clear-4", 4));
    return s;
  }();
  return sounds;
}

}  // namespace blockpuzzle::content

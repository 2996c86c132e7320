/*
 * Builds the piano: a row of bars, a set of silent looping voices, and the Synth component that
 * drives both. The builder fills the component's speaker and bar lists in order, and those
 * positions matter: a bar's index is its column and a speaker's index is its finger. Synth does
 * the rest at run time by changing volumes, pitches and bar heights.
 */
#include "toys/tactile/piano/content/piano_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "shell/room/room.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/piano/synth.h"

namespace toys::piano_content {

namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using ui::At;

constexpr float kCanvasW = 1080;
// 1080 / 8 gives lanes 135 units wide.
constexpr float kColumnW = kCanvasW / Synth::kColumns;
constexpr float kEdgeW = 16;  // the ninth bar, at the right edge
constexpr float kAdSeconds = 60;
// The voices' note with no semitones added (A above middle C).
constexpr float kBaseFrequency = 440;

constexpr Color kBackground{0.10f, 0.11f, 0.20f, 1};
// A rainbow across the keys, each hue also lighter or darker than its
// neighbours.
constexpr Color kColumnColours[Synth::kColumns + 1] = {
    p::kCoral, p::kOrange, p::kSun, p::kGreen, p::kTeal, p::kBlue, p::kPurple, p::kPink, p::kPink};

// A soft organ voice that loops without a seam: whole cycles in one second.
engine::AudioClipPtr Voice() {
  engine::Envelope held{0, 0, 1, 0};
  auto part = [&held](engine::Waveform wave, float hz, float gain) {
    engine::SoundPart s;
    s.wave = wave;
    s.frequency = hz;
    s.duration = 1;
    s.gain = gain;
    s.envelope = held;
    return s;
  };
  // At 440, 880 and 220 cycles per second, each part completes whole cycles within the one-second
  // clip, so its end meets its start.
  return kit::Clip("piano-voice",
                   {part(engine::Waveform::Sine, kBaseFrequency, 1),
                    part(engine::Waveform::Sine, kBaseFrequency * 2, 0.3f),
                    part(engine::Waveform::Triangle, kBaseFrequency / 2, 0.25f)},
                   0.45f);
}

// Runs one step past the last column to add the edge bar. Bars are appended in column order, as
// Synth looks them up by column number.
void BuildKeys(engine::Scene& scene, engine::Transform* root, Synth& synth) {
  for (int c = 0; c <= Synth::kColumns; ++c) {
    const bool edge = c == Synth::kColumns;
    const float x = edge ? kCanvasW - kEdgeW : c * kColumnW;
    const float w = edge ? kEdgeW : kColumnW;
    const Color hue = kColumnColours[c];
    // Each lane is inset by 3 units on both sides, which leaves a gap of 6 between neighbours.
    if (!edge) {
      // The column's lane: a dim strip of its colour, a line between lanes.
      ui::MakeImage(scene, root, "Lane" + std::to_string(c),
                    At::Fill(x + 3, 0, kCanvasW - x - w + 3, 0),
                    {.color = hue.WithAlpha(0.14f), .raycast = false});
    }
    // Bars start with no height and grow from the bottom edge when played. Column 2, for example,
    // starts at 270, so its bar starts at 284 and is 107 wide.
    engine::Image& bar =
        ui::MakeImage(scene, root, "Bar" + std::to_string(c),
                      At::BottomLeft({x + (edge ? 0 : 14), 0}, {w - (edge ? 0 : 28), 0}),
                      {.sprite = shell::room::RoundedSprite(), .color = hue, .raycast = false});
    synth.rettangoli.push_back(bar.gameObject().rectTransform());
  }
}

}  // namespace

void BuildPianoScene(engine::Scene& scene) {
  kit::MakeWorldCamera(scene, 8, kBackground);
  GameObject& root = scene.Create("Synth");
  auto& synth = root.AddComponent<Synth>();
  synth.velocitaFadeOut = 1.5f;
  synth.velocitaFadeIn = 0.25f;
  synth.velocitaFadeOutRettangoli = 900;
  synth.velocitaFadeInRettangoli = 0.3f;
  synth.countdown.delayPopUpDisplay = kAdSeconds;
  synth.countdown.resetTime = kAdSeconds;
  engine::AudioClipPtr voice = Voice();
  // All voices loop from the start at zero volume. Synth never starts or stops them, so without
  // play-on-awake and looping a finger would raise the volume of a silent source.
  for (int i = 0; i < kSpeakers; ++i) {
    auto& s = scene.Create("Speaker" + std::to_string(i), &root.transform())
                  .AddComponent<engine::AudioSource>();
    s.SetClip(voice);
    s.SetLoop(true);
    s.SetVolume(0);
    s.SetPlayOnAwake(true);
    synth.speaker.push_back(&s);
  }

  GameObject& canvas = kit::MakeToyCanvas(scene, "PianoCanvas");
  engine::Transform* c = &canvas.transform();
  // Needs the Synth component to exist already, because it fills that component's bar list.
  BuildKeys(scene, c, synth);
  ui::MakeText(scene, c, "Hint", At::Top({0, -220}, {1000, 90}),
               shell::room::LabelLook("Slide your fingers up and down", 46, {1, 1, 1, 0.7f}));
  shell::room::MakeAdCountdownPopUp(scene, c, synth.countdown);
  kit::AddToyFrame(scene);
}

}  // namespace toys::piano_content

// The piano: where a finger falls (column, pitch, loudness, bar), each finger
// on its own speaker, the fade once all are lifted, and fingers or columns
// beyond what the scene holds.
#include "toys/tactile/piano/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/harness.h"

namespace toys {
namespace {

using engine::GameObject;
using engine::Vector2;

// The touches and expected values below fit a screen of this size. A column is 1080 / 8 = 135
// wide, so x 134 is column 0 and x 135 column 1. Loudness follows y / 1920 + 0.05 and a bar's
// target height y / 1920 * 1000 + 100, so y 960 gives 0.55 and 600.
constexpr float kW = 1080, kH = 1920;

// Plain pointers into a scene made by the harness's engine, so they are good only while that
// harness lives. `speakers` and `bars` keep the order of the synth's own lists.
struct PianoScene {
  Synth* synth = nullptr;
  std::vector<engine::AudioSource*> speakers;
  std::vector<engine::RectTransform*> bars;
};

// With the defaults one frame is enough to check a touch: a fade-in of 1 reaches the target at
// once, and a barFadeOut of 0 keeps a raised bar up. Nine bars cover eight column widths because a
// touch exactly on the right edge lands in column 8.
struct PianoShape {
  int speakers = 9;
  int bars = 9;
  float fadeIn = 1, barFadeIn = 1, fadeOut = 0.5f, barFadeOut = 0;
};

// Fills the synth's lists by index: speaker i serves finger i and bar i serves column i. The tests
// run one frame after this before they send the first touch.
PianoScene BuildPiano(engine::testing::Harness& h, PianoShape shape = {}) {
  engine::Scene& scene = h.engine().CreateScene("PianoScene");
  PianoScene s;
  GameObject& root = scene.Create("Synth");
  s.synth = &root.AddComponent<Synth>();
  s.synth->velocitaFadeIn = shape.fadeIn;
  s.synth->velocitaFadeInRettangoli = shape.barFadeIn;
  s.synth->velocitaFadeOut = shape.fadeOut;
  s.synth->velocitaFadeOutRettangoli = shape.barFadeOut;
  for (int i = 0; i < shape.speakers; ++i) {
    auto& a = scene.Create("Speaker" + std::to_string(i)).AddComponent<engine::AudioSource>();
    a.SetPlayOnAwake(false);
    s.speakers.push_back(&a);
    s.synth->speaker.push_back(&a);
  }
  for (int i = 0; i < shape.bars; ++i) {
    GameObject& bar = scene.CreateUI("Bar" + std::to_string(i), nullptr);
    auto* rt = bar.rectTransform();
    // The nonzero width lets a test see that the synth changes the height alone.
    rt->SetSizeDelta({100, 0});
    s.bars.push_back(rt);
    s.synth->rettangoli.push_back(rt);
  }
  return s;
}

// Equal temperament: twelve semitones double the pitch, so 0 gives 1, 12 gives 2 and -4 gives
// about 0.794.
float PitchOf(int semitones) { return std::pow(2.f, semitones / 12.f); }

TEST(PianoKeys, WhereAFingerFallsSetsColumnPitchLoudnessAndBar) {
  struct Case {
    Vector2 at;
    int column;
    int semitones;
    float wanted;  // loudness
    float bar;     // target height
  } cases[] = {
      {{0, 0}, 0, -4, 0.05f, 100},       {{134, 960}, 0, -4, 0.55f, 600},
      {{135, 1920}, 1, -2, 1.05f, 1100}, {{300, 480}, 2, 0, 0.30f, 350},
      {{430, 96}, 3, 1, 0.10f, 150},     {{540, 1440}, 4, 3, 0.80f, 850},
      {{700, 192}, 5, 5, 0.15f, 200},    {{850, 1728}, 6, 7, 0.95f, 1000},
      {{1079, 960}, 7, 8, 0.55f, 600},   {{kW, 960}, 8, 10, 0.55f, 600},  // the right edge itself
  };
  // Each case gets a fresh harness, so no loudness or raised bar carries over from the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y);
    EXPECT_EQ(Synth::Column(c.at.x, kW), c.column);
    EXPECT_EQ(Synth::Semitones(c.column), c.semitones);
    EXPECT_NEAR(Synth::Pitch(c.column), PitchOf(c.semitones), 1e-5f);

    engine::testing::Harness h;
    PianoScene s = BuildPiano(h);
    h.Frame();
    h.engine().inputInjector().TouchDown(0, c.at);
    h.Frame();
    EXPECT_NEAR(s.synth->wantedVolume[0], c.wanted, 1e-4f);
    EXPECT_NEAR(s.synth->volume[0], c.wanted, 1e-4f) << "fade-in 1: there at once";
    // The synth's own value may pass 1 (1.05 at the top of the screen), but the speaker is given
    // at most 1.
    EXPECT_NEAR(s.speakers[0]->volume(), std::min(1.f, c.wanted), 1e-4f);
    EXPECT_NEAR(s.speakers[0]->pitch(), PitchOf(c.semitones), 1e-5f);
    for (int b = 0; b < 9; ++b) {
      EXPECT_NEAR(s.bars[b]->sizeDelta().y, b == c.column ? c.bar : 0, 1e-3f) << "bar " << b;
      EXPECT_EQ(s.bars[b]->sizeDelta().x, 100) << "width kept";
    }
  }
  // Outside the table: 5 below.
  EXPECT_EQ(Synth::Semitones(-1), -5);
  // Column 8 is the last one in the table, so 9 is the first index above it and takes the same
  // fallback as -1.
  EXPECT_EQ(Synth::Semitones(9), -5);
}

// The fractions apply once per frame to the distance still left. Loudness goes 0, 0.2, 0.35 toward
// 0.8; the bar, whose target at y 1440 is 850, goes 0, 425, 637.5.
TEST(PianoKeys, LoudnessAndBarsApproachTheirTargetsByTheirFractions) {
  engine::testing::Harness h;
  PianoScene s = BuildPiano(h, {.fadeIn = 0.25f, .barFadeIn = 0.5f, .fadeOut = 0});
  h.Frame();
  h.engine().inputInjector().TouchDown(0, {300, 1440});  // wanted 0.8, bar 1180 in column 2
  h.Frame();
  EXPECT_NEAR(s.synth->volume[0], 0.2f, 1e-4f);
  EXPECT_NEAR(s.bars[2]->sizeDelta().y, 425, 1e-3f);
  h.Frame();
  EXPECT_NEAR(s.synth->volume[0], 0.2f + 0.6f * 0.25f, 1e-4f);
  EXPECT_NEAR(s.bars[2]->sizeDelta().y, 425 + 425 * 0.5f, 1e-3f);
}

// The fade waits until no finger is down at all; lifting one of two leaves both voices where they
// are.
TEST(PianoFingers, EachFingerFollowsItsOwnHeightAndAllFadeWhenLifted) {
  engine::testing::Harness h;
  PianoScene s = BuildPiano(h, {.fadeOut = 0.5f});
  h.Frame();
  auto& in = h.engine().inputInjector();
  in.TouchDown(0, {100, 480});   // 0.30, column 0
  in.TouchDown(1, {900, 1440});  // 0.80, column 6
  h.Frame();
  EXPECT_NEAR(s.synth->volume[0], 0.30f, 1e-4f);
  EXPECT_NEAR(s.synth->volume[1], 0.80f, 1e-4f);
  EXPECT_NEAR(s.speakers[0]->pitch(), PitchOf(-4), 1e-5f);
  EXPECT_NEAR(s.speakers[1]->pitch(), PitchOf(7), 1e-5f);
  in.TouchMove(1, {900, 192});  // the second finger slides down
  h.Frame();
  EXPECT_NEAR(s.synth->volume[1], 0.15f, 1e-4f);
  EXPECT_NEAR(s.synth->volume[0], 0.30f, 1e-4f) << "the first is unmoved";

  // The second lifted while the first stays: it keeps its loudness.
  in.TouchUp(1, {900, 192});
  // The first frame still carries the ended touch; the second runs with finger 0 alone, which is
  // the state under test.
  h.Frame();
  h.Frame();
  EXPECT_NEAR(s.synth->volume[1], 0.15f, 1e-4f);
  EXPECT_NEAR(s.speakers[1]->volume(), 0.15f, 1e-4f);

  // All lifted: each falls at 0.5 per second.
  in.TouchUp(0, {100, 480});
  h.Frame();  // the lift's own frame still holds the touch
  const float v0 = s.synth->volume[0], v1 = s.synth->volume[1];
  h.Advance(0.2);
  // Advance runs whole frames, so the expected fall is counted in frames and not taken straight
  // from 0.2 seconds. It comes to about 0.1.
  const int frames = static_cast<int>(std::lround(0.2 / h.frameDt()));
  const float fall = 0.5f * static_cast<float>(h.frameDt()) * frames;
  EXPECT_NEAR(s.synth->volume[0], v0 - fall, 1e-3f);
  EXPECT_NEAR(s.synth->volume[1], v1 - fall, 1e-3f);
  // Two seconds at 0.5 per second is a fall of 1, more than either voice has left, so both must
  // have reached the stop.
  h.Advance(2);
  EXPECT_LE(s.synth->volume[0], 0);
  // The value may overshoot zero by no more than one frame's step, since the fall is checked
  // before it is applied.
  EXPECT_GT(s.synth->volume[0], -0.5f * h.frameDt() - 1e-4f) << "the fall stops below 0";
  EXPECT_EQ(s.speakers[0]->volume(), 0) << "a speaker is never given a negative volume";
}

// Unlike loudness, bars also sink while a finger is down: each held frame raises the bar to 600
// again and then takes off 300 * frameDt. That is why `top` and `lifted` agree.
TEST(PianoBars, BarsFallBackAtTheirSpeed) {
  engine::testing::Harness h;
  PianoScene s = BuildPiano(h, {.barFadeOut = 300});
  h.Frame();
  h.engine().inputInjector().TouchDown(0, {540, 960});
  h.Frame();
  const float top = s.bars[4]->sizeDelta().y;
  EXPECT_NEAR(top, 600 - 300 * h.frameDt(), 1e-3f) << "raised, then this frame's fall";
  h.engine().inputInjector().TouchUp(0, {540, 960});
  h.Frame();  // the lift's own frame still holds the touch
  const float lifted = s.bars[4]->sizeDelta().y;
  EXPECT_NEAR(lifted, top, 1e-3f);
  h.Advance(0.5);
  EXPECT_NEAR(s.bars[4]->sizeDelta().y, lifted - 300 * 0.5f, 0.5f);
  h.Advance(2);
  EXPECT_LT(s.bars[4]->sizeDelta().y, 0);
  EXPECT_GT(s.bars[4]->sizeDelta().y, -300 * h.frameDt() - 1e-3f) << "the fall stops below 0";
}

// The two limits act differently. A column without a bar still sounds, while a finger without a
// speaker is passed over entirely: finger 2 is in column 2, which has a bar, yet that bar stays at
// 0.
TEST(PianoLimits, FingersAndColumnsBeyondTheSceneAreHarmless) {
  engine::testing::Harness h;
  PianoScene s = BuildPiano(h, {.speakers = 2, .bars = 3});
  h.Frame();
  auto& in = h.engine().inputInjector();
  in.TouchDown(0, {100, 960});   // column 0
  in.TouchDown(1, {1000, 480});  // column 7: no bar
  in.TouchDown(2, {300, 1920});  // finger 2: no speaker
  h.Frame();
  EXPECT_EQ(s.synth->volume.size(), 2u);
  EXPECT_NEAR(s.synth->volume[1], 0.30f, 1e-4f);
  EXPECT_NEAR(s.speakers[1]->pitch(), PitchOf(8), 1e-5f) << "the pitch still set";
  EXPECT_NEAR(s.bars[0]->sizeDelta().y, 600, 1e-3f);
  EXPECT_EQ(s.bars[2]->sizeDelta().y, 0) << "the third finger raised no bar";
  h.Frames(5);
  // BuildPiano sets no placement, so this name has to come from the synth itself.
  EXPECT_EQ(s.synth->countdown.placement, "Piano_GamePlay");
}

}  // namespace
}  // namespace toys

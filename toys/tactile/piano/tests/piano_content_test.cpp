// The authored piano, opened from the hub as in the app: a finger down plays
// its voice at the column's pitch and raises that column's bar; lifted, the
// voice and the bar fall back.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "toys/tactile/base/kit/room_test.h"
#include "toys/tactile/piano/content/piano_scene.h"
#include "toys/tactile/piano/synth.h"

namespace toys::piano_content {
namespace {

TEST(PianoContent, AFingerPlaysItsColumnAndRaisesItsBarThenAllFallsBack) {
  engine::LogCapture log;
  auto room = kit::testing::OpenRoom(kPianoSceneName);
  shell::hubtest::HubHarness& hub = *room;
  ASSERT_EQ(hub.Active(), kPianoSceneName);
  hub.Advance(0.6);
  auto& in = hub.shell().harness();
  Synth* synth = engine::FindObjectOfType<Synth>();
  ASSERT_NE(synth, nullptr);
  ASSERT_EQ(synth->rettangoli.size(), static_cast<size_t>(kBars));
  ASSERT_EQ(synth->speaker.size(), static_cast<size_t>(kSpeakers));
  for (auto& s : synth->speaker) {
    EXPECT_TRUE(s->isPlaying()) << "every voice loops from the start";
    EXPECT_EQ(s->volume(), 0) << "silent until a finger comes";
  }

  const float w = static_cast<float>(engine::Screen::width());
  const float hgt = static_cast<float>(engine::Screen::height());
  const engine::Vector2 at{w * 5.5f / 8, hgt * 0.7f};  // column 5
  in.PointerDown(at);
  hub.Advance(0.5);
  EXPECT_NEAR(synth->speaker[0]->pitch(), Synth::Pitch(5), 1e-5f);
  EXPECT_NEAR(synth->speaker[0]->volume(), 0.75f, 0.02f);
  const float raised = synth->rettangoli[5]->sizeDelta().y;
  EXPECT_GT(raised, 400);
  EXPECT_LE(synth->rettangoli[4]->sizeDelta().y, 0);

  in.PointerUp(at);
  hub.Advance(1.5);
  EXPECT_LE(synth->speaker[0]->volume(), 0.f);
  EXPECT_LE(synth->rettangoli[5]->sizeDelta().y, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace toys::piano_content

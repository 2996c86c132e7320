/*
 * Checks the sound and music switches, the coin balance and the label that counts coins up, all in
 * the booted scene. The switches are stored inverted: 0 or no key means on, anything else off.
 * Tests that depend on stored values write them before Boot, and listeners that must hear the
 * start-up events are added before it too. Later checks compare the managers' state with the
 * stored keys and with the events raised.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "games/blockpuzzle/audio.h"
#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/data/number_format.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

using engine::Prefs;

// Sound and music with the keys as stored before the scene opens.
struct SwitchCase {
  // Becomes the suffix of the generated test's name.
  const char* name;
  int stored_sound;  // -1: no key
  int stored_music;
  bool sound_on, music_on;
};

class SwitchTest : public TilewickTest, public ::testing::WithParamInterface<SwitchCase> {};

// Both listeners are in place before Boot because the flags found off are announced while the
// scene opens. With both off, the expected order is sound first, then music.
TEST_P(SwitchTest, StoredOneMeansSwitchedOff) {
  const SwitchCase& c = GetParam();
  // A negative value writes nothing, so the new-player case really runs without the key rather
  // than with a stored default.
  if (c.stored_sound >= 0) Prefs::SetInt(kSoundKey, c.stored_sound);
  if (c.stored_music >= 0) Prefs::SetInt(kMusicKey, c.stored_music);
  std::vector<std::string> raised;
  auto s = AudioManagerBlockPuzzle::OnSoundStatusChangedEvent.AddListener(
      [&](bool on) { raised.push_back(on ? "sound on" : "sound off"); });
  auto m = AudioManagerBlockPuzzle::OnMusicStatusChangedEvent.AddListener(
      [&](bool on) { raised.push_back(on ? "music on" : "music off"); });
  Boot();
  auto* audio = AudioManagerBlockPuzzle::Instance();
  EXPECT_EQ(audio->isSoundEnabled, c.sound_on);
  EXPECT_EQ(audio->isMusicEnabled, c.music_on);
  std::vector<std::string> expected;
  if (!c.sound_on) expected.push_back("sound off");
  if (!c.music_on) expected.push_back("music off");
  EXPECT_EQ(raised, expected);  // only flags found off are announced

  // The music starts a second after the scene, only when it is on.
  h.Advance(1.0);
  auto* music = BackgroundMusicBlockPuzzle::Instance();
  EXPECT_EQ(music->CurrentAudioSource->isPlaying(), c.music_on);
  // The events are static and outlive the test, while the lambdas hold a reference to the local
  // list, so they must be removed before it goes away.
  AudioManagerBlockPuzzle::OnSoundStatusChangedEvent.RemoveListener(s);
  AudioManagerBlockPuzzle::OnMusicStatusChangedEvent.RemoveListener(m);
}

// The stored 7 and 2 show that the test for off is "not zero" rather than "equals 1".
INSTANTIATE_TEST_SUITE_P(Keys, SwitchTest,
                         ::testing::Values(SwitchCase{"NewPlayer", -1, -1, true, true},
                                           SwitchCase{"SoundOff", 1, 0, false, true},
                                           SwitchCase{"MusicOff", 0, 1, true, false},
                                           SwitchCase{"AnyOtherValueIsOff", 7, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TilewickTest, SwitchingSoundOffStoresOneAndClicksSwitchingOnStoresZeroSilently) {
  Boot();
  Press("btn-close-mode");
  Press("btn-options-settings");
  h.Advance(0.2);
  auto* audio = AudioManagerBlockPuzzle::Instance();
  auto& button = *engine::FindObjectOfType<SoundButtonBlockPuzzle>();
  // Getting to the settings screen already plays clicks, so the checks below count from here.
  // Switching off adds one click and switching back on adds none, which leaves the total at clicks
  // + 1 both times.
  int clicks = audio->audioSource->oneShotCount();

  Press("btn-sound");
  EXPECT_FALSE(audio->isSoundEnabled);
  EXPECT_EQ(Prefs::GetInt(kSoundKey, -1), 1);
  EXPECT_EQ(audio->audioSource->oneShotCount(), clicks + 1);
  EXPECT_EQ(button.btnSoundImage->sprite, button.soundOffSprite);

  Press("btn-sound");
  EXPECT_TRUE(audio->isSoundEnabled);
  EXPECT_EQ(Prefs::GetInt(kSoundKey, -1), 0);
  EXPECT_EQ(audio->audioSource->oneShotCount(), clicks + 1);
  EXPECT_EQ(button.btnSoundImage->sprite, button.soundOnSprite);

  // A second tap inside the lock toggles nothing.
  ASSERT_TRUE(h.Press("btn-sound"));
  // Sound is on before these two taps. The first switches it off and stores 1; had the second
  // counted as well, sound would be on again with 0 stored.
  ASSERT_TRUE(h.Press("btn-sound"));
  EXPECT_FALSE(audio->isSoundEnabled);
  EXPECT_EQ(Prefs::GetInt(kSoundKey, -1), 1);
}

TEST_F(TilewickTest, MusicSwitchPausesAndResumesTheTrackAndStoresTheOffState) {
  Boot();
  // The track starts a second after the scene, so without this wait there would be nothing playing
  // to pause.
  h.Advance(1.0);
  auto* music = BackgroundMusicBlockPuzzle::Instance();
  ASSERT_TRUE(music->CurrentAudioSource->isPlaying());
  auto* audio = AudioManagerBlockPuzzle::Instance();
  audio->ToggleMusicStatus();
  EXPECT_EQ(Prefs::GetInt(kMusicKey, -1), 1);
  EXPECT_FALSE(music->CurrentAudioSource->isPlaying());
  audio->ToggleMusicStatus();
  EXPECT_EQ(Prefs::GetInt(kMusicKey, -1), 0);
  EXPECT_TRUE(music->CurrentAudioSource->isPlaying());
}

// Follows the balance 100, 150, a refused 200, 200 and finally 0. A refused deduction returns
// false, stores nothing and raises no event, while spending exactly the whole balance is allowed.
TEST_F(TilewickTest, CoinsAreAddedAndSpentAndAnOverdraftChangesNothing) {
  Boot();
  auto* coins = CurrencyManagerBlockPuzzle::Instance();
  EXPECT_EQ(coins->GetCoinBalance(), 100);
  // The starting 100 is only a default; nothing is stored until the balance first changes.
  EXPECT_FALSE(Prefs::HasKey(kCoinBalanceKey));
  std::vector<int> raised;
  auto id = CurrencyManagerBlockPuzzle::OnCoinBalanceUpdated.AddListener(
      [&](int b) { raised.push_back(b); });

  coins->AddCoinBalance(50);
  EXPECT_EQ(Prefs::GetInt(kCoinBalanceKey), 150);

  EXPECT_FALSE(coins->deductBalance(200));
  EXPECT_EQ(coins->GetCoinBalance(), 150);
  EXPECT_EQ(Prefs::GetInt(kCoinBalanceKey), 150);
  EXPECT_EQ(raised, (std::vector<int>{150}));

  coins->AddCoinBalance(50);
  EXPECT_TRUE(coins->deductBalance(200));
  EXPECT_EQ(coins->GetCoinBalance(), 0);
  EXPECT_EQ(Prefs::GetInt(kCoinBalanceKey, -1), 0);
  EXPECT_EQ(raised, (std::vector<int>{150, 200, 0}));
  CurrencyManagerBlockPuzzle::OnCoinBalanceUpdated.RemoveListener(id);

  // The balance is read back on the next visit.
  h.Restart();
  h.engine().SetBuildList(SceneOptions().build_list);
  h.Boot();
  EXPECT_EQ(CurrencyManagerBlockPuzzle::Instance()->GetCoinBalance(), 0);
}

// The label climbs in whole steps of a fiftieth of the difference, and the last step sets the
// exact balance. 10 / 50 gives a step of 0, and 1000 / 50 gives 20.
TEST_F(TilewickTest, CoinLabelCountsUpToTheNewBalance) {
  Boot();
  Press("btn-close-mode");
  auto& label = *engine::FindObjectOfType<CoinBalanceBlockPuzzle>();
  engine::Text& text = *label.txtCoinBalance;
  // Sixty frames outlast a count of fifty steps, so the label is at rest before it is read.
  h.Frames(60);
  EXPECT_EQ(text.text, "100");

  // 100 -> 110: the step is 0, so the label holds 100 for 49 frames, then shows 110.
  CurrencyManagerBlockPuzzle::Instance()->AddCoinBalance(10);
  std::vector<std::string> shown;
  // The text is recorded before each frame, so the 52 entries are 49 times "100" followed by three
  // times "110".
  for (int i = 0; i < 52; ++i) {
    shown.push_back(text.text);
    h.Frame();
  }
  EXPECT_EQ(shown.front(), "100");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "100"), 49);
  EXPECT_EQ(text.text, "110");

  // 0 (empty label) -> 1000: 20, 40, ... 980, then 1,000.
  auto* coins = CurrencyManagerBlockPuzzle::Instance();
  coins->deductBalance(110);
  h.Frames(60);
  EXPECT_EQ(text.text, "");  // a zero balance shows an empty label
  coins->AddCoinBalance(1000);
  // The first step is shown at once, within the call that adds the coins. One frame later it is
  // 40, and 47 more frames of 20 bring it to 980.
  EXPECT_EQ(text.text, "20");
  h.Frame();
  EXPECT_EQ(text.text, "40");
  h.Frames(47);
  EXPECT_EQ(text.text, "980");
  h.Frame();
  EXPECT_EQ(text.text, "1,000");
}

}  // namespace
}  // namespace blockpuzzle::testing

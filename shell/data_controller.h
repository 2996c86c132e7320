#pragma once
// The app-wide progress store: unlock flags (a flag is the mere presence of
// its key), selected items, the current level of the level-based games and
// the chosen pop-it set, all kept in the settings store.
//
// Every operation but the pop-it pair is static and works in any scene, even
// before the component exists; only the seeding of first values needs the
// component (it lives in the start-up scene and is kept for the run).
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace shell {

class DataController : public engine::Behaviour {
 public:
  // The live store; empty until the component has been created.
  static DataController* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Stores every first value whose key is absent: the flags of item 0 of the
  // seven families, then level 1 of the twelve level keys.
  static void SeedFirstValues();

  // Selected items (0 when absent).
  static int WrapBubble();
  static void SetWrapBubble(int value);
  static int KnifeBoardIndex();
  static void SetKnifeBoardIndex(int value);
  static int BalloonPumping();
  static void SetBalloonPumping(int value);
  static int StretchBall();
  static void SetStretchBall(int value);

  // Unlock flags: the test looks at presence only; the store writes 0.
  static bool GetUnlockWrapBubble(int wrapBubbleId);
  static void SetUnlockWrapBubbles(int wrapBubbleId);
  static bool GetUnlockSpinner(int spinnerId);
  static void SetUnlockSpinner(int spinnerId);
  static bool GetUnlockTrisBoard(int trisBoardId);
  static void SetUnlockTrisBoard(int trisBoardId);
  static bool GetUnlockKnifeHit(int knifeHitId);
  static void SetUnlockKnifeHit(int knifeHitId);
  static bool GetUnlockBalloonPumping(int balloonId);
  static void SetUnlockBalloonPumping(int balloonId);
  static bool GetUnlockSlim(int slimId);
  static void SetUnlockSlim(int slimId);
  static bool GetUnlockStretchBall(int stretchBallId);
  static void SetUnlockStretchBall(int stretchBallId);

  // Current levels (0 when absent; 1 after start-up seeding).
  static int LevelBallSortEasy();
  static void SetLevelBallSortEasy(int value);
  static int LevelBallSortNormal();
  static void SetLevelBallSortNormal(int value);
  static int LevelBallSortHard();
  static void SetLevelBallSortHard(int value);
  static int LevelHalloweenshooter();
  static void SetLevelHalloweenshooter(int value);
  static int LevelHexaPuzzleEasy();
  static void SetLevelHexaPuzzleEasy(int value);
  static int LevelHexaPuzzleNormal();
  static void SetLevelHexaPuzzleNormal(int value);
  static int LevelHexaPuzzleHard();
  static void SetLevelHexaPuzzleHard(int value);
  static int LevelGumlark();
  static void SetLevelGumlark(int value);
  static int LevelColorSortEasy();
  static void SetLevelColorSortEasy(int value);
  static int LevelColorSortNormal();
  static void SetLevelColorSortNormal(int value);
  static int LevelColorSortHard();
  static void SetLevelColorSortHard(int value);
  static int LevelColorSortExpert();
  static void SetLevelColorSortExpert(int value);

  // The pop-it set chosen in the hub (empty text when absent).
  static std::string PopItType();
  static void SetPopItType(const std::string& value);

  // Pop-it shape flags, reached through Instance(); the name is used as given.
  void SetUnlockPopIt(const std::string& PopItName);
  bool GetUnlockPopIt(const std::string& PopItName) const;

 private:
  static inline engine::Ref<DataController> instance_;
};

}  // namespace shell

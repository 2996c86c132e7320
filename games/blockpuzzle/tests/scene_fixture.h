#pragma once
// Boots the block puzzle's scene in the test harness.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/press.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/content/tilewick_scene.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle::testing {

inline engine::testing::HarnessOptions SceneOptions(uint64_t seed = 1) {
  engine::testing::HarnessOptions o;
  o.seed = seed;
  o.build_list = {{content::kTilewickSceneName, content::BuildTilewickScene}};
  return o;
}

// The screen point where a finger holding `shape` (offered in its container) puts the
// shape's anchor over cell (row, column): a held shape grows from its container's scale to
// the board's, and rides dragOffsetY canvas units above the finger.
inline engine::Vector2 FingerToPlace(ShapeInfoBlockPuzzle& shape, int row, int column) {
  GamePlayBlockPuzzle& game = *GamePlayBlockPuzzle::Instance();
  engine::Vector3 centre = shape.transform().position();
  engine::Vector3 anchor = shape.firstBlock.block->position();
  float grow =
      GameBoardGeneratorBlockPuzzle::Instance()->BlockSize / shape.transform().localScale().x;
  float lift = game.dragOffsetY;
  if (auto* canvas = game.GetComponentInParent<engine::Canvas>()) lift *= canvas->scaleFactor();
  engine::Vector3 cell = game.CellAt(row, column)->transform().position();
  return {cell.x - (anchor.x - centre.x) * grow, cell.y - (anchor.y - centre.y) * grow - lift};
}

// Marks every first-time help as seen, so that games start straight on the board.
inline void MarkHelpSeen() {
  for (const char* mode : {"TIMED", "BLAST", "ADVANCE"})
    engine::Prefs::SetInt(std::string("isHelpShown_") + mode, 1);
  engine::Prefs::SetInt("isBasicHelpShown", 1);
}

class TilewickTest : public ::testing::Test {
 protected:
  TilewickTest() : h(SceneOptions()) {
    engine::testing::SetPressFunction([](engine::Engine& e, const std::string& name) {
      return engine::PressButtonByName(e, name);
    });
    GameControllerBlockPuzzle::gameMode = GameModeBlockPuzzle::CLASSIC;
  }
  // Boots the scene; unless a test looks at the first-time help, it is marked as seen.
  void Boot() {
    h.Boot();
    if (skipHelp) MarkHelpSeen();
    Settle();
  }
  // Lets the input lock of the last press run out.
  void Settle() { h.Advance(0.3); }
  // Presses a button and waits out the lock.
  void Press(const std::string& name) {
    EXPECT_TRUE(h.Press(name)) << name;
    Settle();
  }
  StackManagerBlockPuzzle& Stack() { return *StackManagerBlockPuzzle::Instance(); }
  bool Shown(const engine::Ref<engine::GameObject>& screen) {
    return screen && screen->activeInHierarchy();
  }
  // Starts a game of `mode` from the mode selection the scene opens on.
  void StartGame(const char* button) {
    Press(button);
    h.Advance(0.7);  // the board is built and the containers are filled
  }

  engine::testing::Harness h;
  bool skipHelp = true;
};

}  // namespace blockpuzzle::testing

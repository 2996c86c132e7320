#pragma once
// Toys trade: the table. The player and the computer hand take turns putting
// priced toys on their own side; the deal slider shows how fair the deal is,
// and a result panel ends the deal.
#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace toystrade {

// A toy that can be put down, and its price.
struct PlayerToys {
  engine::Prefab _toy;
  int Price = 0;
};

// What the deal slider aims for, and which result panel ends the deal, for a
// difference of the player's total minus the computer's.
struct DealRow {
  float sliderTarget;
  int panel;
};

class ToysManager : public engine::Behaviour {
 public:
  static ToysManager* Instance() { return instance_.get(); }

  static constexpr int kSceneIndex = 35;
  // The slider's top speed, in slider units per second.
  static constexpr float kSliderSpeed = 0.5f;
  // Seconds from a toy put down to the end of that action.
  static constexpr float kDropSeconds = 0.5f;
  // Seconds from a completed deal to its result panel.
  static constexpr float kResultSeconds = 0.5f;

  // Authored.
  std::vector<PlayerToys> _toys;
  engine::Ref<engine::Transform> _spawnPoint, _opponenetSpawnPoint;
  engine::Ref<engine::Slider> _dealSlider;
  engine::Ref<engine::Text> Player, Opponent;
  std::array<engine::Ref<engine::GameObject>, 3> Panels;
  engine::Ref<engine::GameObject> Walls;

  // State.
  bool isPlayerTurn = true;
  int PlayerScore = 0, OpponentScore = 0;
  bool isGameCompleted = false;
  int _toynum = 0;

  static DealRow RowFor(int difference);

  void Awake() override;
  void Update() override;

  // Puts toy `index` down for the side whose turn it is.
  void InstanitateToy(int index);
  // The player's toy buttons: a toy put down on the player's turn only, and
  // not while the player's last toy is still being put down.
  void PutPlayerToy(int index);
  // Creates toy `_toynum` on the side whose turn it is and adds its price.
  void SpawnToy();
  // Hides the table's walls before a sweep.
  void HideWalls();
  void ShowPanel(int panel);
  // The result panels' button: a new deal, with the overlay.
  void ReloadScene();

 private:
  void ShowResult();
  static inline engine::Ref<ToysManager> instance_;
};

}  // namespace toystrade

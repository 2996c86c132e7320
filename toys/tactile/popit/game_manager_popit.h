#pragma once
// The pop-it scene's controller. The scene holds three sets of pop-it shapes
// (Animals, Vessels, Food); the hub's choice (the progress store's PopItType)
// picks the set shown. The first shape of a set is free; the others are
// unlocked by rewarded ads, or marked free in the scene. The controller also
// runs the pop-it's counted gameplay-ad countdown.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/routine/routine.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys {

// The colours of a bubble-object pop-it's bubbles; each indexes OrgMat and PressedMat.
enum class BallColors {
  Blue = 0,
  Cyan = 1,
  Green = 2,
  Orange = 3,
  Purple = 4,
  Red = 5,
  White = 6,
  Yellow = 7
};

// One set of shapes.
struct PopItGamesData {
  std::string gameName;                         // not read
  engine::Ref<engine::GameObject> popItParent;  // holds the set
  // One per shape; the object's name is the shape's name, and its unlock flag
  // the progress store's "Unlock" + that name.
  std::vector<engine::Ref<engine::GameObject>> Shapes;
  // isShapeUnlock[k] and ADImages[k] belong to Shapes[k + 1] (the first shape has neither).
  std::vector<bool> isShapeUnlock;
  engine::Ref<engine::GameObject> SelectionScrollView;    // the set's shape picker
  std::vector<engine::Ref<engine::GameObject>> ADImages;  // watch-ad badges
};

class GameManagerPopIt : public engine::Behaviour {
 public:
  // The scene's controller (set when it is created).
  static GameManagerPopIt* Instance() { return instance_.get(); }

  GameManagerPopIt();

  // Authored.
  std::vector<PopItGamesData> popItGamesData;           // 0 Animals, 1 Vessels, 2 Food
  std::vector<engine::MaterialPtr> OrgMat, PressedMat;  // by BallColors
  engine::Ref<engine::GameObject> Tutorialhand;         // shown at start until the tutorial is done
  // The counted countdown: the scene sets its pop-up, text and times.
  shell::GameplayAdCountdown countdown;
  int popItGameindex = 0;
  std::string type;  // "_Animals_", "_Vessels_" or "_Food_" for the analytics event

  // The shape asked for last.
  std::string PopItname;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Bound to the shape buttons, with the shape's name: shows an unlocked
  // shape (reset to its fresh state), or asks for a rewarded ad for a locked one.
  void SelectShape(const std::string& name);
  // Bound to the pop-it's home button: through the transition to the hub, with no ad.
  void Home();
  // The unlock's rewarded request, and its reward (0.3 s later the shape is
  // unlocked and selected).
  void WatchVideoAd();
  void PlayLevelAfterVideoAd();

  // The shown set, or null when the index is outside the sets.
  PopItGamesData* CurrentSet();

 private:
  engine::Routine UnlockAfterReward();
  static bool ShapeUnlocked(const std::string& name);
  static void StoreShapeUnlocked(const std::string& name);

  static inline engine::Ref<GameManagerPopIt> instance_;
};

}  // namespace toys

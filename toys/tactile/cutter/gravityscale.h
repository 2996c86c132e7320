#pragma once
// The vegetable cutter: a cucumber or carrot lies on a board under a knife;
// each press of the cut button drops the next slice off its end (a 3D body
// with an impulse) and moves the board on through a table of positions; when
// only the last piece is left a new random vegetable arrives. Every third
// vegetable arms the countdown to the "CutterVeg_GamePlay" interstitial.
//
// A vegetable template's children are its slices in order. Cucumbers have 18
// slices and carrots (tagged "carrot") 16: the tag picks the vegetable's
// place and position table when the scene is made, the slice count when a
// new vegetable arrives, so every template has to meet both.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::cutter {

class gravityscale : public engine::Behaviour {
 public:
  gravityscale();

  // Authored.
  float gravityValue = 0;  // vertical 3D gravity while the scene runs
  engine::Ref<engine::GameObject> plane;
  std::vector<engine::Prefab> carrotprefab;
  std::vector<engine::Vector3> poitioofknifeforcarrot, poitioofknifeforcucumber;
  engine::Vector3 instantiatedPosition, instantiatedPosition_Carrot;
  float time = 0;    // seconds of a board move
  float thrust = 0;  // impulse of a cut slice
  engine::Ref<engine::Animator> knife;
  engine::Ref<engine::AudioSource> asource;
  engine::AudioClipPtr clip;
  engine::Ref<engine::GameObject> tutorialHand;
  // The counted countdown (finished vegetables); pop-up, label and times authored.
  shell::GameplayAdCountdown adCountdown;

  // State.
  engine::Ref<engine::GameObject> carr;  // the vegetable being cut
  int no = 15;                           // the next slice to cut
  int indexno = 15;                      // the next board position
  std::vector<engine::Vector3> positionsForKnife;
  bool check = true;  // cutting allowed
  int randomno = 0;   // the last impulse direction drawn
  int index = 0;      // cut presses counted for the tutorial

  void Awake() override;
  void Start() override;
  void Update() override;

  // The cut button's click.
  void startCuttingFun();
  // Its steps, run as delayed calls.
  void plane_pos();
  void delay();
  void checktrue();

  bool isLoadAd() const { return adCountdown.isLoadAd(); }
  int adCount() const { return adCountdown.adCount(); }

 private:
  engine::GameObject* NewVegetable();
  void UseTable(engine::GameObject& vegetable, bool carrot);
  void MoveBoard(int position);
  // Keeps the slice and position indices inside the vegetable and its table.
  void BoundIndices();
};

}  // namespace toys::cutter

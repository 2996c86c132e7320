#pragma once
// A pop-it made of separate bubble objects. Each bubble (MyTryOn3D) goes
// down when pressed, taking its colour's pressed material; once all of the
// shape's bubbles are down, its support (MyTrySupportOn3D) turns the board
// over (or back), brings every bubble up again with its splash tween and
// restores the materials, locking touches for a moment.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_animation.h"
#include "toys/tactile/popit/game_manager_popit.h"

namespace toys {

class MyTrySupportOn3D;

// One bubble: its animator's "IsPlay" says it is down.
class MyTryOn3D : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> SplashedImageAnim;
  engine::Ref<MyTrySupportOn3D> myTrySupportOn3D;  // found at start
  BallColors _ballColors = BallColors::Blue;
  engine::Ref<engine::SkinnedMeshRenderer> ObjWithMat;  // shows the state by its material
  engine::Ref<GameManagerPopIt> _gameManagerPopIt;      // found at start

  // Presses counted toward the tutorial, for the run.
  static inline int index = 0;

  // Finds the scene's controller and its shape's support.
  void Start() override;
  // Bound to a press on the bubble.
  void ChangeImageState();
  // Set-up: its own animator as SplashedImageAnim; the skinned mesh of child 1 as ObjWithMat.
  void DoSomething();
  void DoSome();

  // Gives ObjWithMat the material of its colour from `materials` (a colour
  // outside the list changes nothing).
  void ApplyMaterial(const std::vector<engine::MaterialPtr>& materials);
};

// One bubble-object pop-it.
class MyTrySupportOn3D : public engine::Behaviour {
 public:
  // The last one created.
  static MyTrySupportOn3D* Instance() { return instance_.get(); }

  int TotalBubbles = 0;      // authored: the shape's bubbles
  int RemainingBubbles = 0;  // pressed so far
  std::vector<engine::Ref<engine::Animator>> BubbleSplashedImages;
  std::vector<engine::Ref<engine::TweenAnimation>> BubbleSplashedImagesAnimation;
  std::vector<engine::Ref<MyTryOn3D>> MatRef;
  engine::Ref<engine::AudioSource> Audio;
  std::vector<engine::AudioClipPtr> audioClips;  // [0] press, [2] completion
  bool TouchDisabler = false;
  bool rotateobject = false;                  // not read
  engine::Ref<engine::Transform> _transform;  // not read
  // Turns the board over when played forward and back when played backward.
  engine::Ref<engine::TweenAnimation> objectToRotate;

  void Awake() override;
  // Registers the first TotalBubbles bubbles of the shape.
  void Start() override;
  // Shown again (after the first time): every bubble up with its material,
  // nothing counted, touches open (hiding stops a completion under way).
  void OnEnable() override;
  void OnDestroy() override;

  // Runs the completion at once.
  void ResetImage();
  // The completion: the board turns, the bubbles come up again.
  engine::Routine Wait();

 private:
  // Every registered bubble up again with its colour's unpressed material.
  void BringBubblesUp(float splashDelay);
  static inline engine::Ref<MyTrySupportOn3D> instance_;
};

}  // namespace toys

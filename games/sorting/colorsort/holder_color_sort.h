#pragma once
// HolderColorSort: one tube of the liquid game. It holds its layers bottom
// first, flies up when lifted and back when lowered (one flight at a time),
// and pours its top layer into another tube: it flies beside the target,
// tilts until its lip stands above the target's mouth, lets the liquid run
// over in a visible stream, tilts back and flies home.
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "games/sorting/colorsort/liquid_color_sort.h"
#include "games/sorting/colorsort/liquid_data.h"

namespace GameColorSort {

class HolderColorSort : public engine::Behaviour {
 public:
  // Authored.
  int _maxValue = 4;
  engine::AudioClipPtr _popClip, _putClip;
  engine::Prefab _liquidPrefab;  // its root carries a LiquidColorSort
  engine::Ref<engine::Transform> _content;
  engine::Ref<engine::Transform> _leftSideDeliverPoint, _rightSideDeliverPoint;
  engine::Vector2 _transferNearOffset{1.4f, 1.6f};
  engine::Ref<engine::SpriteRenderer> _liquidLine;  // pivot at its top
  engine::Ref<engine::AudioSource> _audio;
  engine::AudioClipPtr _liquidTransferClip;

  // How far the tube tilts to pour, and the speeds of its moves.
  static constexpr float kDeliverAngle = 82.f;
  static constexpr float kLiftSpeed = 5.f;
  static constexpr float kTiltSpeed = 2.f;
  static constexpr float kClipVolume = 0.35f;

  // State.
  bool IsPending = false;
  bool Initialized = false;
  engine::Vector2 PendingPoint;
  engine::Vector3 OriginalPoint;

  // Fills the tube once (nothing if it was filled already).
  void Init(const std::vector<LiquidData>& datas);
  // A new layer on top of the others.
  void AddLiquid(int groupId, float value);
  // How many units a pour of this tube's top layer moves into `target`.
  float PourAmount(const HolderColorSort& target) const;
  // Undoing a pour: `amount` units leave the top layer (a layer left empty
  // goes), and come back onto the top layer of their group (or a new one).
  void TakeLiquid(float amount);
  void PutLiquid(int groupId, float amount);
  // The world point where the next layer's base goes.
  engine::Vector2 GetTopPoint() const;

  // Lifting and lowering. StartPending on a lifted tube is an invalid
  // operation: logged, nothing changes.
  void StartPending();
  void ClearPending();

  // Flies to `point` (x and y; z goes to 0) in 1 / speed seconds, replacing
  // the current flight; `completed` runs when it arrives.
  void MoveTo(engine::Vector2 point, float speed, std::function<void()> completed = {});
  engine::Routine MoveToEnumerator(engine::Vector2 point, float speed);
  // The flights of a pour: beside the target, and back home.
  engine::Routine MoveNearToHolderForTransfer(HolderColorSort* target);
  engine::Routine ReturnToOriginalPoint();
  // The whole pour into `target`; `completed` runs once the liquid has moved
  // (the tube then tilts back and flies home).
  engine::Routine MoveAndTransferLiquid(HolderColorSort* target, std::function<void()> completed);
  static float GetSpeedForDistance(float distance) { return 5.f / distance; }
  void StopMoveIfAlready();

  void PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const;

  bool IsFront() const { return _isFront; }
  // Draws the tube in front of the others (sorting layer "Front") or back
  // among them ("Default"); the stream keeps its own layer.
  void SetIsFront(bool front);

  LiquidColorSort* TopLiquid() const;
  const std::vector<engine::Ref<LiquidColorSort>>& Liquids() const { return _liquids; }
  int MAXValue() const { return _maxValue; }
  float CurrentTotal() const;
  bool IsFull() const;

 private:
  engine::Routine Blend(engine::Vector3 fromPos, engine::Quaternion fromRot, engine::Vector3 toPos,
                        engine::Quaternion toRot);
  engine::Routine FlyTo(engine::Vector3 point);

  std::vector<engine::Ref<LiquidColorSort>> _liquids;
  engine::RoutineHandle _moveRoutine;
  bool _isFront = false;
};

// Rounds half to even, as the tube's bookkeeping does.
float RoundHalfToEven(float v);

}  // namespace GameColorSort

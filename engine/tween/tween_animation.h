#pragma once
// An authored tween on an object: kind, values, timing and ease set in the
// scene recipe. It builds its tween when it starts (playing at once when
// `autoPlay`), and can be rebuilt with new timing and played forward or
// backward. Its tween is kept after completing (unless `autoKill`), so it can
// be played back to the start and forward again.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenAnimation : public Behaviour {
 public:
  enum class Kind { Move, LocalMove, AnchorPos, Rotate, LocalRotate, Scale, Color, Fade, Value };

  Kind kind = Kind::Move;
  // The transform moved, turned or scaled; empty: this object's own.
  Ref<Transform> target;
  // End values: `to` for moves, rotations (Euler degrees), anchored positions
  // (x, y) and scales; `toFloat` for fades and values; `toColor` for colours.
  Vector3 to{};
  float toFloat = 0;
  engine::Color toColor = engine::Color::White();
  // When set, the property jumps to the start value when the tween is built.
  bool useFrom = false;
  Vector3 from{};
  float fromFloat = 0;
  engine::Color fromColor = engine::Color::White();
  // Colour and fade kinds read and write through these (an image's colour, a
  // sprite renderer's...); the Value kind writes through `floatSetter`.
  std::function<engine::Color()> colorGetter;
  std::function<void(engine::Color)> colorSetter;
  std::function<float()> floatGetter;
  std::function<void(float)> floatSetter;

  float duration = 1.f;
  float delay = 0.f;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  bool relative = false;
  bool speedBased = false;
  bool ignoreTimeScale = false;
  bool autoPlay = true;
  bool autoKill = false;
  std::string id;

  Event<> onStart;
  Event<> onComplete;
  Event<> onRewind;

  // Kills the current tween (without completing it) and builds a new one
  // from the fields; it plays at once when `autoPlay`, else waits paused.
  void Rebuild();
  void Rebuild(float new_delay, float new_duration);
  // Builds the tween when there is none yet, then plays toward the end or
  // back toward the start from where it stands.
  void PlayForward();
  void PlayBackward();
  void Play();
  void Pause();
  void Restart();
  void Complete();
  void Kill();

  TweenHandle tween() const { return tween_; }

  void Start() override;
  void OnDestroy() override;

 private:
  TweenHandle Build();
  void EnsureBuilt();
  TweenHandle tween_;
  bool built_ = false;
};

}  // namespace engine

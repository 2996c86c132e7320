#pragma once
// Animation clips: curves bound to properties of an object tree, sprite
// switches at key times, and events at clip times that call named handlers.
//
// A binding names a child by path from the animated object ("" is the object
// itself, "a/b" walks down) and a property. Transform and active-flag
// properties are written directly; colour channels go through colour
// accessors that the drawing and UI modules register (or through a setter
// given with the binding); sprites and custom values go through setters.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class GameObject;

enum class AnimProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  AnchoredPositionX,
  AnchoredPositionY,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,  // active when the curve is above 0.5
  Custom,  // through the binding's setter
};

using FloatSetter = std::function<void(GameObject&, float)>;
using SpriteSetter = std::function<void(GameObject&, const std::shared_ptr<Sprite>&)>;

struct CurveBinding {
  std::string path;
  AnimProperty property = AnimProperty::Custom;
  AnimationCurve curve;
  FloatSetter setter;  // Custom, or a colour channel of a component of your choice
};

struct SpriteKey {
  float time = 0;
  std::shared_ptr<Sprite> sprite;
};

struct SpriteTrack {
  std::string path;
  std::vector<SpriteKey> keys;  // in time order
  SpriteSetter setter;          // empty: the registered sprite accessor
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;  // sent as a message to the animated object
  std::any parameter;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string clip_name, float clip_length, bool looping = false)
      : name(std::move(clip_name)), length(clip_length), loop(looping) {}

  std::string name;
  float length = 1.f;  // seconds
  bool loop = false;
  std::vector<CurveBinding> curves;
  std::vector<SpriteTrack> sprites;
  std::vector<AnimationEvent> events;

  AnimationClip& AddCurve(std::string path, AnimProperty property, AnimationCurve curve);
  AnimationClip& AddCurve(std::string path, FloatSetter setter, AnimationCurve curve);
  AnimationClip& AddSprites(std::string path, std::vector<SpriteKey> keys,
                            SpriteSetter setter = {});
  AnimationClip& AddEvent(float time, std::string function, std::any parameter = {});

  // The clip time for a state time (wrapped for looping clips, held at the
  // ends otherwise).
  float ClipTime(double state_time) const;
  // Writes every bound property at clip time `time` on the tree under `root`.
  void Sample(GameObject& root, float time) const;
  // Events whose time lies in (from, to] of state time, or [from, to] when
  // `include_from`; looping clips repeat their events on every pass. Calls
  // `fire` in time order; stops when it returns false.
  void ForEachEvent(double from, double to, bool include_from,
                    const std::function<bool(const AnimationEvent&)>& fire) const;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Colour and sprite accessors that drawing and UI components register, so
// clips can drive them without this module knowing their types. A getter
// returns false when the object has nothing of its kind.
class AnimationBindings {
 public:
  using ColorGetter = std::function<bool(GameObject&, Color&)>;
  using ColorSetter = std::function<bool(GameObject&, Color)>;
  using SpriteAccess = std::function<bool(GameObject&, const std::shared_ptr<Sprite>&)>;
  static void RegisterColor(ColorGetter getter, ColorSetter setter);
  static void RegisterSprite(SpriteAccess setter);
  static bool GetColor(GameObject& go, Color& out);
  static bool SetColor(GameObject& go, Color c);
  static bool SetSprite(GameObject& go, const std::shared_ptr<Sprite>& sprite);
};

}  // namespace engine

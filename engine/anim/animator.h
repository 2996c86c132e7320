#pragma once
// The Animator: a state machine over clips, driven by parameters.
//
// A controller (shared, read-only asset) has parameters and layers; a layer
// has states (name, clip, speed) and transitions (from one state or from any
// state, with conditions on parameters and an optional exit time) and a
// default state. Each frame (Animators phase) every active animator:
//   1. advances its current state's time by the frame time × speed × state speed
//      (scaled frame time, or unscaled in UnscaledTime mode);
//   2. fires the clip's events passed over (each once per pass, in time order;
//      events at a state's time 0 fire on its first update);
//   3. poses the bound properties at the new clip time;
//   4. takes at most one transition per layer: any-state transitions first,
//      then those of the current state, in authored order. A transition needs
//      all its conditions and, with an exit time, the state's normalised time
//      to have reached it (a looping state with an exit time below 1 passes it
//      once per loop). Triggers the transition reads are consumed.
// Transitions switch at once: the destination becomes the current state
// (normalised time 0) on the frame the transition is taken; a transition's
// duration does not delay the switch and nothing is blended.
//
// An animator reports its default state from the moment it exists. When its
// object is deactivated and activated again it starts over from the default
// state with default parameters, unless keepAnimatorStateOnDisable is set.
// With time scale 0 a Normal animator's time stands still (transitions on
// conditions still switch); an UnscaledTime animator goes on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/game_object.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;              // normalised time of the source state
  float duration = 0.f;              // kept for authoring; the switch is immediate
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // none: an empty state one second long
  float speed = 1.f;
  std::string tag;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  AnimatorLayer& AddState(std::string state, AnimationClipPtr clip = {}, float speed = 1.f,
                          std::string tag = {});
  AnimatorLayer& AddTransition(AnimatorTransition transition);
  const AnimatorState* FindState(std::string_view state) const;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  AnimatorController& AddParameter(std::string param, AnimatorParameterType type);
  AnimatorController& AddBool(std::string param, bool value = false);
  AnimatorController& AddFloat(std::string param, float value = 0);
  AnimatorController& AddInt(std::string param, int value = 0);
  AnimatorController& AddTrigger(std::string param);
  AnimatorLayer& AddLayer(std::string layer);
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  float normalizedTime =
      0;             // whole part: completed loops; above 1 for a finished non-looping state
  float length = 0;  // seconds of the state's clip
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
  bool IsTag(std::string_view t) const { return tag == t; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(AnimatorControllerPtr controller) : controller_(std::move(controller)) {}

  const AnimatorControllerPtr& controller() const { return controller_; }
  // Sets the controller and starts over from its default states.
  void SetController(AnimatorControllerPtr controller);

  float speed = 1.f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool applyRootMotion = false;
  bool keepAnimatorStateOnDisable = false;

  // Parameters. Names that the controller does not have are logged as warnings.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Makes `state` current at `normalizedTime` (from its start by default).
  // layer -1: the first layer that has the state. An unknown state is a
  // logged warning and changes nothing.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
  // Back to the default state of every layer, parameters to their defaults.
  void Rebind();

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int /*layer*/) const { return false; }
  int layerCount() const;
  bool isInitialized() const { return controller_ != nullptr; }
  bool hasController() const { return controller_ != nullptr; }

  // Advances by `dt` seconds of the animator's own clock (speed applied
  // here); the animation system calls it every frame.
  void Advance(double dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;
    double time = 0;
    bool fresh = true;  // events at the state's start are still due
  };
  void EnsureInit() const;
  void Reset();
  Param* FindParam(std::string_view name, AnimatorParameterType type, const char* op);
  const Param* FindParam(std::string_view name) const;
  bool Check(const AnimatorCondition& c) const;
  bool AdvanceLayer(int index, double dt);  // false when the animator went away
  void Enter(int layer, int state, double time);
  float StateLength(const AnimatorState& s) const;

  AnimatorControllerPtr controller_;
  mutable std::vector<Param> params_;
  mutable std::vector<LayerState> layers_;
  mutable bool initialized_ = false;
  bool was_disabled_ = false;
};

}  // namespace engine

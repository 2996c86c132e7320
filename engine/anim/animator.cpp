/*
 * Runs layered state machines that play clips and switch state on parameters and exit times. A
 * controller, built with the Add helpers, is only read while playing; the animator copies its
 * parameter defaults and start states in Reset and keeps its own values from then on. Each Advance
 * walks the layers in order: move the state's clock, fire events, pose the object, then take at
 * most one transition. Layers share one set of parameters. Event handlers may replace the
 * controller or destroy the animator, so each step checks before going on.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {

// ---- Authoring helpers ------------------------------------------------------

AnimatorLayer& AnimatorLayer::AddState(std::string state, AnimationClipPtr clip, float speed,
                                       std::string tag) {
  // The first state added becomes the default unless one was named beforehand. The name is copied
  // here because the next line moves it away.
  if (defaultState.empty() && states.empty()) defaultState = state;
  states.push_back({std::move(state), std::move(clip), speed, std::move(tag)});
  return *this;
}

AnimatorLayer& AnimatorLayer::AddTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

const AnimatorState* AnimatorLayer::FindState(std::string_view state) const {
  for (const AnimatorState& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

AnimatorController& AnimatorController::AddParameter(std::string param,
                                                     AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = std::move(param);
  p.type = type;
  parameters.push_back(std::move(p));
  return *this;
}
AnimatorController& AnimatorController::AddBool(std::string param, bool value) {
  // AddParameter appends, so the new entry is the one at the back that receives the default.
  AddParameter(std::move(param), AnimatorParameterType::Bool);
  parameters.back().defaultBool = value;
  return *this;
}
AnimatorController& AnimatorController::AddFloat(std::string param, float value) {
  AddParameter(std::move(param), AnimatorParameterType::Float);
  parameters.back().defaultFloat = value;
  return *this;
}
AnimatorController& AnimatorController::AddInt(std::string param, int value) {
  AddParameter(std::move(param), AnimatorParameterType::Int);
  parameters.back().defaultInt = value;
  return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string param) {
  return AddParameter(std::move(param), AnimatorParameterType::Trigger);
}
AnimatorLayer& AnimatorController::AddLayer(std::string layer) {
  layers.push_back({});
  layers.back().name = std::move(layer);
  // The reference points into layers, so finish filling this layer before adding another.
  return layers.back();
}

// ---- Animator ---------------------------------------------------------------

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  Reset();
}

// Lets the const getters work before Awake has run, which is why the constness is cast away for
// the first Reset.
void Animator::EnsureInit() const {
  if (!initialized_) const_cast<Animator*>(this)->Reset();
}

void Animator::Reset() {
  initialized_ = true;
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  // Only a Bool takes its default flag; a trigger starts unset whatever the controller says.
  for (const AnimatorParameter& p : controller_->parameters)
    params_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt,
                       p.type == AnimatorParameterType::Bool && p.defaultBool});
  for (const AnimatorLayer& l : controller_->layers) {
    LayerState s;
    // If several states carry the default name, the last one wins. An unknown default falls back
    // to state 0, and a layer without states keeps a negative index, which later code treats as
    // nothing to play.
    for (size_t i = 0; i < l.states.size(); ++i)
      if (l.states[i].name == l.defaultState) s.state = static_cast<int>(i);
    if (s.state < 0 && !l.states.empty()) s.state = 0;
    layers_.push_back(s);
  }
}

void Animator::Rebind() { Reset(); }

const Animator::Param* Animator::FindParam(std::string_view name) const {
  EnsureInit();
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// Lookup for the setters: a missing name or a wrong type logs a warning naming the calling
// operation and yields null, so the set does nothing. The getters use the other overload and
// return a default without a warning.
Animator::Param* Animator::FindParam(std::string_view param, AnimatorParameterType type,
                                     const char* op) {
  const Param* p = FindParam(param);
  if (!p) {
    Log::Warningf("Animator.", op, ": parameter '", param, "' does not exist on ", name());
    return nullptr;
  }
  if (p->type != type) {
    Log::Warningf("Animator.", op, ": parameter '", param, "' has another type on ", name());
    return nullptr;
  }
  return const_cast<Param*>(p);
}

void Animator::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  // A trigger can be read as a bool too, and reads true until a transition uses it or it is reset.
  const Param* p = FindParam(name);
  return p &&
         (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
         p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimatorParameterType::Float ? p->f : 0.f;
}
bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

int Animator::layerCount() const {
  return controller_ ? static_cast<int>(controller_->layers.size()) : 0;
}

// A state without a clip counts as one second long, so its normalized time and exit times still
// work.
float Animator::StateLength(const AnimatorState& s) const {
  if (!s.clip) return 1.f;
  return s.clip->length;
}

// Changing the state and time here is also how AdvanceLayer notices that a handler moved the layer
// on.
void Animator::Enter(int layer, int state, double time) {
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  ls.state = state;
  ls.time = time;
  ls.fresh = true;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  EnsureInit();
  if (!controller_) {
    Log::Warningf("Animator.Play: ", name(), " has no controller");
    return;
  }
  // A negative layer searches every layer and plays the first match only. A layer past the end
  // skips the loop and ends in the warning below.
  int first = layer < 0 ? 0 : layer, last = layer < 0 ? layerCount() - 1 : layer;
  for (int l = first; l <= last && l < layerCount(); ++l) {
    const auto& states = controller_->layers[static_cast<size_t>(l)].states;
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i].name != state) continue;
      // NaN, infinite and negative starts all become 0. A start of 0.25 in a 2 s clip sets the
      // clock to 0.5 s.
      float n = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f;
      Enter(l, static_cast<int>(i), static_cast<double>(n) * StateLength(states[i]));
      return;
    }
  }
  Log::Warningf("Animator.Play: state '", state, "' could not be found on ", name());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  EnsureInit();
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= layerCount()) return info;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0) return info;
  const AnimatorState& s =
      controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  info.name = s.name;
  info.tag = s.tag;
  info.length = StateLength(s);
  info.speed = s.speed;
  info.loop = s.clip && s.clip->loop;
  // Not wrapped for loops: 2.5 s into a 1 s looping clip gives 2.5, so the whole part counts
  // finished loops. A zero-length state reports 1, as if finished.
  info.normalizedTime = info.length > 0 ? static_cast<float>(ls.time / info.length) : 1.f;
  return info;
}

bool Animator::Check(const AnimatorCondition& c) const {
  const Param* p = FindParam(c.parameter);
  if (!p) return false;
  // Bools and triggers count as 1 or 0 for the numeric comparisons below.
  float v = p->type == AnimatorParameterType::Float ? p->f
            : p->type == AnimatorParameterType::Int ? static_cast<float>(p->i)
                                                    : (p->b ? 1.f : 0.f);
  switch (c.mode) {
    case ConditionMode::If:
      return p->b &&
             (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger);
    // Accepts only Bool parameters, so an unset trigger does not satisfy it.
    case ConditionMode::IfNot:
      return !p->b && p->type == AnimatorParameterType::Bool;
    case ConditionMode::Greater:
      return v > c.threshold;
    case ConditionMode::Less:
      return v < c.threshold;
    case ConditionMode::Equals:
      return v == c.threshold;
    case ConditionMode::NotEqual:
      return v != c.threshold;
  }
  return false;
}

// Returns true when Advance may go on to the next layer, and false when the animator was destroyed
// or its controller replaced, after which the remaining layers must not be touched.
bool Animator::AdvanceLayer(int index, double dt) {
  AnimatorControllerPtr ctrl = controller_;  // a handler may replace it
  const AnimatorLayer& layer = ctrl->layers[static_cast<size_t>(index)];
  LayerState& ls0 = layers_[static_cast<size_t>(index)];
  if (ls0.state < 0) return true;
  int state_index = ls0.state;
  const AnimatorState& st = layer.states[static_cast<size_t>(state_index)];
  double prev = ls0.time;
  // The clock never runs backwards: a negative speed leaves it standing still.
  double now = prev + std::max(0.0, dt * st.speed);
  bool fresh = ls0.fresh;
  // Stored before any handler runs, so that comparing ls.time with now reveals a Play or Rebind
  // made by the handler.
  ls0.time = now;
  ls0.fresh = false;

  Ref<Animator> self(this);
  if (st.clip && !st.clip->events.empty()) {
    bool changed = false;
    st.clip->ForEachEvent(prev, now, fresh, [&](const AnimationEvent& e) {
      gameObject().SendMessage(e.functionName, e.parameter,
                               SendMessageOptions::DontRequireReceiver);
      if (self && controller_ == ctrl && static_cast<size_t>(index) < layers_.size()) {
        // Looked up again because a handler may have rebuilt layers_, which would leave ls0
        // dangling.
        const LayerState& ls = layers_[static_cast<size_t>(index)];
        if (ls.state == state_index && ls.time == now) return true;
      }
      changed = true;  // destroyed, or the handler moved the animator on
      return false;
    });
    if (!self) return false;
    // The old state is neither posed nor tested for transitions once a handler has moved on. With
    // the same controller, the other layers still get their turn.
    if (changed) return controller_ == ctrl;
  }
  if (st.clip) st.clip->Sample(gameObject(), st.clip->ClipTime(now));
  if (!self) return false;
  if (controller_ != ctrl) return false;

  float length = StateLength(st);
  double n0 = length > 0 ? prev / length : 1.0, n1 = length > 0 ? now / length : 1.0;
  bool loop = st.clip && st.clip->loop;
  auto exit_reached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    if (loop && t.exitTime < 1.f) {
      double e = t.exitTime;
      // Below 1, the exit point comes round once per loop. With exitTime 0.75, going from 1.7 to
      // 1.8 gives floor(1.05) = 1 against floor(0.95) = 0, so it was crossed. A state entered
      // exactly at the exit point crosses nothing, hence the separate fresh test.
      return std::floor(n1 - e) > std::floor(n0 - e) || (fresh && n0 == e);
    }
    // Otherwise the exit time is a threshold that stays met: 1.5 on a looping clip means from the
    // middle of the second loop onwards.
    return n1 >= t.exitTime;
  };
  auto take = [&](const AnimatorTransition& t) {
    // With neither a condition nor an exit time, nothing would hold the transition back, so it is
    // ignored.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    for (const AnimatorCondition& c : t.conditions)
      if (!Check(c)) return false;
    // Tested before any trigger is cleared, so a trigger set early stays set until the exit time
    // arrives.
    if (!exit_reached(t)) return false;
    int dest = -1;
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == t.to) dest = static_cast<int>(i);
    if (dest < 0) {
      Log::Warningf("Animator: transition to unknown state '", t.to, "' on ", name());
      return false;
    }
    // Triggers are used up only now that the move is certain. As parameters are shared, a trigger
    // taken by one layer is no longer set for the layers after it.
    for (const AnimatorCondition& c : t.conditions)
      for (Param& p : params_)
        if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.b = false;
    // The new state starts at 0, and time left over from this step is not carried into it. Its
    // first pose comes with the next Advance.
    Enter(index, dest, 0.0);
    return true;
  };
  // Transitions with an empty source apply in any state and go before those of the current state;
  // within each group, list order decides.
  for (const AnimatorTransition& t : layer.transitions) {
    if (!t.from.empty()) continue;
    // Without this, a condition that stays true would restart the current state on each step.
    if (t.to == st.name && !t.canTransitionToSelf) continue;
    if (take(t)) return true;
  }
  for (const AnimatorTransition& t : layer.transitions)
    if (t.from == st.name && take(t)) return true;
  return true;
}

void Animator::Advance(double dt) {
  EnsureInit();
  if (!controller_) return;
  AnimatorControllerPtr ctrl = controller_;
  double scaled = dt * speed;
  for (int i = 0; i < static_cast<int>(ctrl->layers.size()); ++i) {
    // A handler run by the previous layer may have changed the setup, so the index is checked
    // again against the live layers.
    if (controller_ != ctrl || static_cast<size_t>(i) >= layers_.size()) return;
    if (!AdvanceLayer(i, scaled)) return;
  }
}

void Animator::Awake() { EnsureInit(); }

void Animator::OnEnable() {
  // The first enable skips the reset, so parameters set before it survive. After a disable, the
  // animator starts afresh unless told to keep its state.
  if (was_disabled_ && !keepAnimatorStateOnDisable) Reset();
  gameObject().engine().GetService<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
  was_disabled_ = true;
  if (auto* s = gameObject().engine().FindService<AnimationSystem>()) s->Remove(this);
}

void Animator::OnDestroy() {
  if (auto* s = gameObject().engine().FindService<AnimationSystem>()) s->Remove(this);
}

}  // namespace engine

/*
 * Builds clips from curves, sprite keys and events, and applies them to an object tree. ClipTime
 * folds a running state time into the clip, and Sample takes that folded time, finds each
 * binding's object below the root and writes the value there. ForEachEvent works on the unfolded
 * state time instead, so that it can tell the passes of a looping clip apart. Colours and sprites
 * whose binding has no setter go through one process-wide list of accessors, so these must be
 * registered before sampling for such tracks to show.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

AnimationClip& AnimationClip::AddCurve(std::string path, AnimProperty property,
                                       AnimationCurve curve) {
  curves.push_back({std::move(path), property, std::move(curve), {}});
  return *this;
}

AnimationClip& AnimationClip::AddCurve(std::string path, FloatSetter setter, AnimationCurve curve) {
  curves.push_back({std::move(path), AnimProperty::Custom, std::move(curve), std::move(setter)});
  return *this;
}

AnimationClip& AnimationClip::AddSprites(std::string path, std::vector<SpriteKey> keys,
                                         SpriteSetter setter) {
  // Sample scans the keys in order and keeps the last one reached, so they must be in time order.
  // The sort is stable: of two keys at the same time, the one given later wins.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  sprites.push_back({std::move(path), std::move(keys), std::move(setter)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, std::any parameter) {
  AnimationEvent e{time, std::move(function), std::move(parameter)};
  // Inserting after events of equal time keeps them firing in the order they were added. The
  // search relies on the list being sorted already.
  auto it = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& ev) { return t < ev.time; });
  events.insert(it, std::move(e));
  return *this;
}

float AnimationClip::ClipTime(double t) const {
  if (length <= 0.f) return 0.f;
  if (t <= 0) return 0.f;
  if (!loop) return static_cast<float>(std::min<double>(t, length));
  // With length 0.5, a time of 1.25 gives 0.25, while 1.0 leaves remainder 0 and gives 0.5. Time 0
  // itself returned 0 above.
  double x = std::fmod(t, static_cast<double>(length));
  // The end of a pass shows the last frame rather than the first.
  if (x == 0 && t > 0) return length;
  return static_cast<float>(x);
}

namespace {

// The path is walked again on every sample, and null tells Sample to skip the binding, so a clip
// can run on a tree that lacks some of its children.
GameObject* Resolve(GameObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// Reads the whole colour and writes it back with one channel changed, so the other three keep
// their values. Does nothing when no getter accepts the object.
void SetChannel(GameObject& go, int channel, float v) {
  Color c;
  if (!AnimationBindings::GetColor(go, c)) return;
  (channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a) = v;
  AnimationBindings::SetColor(go, c);
}

void Write(GameObject& go, const CurveBinding& b, float v) {
  Transform& t = go.transform();
  switch (b.property) {
    case AnimProperty::LocalPositionX:
    case AnimProperty::LocalPositionY:
    case AnimProperty::LocalPositionZ: {
      Vector3 p = t.localPosition();
      // The subtraction gives 0, 1 or 2 only while the X, Y and Z enumerators stay adjacent and in
      // this order; the rotation, scale and colour cases depend on the same.
      int i = static_cast<int>(b.property) - static_cast<int>(AnimProperty::LocalPositionX);
      (i == 0 ? p.x : i == 1 ? p.y : p.z) = v;
      t.SetLocalPosition(p);
      break;
    }
    case AnimProperty::LocalEulerX:
    case AnimProperty::LocalEulerY:
    case AnimProperty::LocalEulerZ: {
      Vector3 e = t.localEulerAngles();
      int i = static_cast<int>(b.property) - static_cast<int>(AnimProperty::LocalEulerX);
      (i == 0 ? e.x : i == 1 ? e.y : e.z) = v;
      t.SetLocalEulerAngles(e);
      break;
    }
    case AnimProperty::LocalScaleX:
    case AnimProperty::LocalScaleY:
    case AnimProperty::LocalScaleZ: {
      Vector3 s = t.localScale();
      int i = static_cast<int>(b.property) - static_cast<int>(AnimProperty::LocalScaleX);
      (i == 0 ? s.x : i == 1 ? s.y : s.z) = v;
      t.SetLocalScale(s);
      break;
    }
    case AnimProperty::AnchoredPositionX:
    case AnimProperty::AnchoredPositionY:
      if (RectTransform* r = go.rectTransform()) {
        Vector2 p = r->anchoredPosition();
        (b.property == AnimProperty::AnchoredPositionX ? p.x : p.y) = v;
        r->SetAnchoredPosition(p);
      }
      break;
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::ColorA:
      // A setter given with the binding takes precedence over the registered accessors.
      if (b.setter)
        b.setter(go, v);
      else
        SetChannel(go, static_cast<int>(b.property) - static_cast<int>(AnimProperty::ColorR), v);
      break;
    case AnimProperty::Active: {
      bool on = v > 0.5f;
      // Curves are sampled over and over, so the flag is set only when it changes. A value of
      // exactly 0.5 counts as inactive.
      if (go.activeSelf() != on) go.SetActive(on);
      break;
    }
    case AnimProperty::Custom:
      if (b.setter) b.setter(go, v);
      break;
  }
}

}  // namespace

void AnimationClip::Sample(GameObject& root, float time) const {
  // Bindings are written in list order, so the later of two that drive the same property wins.
  for (const CurveBinding& b : curves) {
    GameObject* go = Resolve(root, b.path);
    if (go) Write(*go, b, b.curve.Evaluate(time));
  }
  for (const SpriteTrack& s : sprites) {
    if (s.keys.empty()) continue;
    GameObject* go = Resolve(root, s.path);
    if (!go) continue;
    // Starting from the first key means a time before it still shows a sprite: with keys at 0.1
    // and 0.2, times 0.05 and 0.15 both give the first.
    const SpriteKey* key = &s.keys.front();
    for (const SpriteKey& k : s.keys)
      if (k.time <= time) key = &k;
    if (s.setter)
      s.setter(*go, key->sprite);
    else
      AnimationBindings::SetSprite(*go, key->sprite);
  }
}

void AnimationClip::ForEachEvent(double from, double to, bool include_from,
                                 const std::function<bool(const AnimationEvent&)>& fire) const {
  if (events.empty() || to < from) return;
  // Leaving out the start lets consecutive calls share a boundary: an event at 0.3 fires in (0,
  // 0.3] and not again in (0.3, 0.6]. Including it is what lets an event at time 0 fire on a first
  // update.
  auto in_range = [&](double t) {
    return include_from ? (t >= from && t <= to) : (t > from && t <= to);
  };
  if (!loop || length <= 0.f) {
    for (const AnimationEvent& e : events) {
      // An event placed beyond the end is pulled back to it, as state time 0.7 in a clip of 0.5
      // becomes 0.5, so it still fires when the clip finishes.
      double t = std::clamp<double>(e.time, 0.0, std::max(0.f, length));
      if (in_range(t) && !fire(e)) return;
    }
    return;
  }
  double len = length;
  // With length 0.5, the range (0.4, 1.1] covers passes 0 to 2. An event at 0.25 falls at 0.25,
  // 0.75 and 1.25, and only 0.75 lies in the range.
  double first_pass = std::floor(std::max(0.0, from) / len);
  double last_pass = std::floor(to / len);
  for (double pass = first_pass; pass <= last_pass; pass += 1) {
    for (const AnimationEvent& e : events) {
      double et = std::clamp<double>(e.time, 0.0, len);
      // An event at the very end of a looping clip belongs to that pass; one
      // at 0 belongs to the start of every pass.
      double t = pass * len + et;
      if (in_range(t) && !fire(e)) return;
    }
  }
}

namespace {
struct Accessors {
  std::vector<std::pair<AnimationBindings::ColorGetter, AnimationBindings::ColorSetter>> colors;
  std::vector<AnimationBindings::SpriteAccess> sprites;
};
// A function-local static is built on first use, so accessors can be registered during static
// initialisation whatever the order of the source files.
Accessors& Registry() {
  static Accessors a;
  return a;
}
}  // namespace

void AnimationBindings::RegisterColor(ColorGetter getter, ColorSetter setter) {
  Registry().colors.emplace_back(std::move(getter), std::move(setter));
}
void AnimationBindings::RegisterSprite(SpriteAccess setter) {
  Registry().sprites.push_back(std::move(setter));
}
bool AnimationBindings::GetColor(GameObject& go, Color& out) {
  // The first accessor that returns true ends the search, so registration order is also priority.
  for (auto& [get, set] : Registry().colors)
    if (get && get(go, out)) return true;
  return false;
}
bool AnimationBindings::SetColor(GameObject& go, Color c) {
  for (auto& [get, set] : Registry().colors)
    if (set && set(go, c)) return true;
  return false;
}
bool AnimationBindings::SetSprite(GameObject& go, const std::shared_ptr<Sprite>& sprite) {
  for (auto& s : Registry().sprites)
    if (s && s(go, sprite)) return true;
  return false;
}

}  // namespace engine

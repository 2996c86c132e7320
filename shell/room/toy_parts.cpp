/*
 * Builds the toys' shared controls from the UI builders and the app's look, and keeps the toy
 * camera's width in view. The camera's projection and size are set first, then recorded as the
 * authored view; from then on the value in the camera is recomputed from that record. The ad
 * pop-up is tied to its countdown by a reference to the pop-up and a callback that writes the
 * label.
 */
#include "shell/room/toy_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/tween/tween_animation.h"
#include "shell/room/look.h"
#include "shell/room/room.h"

namespace shell::room {

namespace ui = engine::ui;
using ui::At;

void BackKeyGoesHome::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) GoHome();
}

engine::GameObject& MakeTutorialHand(engine::Scene& scene, engine::Transform* parent,
                                     std::string name, const At& at) {
  engine::GameObject& hand = ui::MakeRect(scene, parent, std::move(name), at);
  engine::Transform* h = &hand.transform();
  engine::SpriteRecipe finger =
      ui::Recipe(engine::SpriteRecipe::Shape::Capsule, 40, 110, {1.0f, 0.85f, 0.72f, 1});
  finger.outline = {0.55f, 0.38f, 0.28f, 1};
  finger.outline_width = 4;
  // Copied after the outline is set, so finger and palm share colour and outline and differ only
  // in shape and size.
  engine::SpriteRecipe palm = finger;
  palm.shape = engine::SpriteRecipe::Shape::RoundedRect;
  palm.width = 110;
  palm.height = 110;
  palm.corner_radius = 40;
  ui::MakeImage(scene, h, "Finger", At::TopLeft({20, 0}, {40, 110}),
                {.sprite = ShapeSprite("hand-finger", finger), .raycast = false});
  // The finger covers 0 to 110 below the top and the palm starts at 70, so they overlap by 40 and
  // read as one hand.
  ui::MakeImage(scene, h, "Palm", At::TopLeft({10, -70}, {110, 110}),
                {.sprite = ShapeSprite("hand-palm", palm), .raycast = false});
  return hand;
}

void AddTapMotion(engine::GameObject& hand) {
  auto& tap = hand.AddComponent<engine::TweenAnimation>();
  tap.kind = engine::TweenAnimation::Kind::Scale;
  tap.to = {0.86f, 0.86f, 1};
  tap.duration = 0.45f;
  tap.ease = engine::Ease::InOutQuad;
  // -1 repeats without end, and Yoyo plays every second pass backwards, so a full tap takes two
  // passes of 0.45 s, 0.9 s in all.
  tap.loops = -1;
  tap.loopType = engine::LoopType::Yoyo;
}

engine::Camera& MakeToyCamera(engine::Scene& scene, engine::Color background, float size) {
  engine::GameObject& go = scene.Create("Main Camera");
  go.SetTag("MainCamera");
  auto& camera = go.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = size;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = background;
  go.transform().SetPosition({0, 0, -10});
  // Must follow the projection and size settings above, because it reads them as the authored
  // view.
  KeepAuthoredWidth(camera);
  return camera;
}

// The width seen is proportional to size times screen aspect, so the size grows as the aspect
// shrinks. An authored 8 for 9:16 (0.5625) on an 864x1920 screen (0.45) gives 8 * 0.5625 / 0.45 =
// 10.
float KeepWidth::OrthographicSizeFor(float authored, float aspect, float screen_aspect) {
  // Written as a negation so that a NaN aspect is caught along with zero and negative ones, before
  // the division.
  if (!(screen_aspect > 0) || screen_aspect >= aspect) return authored;
  return authored * aspect / screen_aspect;
}

// For a perspective camera the width follows the tangent of half the angle, not the angle, so the
// tangent is what gets scaled. An authored 50 degrees for 0.5625 on a 0.45 screen: tan(25) =
// 0.466, times 1.25 is 0.583, which is about 60.5 degrees.
float KeepWidth::FieldOfViewFor(float authored, float aspect, float screen_aspect) {
  if (!(screen_aspect > 0) || screen_aspect >= aspect) return authored;
  float half = std::tan(authored * 0.5f * engine::kDeg2Rad) * aspect / screen_aspect;
  // The cap keeps the angle well short of 180 degrees on extremely narrow screens; past it the
  // width is no longer fully kept.
  return std::min(2 * std::atan(half) * engine::kRad2Deg, 170.f);
}

// Computes from `authored`, never from the camera's current value, so running every frame does not
// compound the growth. A size or angle written straight to the camera is overwritten on the next
// LateUpdate.
void KeepWidth::Apply() {
  if (!camera) return;
  float screen_aspect = camera->aspect();
  if (camera->orthographic)
    camera->orthographicSize = OrthographicSizeFor(authored, aspect, screen_aspect);
  else
    camera->fieldOfView = FieldOfViewFor(authored, aspect, screen_aspect);
}

KeepWidth& KeepAuthoredWidth(engine::Camera& camera) {
  auto& keep = camera.gameObject().AddComponent<KeepWidth>();
  keep.camera = &camera;
  // The meaning of `authored` is fixed by the projection at this moment. Code that switches the
  // projection later must set `authored` too, or a size would be used as an angle.
  keep.authored = camera.orthographic ? camera.orthographicSize : camera.fieldOfView;
  keep.Apply();
  return keep;
}

void BindClickSound(engine::Button& button, engine::AudioSource& source) {
  // Registered on the first call and shared by every button bound afterwards. Being static, it can
  // be used in the handler below without a capture.
  static const engine::AudioClipPtr click = [] {
    engine::ClipRecipe r;
    r.name = "toy-click";
    engine::SoundPart tick;
    tick.wave = engine::Waveform::Triangle;
    tick.frequency = 1250;
    tick.endFrequency = 900;
    tick.duration = 0.05f;
    tick.envelope = {0.003f, 0.02f, 0.3f, 0.02f};
    r.parts = {tick};
    return engine::AudioClips::Register(r);
  }();
  button.onClick.Bind(
      source, [](engine::AudioSource& s) { s.PlayOneShot(click); }, "AudioSource.PlayOneShot");
}

engine::GameObject& MakeAdTag(engine::Scene& scene, engine::Transform* parent, std::string name) {
  engine::Image& tag =
      ui::MakeImage(scene, parent, std::move(name), At::TopRight({14, 18}, {76, 44}),
                    {.sprite = RoundedSprite(), .color = palette::kSun, .raycast = false});
  ui::MakeText(scene, &tag.transform(), "AdText", At::Fill(), LabelLook("AD", 28, palette::kInk));
  return tag.gameObject();
}

engine::GameObject& MakeAdCountdownPopUp(engine::Scene& scene, engine::Transform* root,
                                         GameplayAdCountdown& countdown, const At& at) {
  engine::GameObject& popup = ui::MakeRect(scene, root, "CommercialAdPopUp", at);
  ui::MakeShadow(scene, &popup.transform(), "Shadow", At::Fill(), ShadowLook());
  engine::Image& card =
      ui::MakeImage(scene, &popup.transform(), "Card", At::Fill(),
                    {.sprite = RoundedSprite(), .color = palette::kNavy, .raycast = false});
  engine::Text& text = ui::MakeText(scene, &card.transform(), "SecondsCountText", At::Fill(),
                                    LabelLook("Ad in 6s", 44));
  countdown.commercialAdPopUp = &popup;
  // The callback holds a Ref, so a countdown that outlives the label finds it empty and writes
  // nothing.
  countdown.onSecondsText = [label = engine::Ref<engine::Text>(text)](const std::string& s) {
    if (label) label->text = "Ad in " + s;
  };
  popup.SetActive(false);
  return popup;
}

}  // namespace shell::room

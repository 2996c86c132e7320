/*
 * Fills in engine recipes for sprites and sounds and passes them to the room's helpers or the clip
 * registry, which key them by name. The caller must therefore give each different shape or colour
 * a name of its own. The interface helpers work the same way: they call the shared builders, then
 * add what these toys need, such as the back key component or the countdown's times.
 */
#include "toys/physics/common/content/physics_look.h"

#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/ui/build.h"
#include "shell/room/toy_parts.h"

namespace toys::physics::look {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::GameObject;
using engine::SpriteRecipe;

engine::Camera& MakeWorldCamera(engine::Scene& scene, engine::Color background, float ortho_size) {
  return shell::room::MakeToyCamera(scene, background, ortho_size);
}

engine::SpritePtr Sprite(const std::string& name, SpriteRecipe::Shape shape, engine::Color fill,
                         int w, int h) {
  SpriteRecipe r = ui::Recipe(shape, w, h, fill);
  // The corner radius is a quarter of the shorter side, so a 120 by 60 piece gets 15. Other shapes
  // keep the recipe's own radius.
  if (shape == SpriteRecipe::Shape::RoundedRect || shape == SpriteRecipe::Shape::Capsule)
    r.corner_radius = static_cast<float>(std::min(w, h)) / 4;
  return shell::room::ShapeSprite(name, r);
}

engine::SpritePtr Ball(const std::string& name, engine::Color fill, int size) {
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Circle, size, size, fill);
  r.highlight = true;
  return shell::room::ShapeSprite(name, r);
}

engine::AudioClipPtr Sound(Clip clip) {
  engine::ClipRecipe r;
  // One part is reused for every layer. Pushing it stores a copy, and a field that isn't set again
  // afterwards carries over into the next layer. The last layer is pushed after the switch, so a
  // case pushes only the layers before it.
  engine::SoundPart a;
  switch (clip) {
    case Clip::Tap:
      r.name = "physics-tap";
      a.wave = engine::Waveform::Triangle;
      a.frequency = 1200, a.endFrequency = 800, a.duration = 0.06f;
      a.envelope = {0.002f, 0.03f, 0.3f, 0.02f};
      break;
    case Clip::Thud:
      r.name = "physics-thud";
      a.wave = engine::Waveform::Sine;
      a.frequency = 180, a.endFrequency = 90, a.duration = 0.12f;
      a.envelope = {0.002f, 0.05f, 0.4f, 0.04f};
      r.parts.push_back(a);
      // The envelope set for the sine layer also shapes this noise layer.
      a.wave = engine::Waveform::PinkNoise;
      a.frequency = 900, a.duration = 0.05f, a.gain = 0.4f;
      break;
    case Clip::Crack:
      r.name = "physics-crack";
      a.wave = engine::Waveform::WhiteNoise;
      a.frequency = 1800, a.endFrequency = 500, a.duration = 0.35f;
      a.envelope = {0.003f, 0.12f, 0.3f, 0.12f};
      r.parts.push_back(a);
      a.wave = engine::Waveform::Sine;
      a.frequency = 140, a.endFrequency = 60, a.duration = 0.25f, a.gain = 0.6f;
      break;
    case Clip::Chime:
      r.name = "physics-chime";
      a.wave = engine::Waveform::Sine;
      a.frequency = 880, a.duration = 0.35f;
      a.envelope = {0.005f, 0.2f, 0.3f, 0.12f};
      r.parts.push_back(a);
      // The second note keeps the sine wave and envelope of the first. It starts 0.08 s in and
      // lasts 0.4 s, so the two overlap and the chime ends at 0.48 s.
      a.frequency = 1320, a.start = 0.08f, a.duration = 0.4f;
      break;
    case Clip::Clink:
      r.name = "physics-clink";
      a.wave = engine::Waveform::Sine;
      a.frequency = 2400, a.endFrequency = 2200, a.duration = 0.12f;
      a.envelope = {0.002f, 0.06f, 0.2f, 0.05f};
      r.parts.push_back(a);
      // Duration and envelope stay those of the lower partial, so both fade together.
      a.frequency = 3700, a.endFrequency = 3500, a.gain = 0.5f;
      break;
    case Clip::Whoosh:
      r.name = "physics-whoosh";
      a.wave = engine::Waveform::PinkNoise;
      a.frequency = 600, a.endFrequency = 1600, a.duration = 0.25f;
      a.envelope = {0.06f, 0.1f, 0.5f, 0.08f};
      break;
    case Clip::Knock:
      r.name = "physics-knock";
      a.wave = engine::Waveform::Square;
      a.frequency = 320, a.endFrequency = 200, a.duration = 0.07f, a.gain = 0.5f;
      a.envelope = {0.002f, 0.03f, 0.3f, 0.03f};
      break;
  }
  r.parts.push_back(a);
  return engine::AudioClips::Register(r);
}

GameObject& MakeInterface(engine::Scene& scene, int sorting_order) {
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", sorting_order);
  canvas.AddComponent<shell::room::BackKeyGoesHome>();
  return canvas;
}

GameObject& MakeAdBadge(engine::Scene& scene, engine::Transform* button, bool shown) {
  GameObject& badge = shell::room::MakeAdTag(scene, button, "AdIcon");
  // The badge is made even when hidden, so a caller can switch it on later through the returned
  // object.
  badge.SetActive(shown);
  return badge;
}

GameObject& MakeAdPopUp(engine::Scene& scene, engine::Transform* root,
                        shell::GameplayAdCountdown& countdown, float seconds, const ui::At& at) {
  // The wait before the pop-up and the time the countdown resets to are set to the same length,
  // before the pop-up is wired to the countdown.
  countdown.delayPopUpDisplay = seconds;
  countdown.resetTime = seconds;
  return shell::room::MakeAdCountdownPopUp(scene, root, countdown, at);
}

}  // namespace toys::physics::look

/*
 * Assembles a working spawner scene in code from a PopOptions and returns the pieces a test needs
 * in a PopScene. The templates are prefabs whose builder functions create an object with its
 * components, children and listeners; BuildPopScene hands them to the manager along with the
 * sliders, label, cap and spawn points. A test builds the scene, runs frames, lets the manager
 * spawn, and then collects the results with Live. Sounds and sprites are generated, so no asset
 * files are needed. The returned pointers do not own anything and hold good only while the scene's
 * objects exist.
 */
#pragma once
// A small popping scene for the spawner's and the bulb's tests: a screen-space
// "Canvas" with the two sliders and the rate label, spawn points, a main
// camera with a 2D pointer raycaster, and balloon or bulb templates.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "toys/tactile/balloons/balloon_manager.h"

namespace toys::balloons::testing {

// The buffer holds kAudioRate / 20 samples played at kAudioRate, so the clip lasts a twentieth of
// a second, at a constant level of 0.1.
inline engine::AudioClipPtr Clip(const char* name) {
  return engine::AudioClip::Create(name, 1, engine::kAudioRate,
                                   std::vector<float>(engine::kAudioRate / 20, 0.1f));
}

// The sprite is drawn from a recipe, so equal width and height give a circle and unequal ones an
// oval.
inline engine::SpritePtr Dot(const char* name, int w, int h) {
  engine::SpriteRecipe r;
  r.shape = engine::SpriteRecipe::Shape::Ellipse;
  r.width = w;
  r.height = h;
  return engine::Sprite::Make(name, r);
}

// A balloon: an image with a button bound to its pop, a hidden pop effect and
// a sound source, 200 x 260 canvas units.
inline engine::Prefab BalloonTemplate() {
  // The builder captures nothing, so what it makes depends on just the scene and parent passed in,
  // and instances share no state through it.
  return {"Balloon", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& go = scene.CreateUI("Balloon", parent);
            go.rectTransform()->SetSizeDelta({200, 260});
            auto& image = go.AddComponent<engine::Image>();
            image.sprite = Dot("balloon", 200, 260);
            auto& button = go.AddComponent<engine::Button>();
            button.SetTargetGraphic(&image);
            auto& source = go.AddComponent<engine::AudioSource>();
            // With playing on awake off, a sound from this source can be put down to a pop and not
            // to the spawn.
            source.SetPlayOnAwake(false);
            auto& pop = go.AddComponent<BalloonPop>();
            pop.PopClips = {Clip("pop-a"), Clip("pop-b")};
            engine::GameObject& effect = scene.CreateUI("PopEffect", &go.transform());
            effect.SetActive(false);
            pop.PopEffect = &effect;
            // Capturing pop by reference binds to the component itself and not to the local name,
            // so the listener stays valid after the builder returns. The component sits on the
            // same object as the button that calls it.
            button.onClick.AddPersistentListener([&pop] { pop.btnPop(); }, "btnPop");
            return go;
          }};
}

// A bulb: a sprite with a circle collider, a sound source and four hidden
// shards with 2D bodies around its centre.
inline engine::Prefab BulbTemplate() {
  return {"Bulb", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& go = scene.Create("Bulb", parent);
            go.SetActive(false);  // shown by the spawner
            go.AddComponent<engine::SpriteRenderer>().SetSprite(Dot("bulb", 80, 100));
            // The tap tests aim at this circle, since the pointer raycaster hits colliders and not
            // sprites.
            go.AddComponent<engine::CircleCollider2D>().SetRadius(0.4f);
            go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
            auto& bulb = go.AddComponent<BulbScript>();
            bulb.PopClips = {Clip("smash")};
            // The order matters to the bulb test, which expects index 0 to fly left and index 1 to
            // fly right. None lies at the centre, where the explosion push would be zero.
            const engine::Vector3 offsets[] = {
                {-0.2f, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}, {0, -0.2f, 0}};
            for (int i = 0; i < 4; ++i) {
              engine::GameObject& shard =
                  scene.Create("Shard" + std::to_string(i), &go.transform());
              shard.transform().SetLocalPosition(offsets[i]);
              shard.AddComponent<engine::SpriteRenderer>().SetSprite(Dot("shard", 20, 20));
              shard.AddComponent<engine::BoxCollider2D>().SetSize({0.1f, 0.1f});
              shard.AddComponent<engine::Rigidbody2D>();
              // Hidden shards stay in place beside the centre until the burst shows them; the
              // press test checks that they are active afterwards.
              shard.SetActive(false);
              bulb.BulbChilds.push_back(&shard);
            }
            return go;
          }};
}

// Filled in by BuildPopScene. The points keep the order of PopOptions::points, so an index into
// one fits the other.
struct PopScene {
  BalloonManager* manager = nullptr;
  engine::RadialSlider* frequency = nullptr;
  engine::Slider* speed = nullptr;
  engine::Text* label = nullptr;
  engine::GameObject* canvas = nullptr;
  std::vector<engine::GameObject*> points;
};

// The defaults describe balloons on the canvas. A bulb test has to change the templates and set
// worldPoints together, since bulbs are placed in the world and their points are then read as
// world units, not canvas units.
struct PopOptions {
  std::vector<engine::Prefab> templates = {BalloonTemplate()};
  float frequency = 48;  // val 1.55 s
  float speed = 300;
  float speedMax = 1000;
  float frequencyMax = 196;
  int cap = 30;
  // Spawn points: anchored positions on the canvas, or world points for bulbs.
  std::vector<engine::Vector2> points = {{-300, -1100}, {0, -1100}, {300, -1100}};
  bool worldPoints = false;
};

// Builds the scene into `scene` (which should be the active one).
inline PopScene BuildPopScene(engine::Engine& e, engine::Scene& scene, const PopOptions& o) {
  // The scope lives until the function returns, so all objects below are created and wired inside
  // it.
  engine::Engine::BuildScope build(e);
  PopScene out;
  engine::GameObject& cam = scene.Create("Main Camera");
  // The bulb test gets its camera through Camera::main(), which looks for this tag.
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographic = true;
  // This is half the view's height, so with the camera at y 0 the view spans -5 to 5; the test for
  // falling bulbs relies on that lower edge.
  camera.orthographicSize = 5;
  cam.transform().SetPosition({0, 0, -10});
  // Lets pointer events reach 2D colliders in the world; the canvas buttons do not depend on it.
  cam.AddComponent<engine::Physics2DRaycaster>();

  engine::GameObject& canvas = scene.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  out.canvas = &canvas;

  engine::GameObject& freq = scene.CreateUI("FrequencySlider", &canvas.transform());
  freq.rectTransform()->SetAnchoredPosition({-300, 700});
  freq.rectTransform()->SetSizeDelta({200, 200});
  out.frequency = &freq.AddComponent<engine::RadialSlider>();
  out.frequency->SetMaxValue(o.frequencyMax);
  out.frequency->SetValue(o.frequency);
  engine::GameObject& speed = scene.CreateUI("SpeedSlider", &canvas.transform());
  speed.rectTransform()->SetAnchoredPosition({300, 700});
  speed.rectTransform()->SetSizeDelta({400, 60});
  out.speed = &speed.AddComponent<engine::Slider>();
  // The maximum is set before the value so that a speed such as 300 already lies inside the
  // slider's range when it arrives.
  out.speed->SetMaxValue(o.speedMax);
  out.speed->SetValue(o.speed);
  engine::GameObject& text = scene.CreateUI("ValText", &canvas.transform());
  out.label = &text.AddComponent<engine::Text>();

  engine::GameObject& holder = scene.Create("BalloonManager");
  out.manager = &holder.AddComponent<BalloonManager>();
  out.manager->BalloonPrefabs = o.templates;
  out.manager->FrequencySlider = out.frequency;
  out.manager->SpeedSlider = out.speed;
  out.manager->ValText = out.label;
  out.manager->maxLiveObjects = o.cap;
  out.manager->eventString = scene.name() + "_GamePlay";
  // Both times are far longer than the tests run, so the ad countdown does not step in while
  // objects are being spawned and popped.
  out.manager->adCountdown.delayPopUpDisplay = 1000;
  out.manager->adCountdown.resetTime = 1000;
  for (size_t i = 0; i < o.points.size(); ++i) {
    engine::GameObject* point = nullptr;
    if (o.worldPoints) {
      point = &scene.Create("Point" + std::to_string(i));
      // World points go to depth 0, in front of the camera at -10.
      point->transform().SetPosition({o.points[i].x, o.points[i].y, 0});
    } else {
      point = &scene.CreateUI("Point" + std::to_string(i), &canvas.transform());
      point->rectTransform()->SetAnchoredPosition(o.points[i]);
    }
    out.points.push_back(point);
    out.manager->BalloonPos.push_back(point);
  }
  return out;
}

// The spawned objects alive now (balloons on the canvas, bulbs in the scene).
template <typename T>
std::vector<T*> Live() {
  // An object marked for destruction can still be found until it is really removed, so those are
  // left out and do not count as alive.
  std::vector<T*> out;
  for (T* t : engine::FindObjectsOfType<T>(true))
    if (!t->gameObject().destroy_pending()) out.push_back(t);
  return out;
}

}  // namespace toys::balloons::testing

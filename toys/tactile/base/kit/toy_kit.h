#pragma once
// What the touch toys' scenes share: the world camera with its pointer
// raycasters, the ad countdown's pop-up, the two slider controls, synthesised
// clips, plain sprites and meshes, and the back key's way home.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "engine/ui/selectable.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/room/room.h"

namespace toys::kit {

// An orthographic main camera of `size` at (x, y, -10) clearing to
// `background`, with a 2D and a 3D pointer raycaster, and a soft key light;
// it keeps its width on narrower screens (shell::room::KeepWidth).
engine::Camera& MakeWorldCamera(engine::Scene& scene, float size, engine::Color background,
                                engine::Vector2 at = {0, 0});

// A world backdrop of a vertical gradient, behind everything, covering the
// camera's view at (x, y) of `half_height` at any screen shape.
engine::GameObject& MakeWorldBackdrop(engine::Scene& scene, engine::Color top, engine::Color bottom,
                                      float half_height, engine::Vector2 at = {0, 0});

// A screen-space canvas (named `name`) with the scene's event system.
engine::GameObject& MakeToyCanvas(engine::Scene& scene, const std::string& name,
                                  int sorting_order = 0);

// A round, shaded button of `color` with a bold label and a round shadow
// (`name` names its sprites).
engine::ui::ButtonStyle RoundButtonLook(const std::string& name, engine::Color color,
                                        const std::string& label, int text_size);

// The tutorial's pointing hand at `at` (a finger pointing down under a palm),
// hidden until the toy shows it.
engine::GameObject& MakeTutorialHand(engine::Scene& scene, engine::Transform* root,
                                     const engine::ui::At& at);

// A horizontal slider: a track, a fill of `color` and a round handle.
engine::Slider& MakeTrackSlider(engine::Scene& scene, engine::Transform* root,
                                const std::string& name, const engine::ui::At& at,
                                engine::Color color, float min, float max, float value);
// A dial: a ring whose filled arc of `color` follows the value, a knob on it.
engine::RadialSlider& MakeDial(engine::Scene& scene, engine::Transform* root,
                               const std::string& name, const engine::ui::At& at,
                               engine::Color color, float min, float max, float value);

// A short synthesised clip, made once by name: a tone gliding from `from`
// to `to` Hz over `seconds`, with soft edges (noise waves ignore the pitch).
engine::AudioClipPtr Tone(const std::string& name, engine::Waveform wave, float from, float to,
                          float seconds);
// A pop: a noise burst over a falling tone.
engine::AudioClipPtr Pop(const std::string& name, float pitch);

// A sprite of a recipe (made once by name).
engine::SpritePtr Shape(const std::string& name, engine::SpriteRecipe::Shape shape, int w, int h,
                        engine::Color fill, bool highlight = false, float corner = 0);

// An unlit or lit material of one colour.
engine::MaterialPtr Paint(engine::Color color, bool lit = true);
// A primitive of `color` under `parent`, placed and scaled locally.
engine::GameObject& Solid(engine::Scene& scene, engine::PrimitiveType type, const std::string& name,
                          engine::Color color, engine::Vector3 at, engine::Vector3 scale,
                          engine::Transform* parent = nullptr);

// A one-shot burst of `count` particles of `color` (stopped until played):
// `speed` and `size` in world units.
engine::ParticleSystem& MakeBurstParticles(engine::Scene& scene, engine::Transform* parent,
                                           const std::string& name, engine::Color color, int count,
                                           float speed, float size, float gravity = 0.6f);

// The overlay keeper and the back key's way home (shell::room::BackKeyGoesHome),
// on one object of the scene.
void AddToyFrame(engine::Scene& scene, bool back_key_home = true);

}  // namespace toys::kit

#pragma once
// Pieces the touch toys' scenes share: a 3D stage (camera and light), the
// gameplay-ad warning pop-up bound to a countdown, a row of round skin
// buttons with their watch-ad badges and selection marks, and a texture
// made from a pixel function.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::kit {

// A perspective main camera at z = -10 looking along +z, and a soft light.
// The stage keeps its width on narrower screens (shell::room::KeepWidth).
engine::Camera& MakeStage(engine::Scene& scene, engine::Color background, float fieldOfView);

struct SkinButton {
  engine::Button* button = nullptr;
  engine::GameObject* badge = nullptr;  // "AD" on a locked skin
  engine::GameObject* mark = nullptr;   // the selection ring
};
// A row of round skin buttons centred at `y` above the bottom, each showing
// its colour.
std::vector<SkinButton> MakeSkinRow(engine::Scene& scene, engine::Transform* root,
                                    const std::string& prefix,
                                    const std::vector<engine::Color>& colours, float y);

// The clip of those parts, registered under `name`, peaking at `peak`.
engine::AudioClipPtr Clip(const std::string& name, std::vector<engine::SoundPart> parts,
                          float peak);

// A texture of `size` x `size` pixels; `pixel` gives the colour at (u, v) in 0..1.
engine::TexturePtr MakeTexture(const std::string& name, int size,
                               const std::function<engine::Color(float u, float v)>& pixel);

// A piece with two poses switched by the booleans "up" and "down" (one set
// at a time): in state "Up" the object at `path` moves its `property` to
// `up`, in "Down" to `down`, over `seconds`. It starts in "Down" when
// `start_down`, else in "Up", with that boolean set.
engine::AnimatorControllerPtr UpDownController(const std::string& path,
                                               engine::AnimProperty property, float up,
                                               float down, float seconds, bool start_down);

}  // namespace toys::kit

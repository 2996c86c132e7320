#pragma once
// Pieces the touch toys' scenes share: a 3D stage (camera and light), the
// gameplay-ad warning pop-up bound to a countdown, a row of round skin
// buttons with their watch-ad badges and selection marks, and a texture
// made from a pixel function.
#include <functional>
#include <string>
#include <vector>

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

}  // namespace toys::kit

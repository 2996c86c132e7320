// The lamps' places in the hub, and the jelly button's shader.
#include "engine/render/shader_library.h"
#include "shell/room/room.h"
#include "toys/tactile/lamps/content/lamps_scenes.h"

namespace toys::lamps::content {
namespace {
// The lambda runs while the program's static objects are set up, so the jelly shader's path is
// known under kJellyShader before BuildJellyButtons asks for a material by that name. The bool's
// value carries nothing; it gives the call a place to run.
const bool kShaders = [] {
  engine::ShaderLibrary::Global().Register(kJellyShader,
                                           "toys/tactile/lamps/content/jelly_button.glsl");
  return true;
}();
const shell::room::Registration kLampEntry{{.name = kLampSceneName,
                                            .recipe = BuildLampScene,
                                            .label = "Lamps",
                                            .tab = shell::Tab::Toys}};
// The scene's name, "lampbutton", and the label, "Button Lamp", are separate strings.
const shell::room::Registration kButtonLampEntry{{.name = kButtonLampSceneName,
                                                  .recipe = BuildButtonLamp,
                                                  .label = "Button Lamp",
                                                  .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::lamps::content

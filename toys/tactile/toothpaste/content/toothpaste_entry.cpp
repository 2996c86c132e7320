// The toothpaste tube's place in the hub, and the paste's two cut-off shaders.
#include "engine/render/shader_library.h"
#include "shell/room/room.h"
#include "toys/tactile/toothpaste/content/toothpaste_scene.h"

namespace toys::toothpaste::content {
namespace {
const bool kShaders = [] {
  engine::ShaderLibrary::Global().Register(kPasteShader,
                                           "toys/tactile/toothpaste/content/paste_cutoff.glsl");
  engine::ShaderLibrary::Global().Register(kShadowShader,
                                           "toys/tactile/toothpaste/content/shadow_cutoff.glsl");
  return true;
}();
const shell::room::Registration kEntry{{.name = kSceneName, .recipe = BuildToothPaste,
                                        .label = "Toothpaste", .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::toothpaste::content

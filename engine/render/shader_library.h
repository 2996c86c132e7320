#pragma once
// Shaders by name. A material's shader() names a program: the built-in ones
// ("Standard", "Unlit/...", "Sprites/...", "UI/...", "Particles/...") or an
// authored GLSL file that a room registers from its content folder:
//
//   engine::ShaderLibrary::Global().Register("Toys/Jelly", "toys/tactile/content/jelly.glsl");
//
// An authored file holds both stages, each inside `#ifdef VERTEX` or
// `#ifdef FRAGMENT`; the device puts `#version 330 core`, the stage's define,
// one `#define` per enabled material keyword and the engine's inputs before
// it, and compiles it on first use. The inputs (see the device for the
// whole list):
//   in vec3 cg_Position; in vec2 cg_TexCoord; in vec4 cg_Color; in vec3 cg_Normal;
//   uniform mat4 cg_MatrixMVP, cg_MatrixM, cg_MatrixV;  uniform sampler2D _MainTex;
// and a material's floats (float), vectors and colours (vec4) and textures
// (sampler2D) by their names.
#include <map>
#include <mutex>
#include <string>

#include "engine/render/device.h"

namespace engine {

class ShaderLibrary {
 public:
  struct Entry {
    std::string name;
    std::string path;    // relative to the source root (or absolute)
    std::string source;  // given in code instead of a file
    std::map<std::string, std::string> tags;
  };

  // The library rooms register into.
  static ShaderLibrary& Global();

  void Register(const std::string& name, const std::string& path,
                std::map<std::string, std::string> tags = {});
  void RegisterSource(const std::string& name, const std::string& source,
                      std::map<std::string, std::string> tags = {});
  void Unregister(const std::string& name);
  bool Has(const std::string& name) const;
  // A copy of the entry; false when none is registered under the name.
  bool Find(const std::string& name, Entry& out) const;
  // The GLSL text of an entry; false with `error` naming the file and reason.
  static bool ReadSource(const Entry& entry, std::string& source, std::string& error);

  // Whether a shader (authored or built-in) carries a tag.
  bool HasTag(const std::string& shader, const std::string& tag) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// The built-in program a shader name stands for, when it is one.
bool BuiltinForShader(const std::string& shader, BuiltinProgram& out);

}  // namespace engine

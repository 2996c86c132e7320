/*
 * Keeps a material's parameters in one map per kind, so a float and a colour may share a name
 * without touching each other. Setters add or overwrite an entry, and the colour and main texture
 * shortcuts go through the same maps under fixed names. Materials are passed as shared pointers,
 * so a change made through one holder shows for every other holder.
 */
#pragma once
// Materials: a shader name, named float, vector, colour and texture
// parameters, and shader keywords. A renderer shares its material until code
// asks for its own copy (Renderer::material()).
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string shader = "Standard") : shader_(std::move(shader)) {}
  static std::shared_ptr<Material> Make(std::string shader = "Standard") {
    return std::make_shared<Material>(std::move(shader));
  }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& shader() const { return shader_; }
  // Changes only the name: parameters and keywords set earlier stay, whether or not the new shader
  // uses them.
  void SetShader(std::string s) { shader_ = std::move(s); }
  // Unlit shaders ("Unlit/...", "Sprites/...", "UI/...") ignore lights.
  bool unlit() const;

  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  // Integers live in the float map, so GetFloat sees them too. Beyond 16,777,216 a float cannot
  // hold every integer: 16,777,217 reads back as 16,777,216.
  void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
  // The cast cuts towards zero, so a stored 2.9 reads as 2; an unset name reads as 0.
  int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(const std::string& name, Vector4 v) { vectors_[name] = v; }
  Vector4 GetVector(const std::string& name) const;
  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  Color GetColor(const std::string& name) const;
  // Storing null keeps the entry: HasProperty is then true although GetTexture returns null.
  void SetTexture(const std::string& name, TexturePtr t) { textures_[name] = std::move(t); }
  TexturePtr GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

  // Keywords form a set, not a count: after enabling one twice, a single disable removes it.
  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
  const std::set<std::string>& shaderKeywords() const { return keywords_; }

  int renderQueue = -1;  // -1: the shader's default

  // These four return the live maps, not copies, so later setters show through the reference,
  // which must not outlive the material.
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Vector4>& vectors() const { return vectors_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, TexturePtr>& textures() const { return textures_; }

 private:
  std::string name_;
  std::string shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Vector4> vectors_;
  std::map<std::string, Color> colors_;
  std::map<std::string, TexturePtr> textures_;
  std::set<std::string> keywords_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine

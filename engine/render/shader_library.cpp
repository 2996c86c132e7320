/*
 * Keeps a mutex-guarded table of authored shaders and maps built-in shader names to their
 * programs. An entry holds either a path or inline source, and registering a name again replaces
 * what it held. Find hands out a copy, so ReadSource can then read the file without holding the
 * lock.
 */
#include "engine/render/shader_library.h"

#include "engine/assets/file.h"
#include "engine/assets/paths.h"
#include "engine/render/raster.h"

namespace engine {

namespace {
// A shader's GLSL is a few kilobytes; a larger file is not read.
constexpr size_t kMaxShaderBytes = 1 << 20;
}  // namespace

ShaderLibrary& ShaderLibrary::Global() {
  static ShaderLibrary library;
  return library;
}

void ShaderLibrary::Register(const std::string& name, const std::string& path,
                             std::map<std::string, std::string> tags) {
  std::lock_guard lock(mutex_);
  Entry& e = entries_[name];
  e.name = name;
  e.path = path;
  // Each form of registration clears the other's field, because ReadSource picks the file whenever
  // path is set.
  e.source.clear();
  e.tags = std::move(tags);
}

void ShaderLibrary::RegisterSource(const std::string& name, const std::string& source,
                                   std::map<std::string, std::string> tags) {
  std::lock_guard lock(mutex_);
  Entry& e = entries_[name];
  e.name = name;
  e.path.clear();
  e.source = source;
  e.tags = std::move(tags);
}

void ShaderLibrary::Unregister(const std::string& name) {
  std::lock_guard lock(mutex_);
  entries_.erase(name);
}

bool ShaderLibrary::Has(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return entries_.count(name) > 0;
}

bool ShaderLibrary::Find(const std::string& name, Entry& out) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  out = it->second;
  return true;
}

bool ShaderLibrary::ReadSource(const Entry& entry, std::string& source, std::string& error) {
  if (entry.path.empty()) {
    source = entry.source;
    return true;
  }
  // The device logs the failure with the shader's name.
  FileText file = ReadFile(ContentPath(entry.path), kMaxShaderBytes, OnFileError::Quiet);
  if (!file) {
    error = file.message;
    return false;
  }
  source = std::move(file.text);
  return true;
}

bool ShaderLibrary::HasTag(const std::string& shader, const std::string& tag) const {
  {
    // The lock covers only the table lookup. A registered entry settles the answer even when it
    // lacks the tag, so an authored shader under a built-in name hides the built-in's tag.
    std::lock_guard lock(mutex_);
    auto it = entries_.find(shader);
    if (it != entries_.end()) return it->second.tags.count(tag) > 0;
  }
  // Every built-in shader says what it renders.
  BuiltinProgram b;
  return tag == "RenderType" && BuiltinForShader(shader, b);
}

bool BuiltinForShader(const std::string& s, BuiltinProgram& out) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  auto starts = [&](const char* p) { return s.rfind(p, 0) == 0; };
  // The exact name must be tested before the "Unlit/" prefix, which would otherwise claim it as
  // UnlitTexture. An unmatched name returns false and leaves out untouched.
  if (s == "Unlit/Color") {
    out = BuiltinProgram::Unlit;
  } else if (starts("Unlit/")) {
    out = BuiltinProgram::UnlitTexture;
  } else if (starts("Sprites/")) {
    out = BuiltinProgram::Sprite;
  } else if (starts("UI/")) {
    out = BuiltinProgram::Ui;
  } else if (starts("Particles/")) {
    out = BuiltinProgram::Particles;
  } else if (s == "Standard" || s == "Diffuse" || starts("Legacy Shaders/")) {
    out = BuiltinProgram::Lit;
  } else {
    return false;
  }
  return true;
}

}  // namespace engine

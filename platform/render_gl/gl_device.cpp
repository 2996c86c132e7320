/*
 * Draws batches of render packets with OpenGL 3.3 core, into a window or an offscreen image. A
 * frame runs BeginFrame, then passes of BeginPass, Submit and EndPass, then EndFrame; the context
 * must be current throughout, also for creation and destruction. Textures and targets are handed
 * out as slot numbers, with 0 meaning no texture or the frame itself. Programs are built on first
 * use and kept, failures included. Blend, depth, cull and program state is cached in Impl to skip
 * repeated GL calls, and forgotten at the start of each frame. Multisampled images are resolved in
 * EndPass for targets and in EndFrame for the frame.
 */
#include "platform/render_gl/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/render/shader_library.h"

namespace platform {

using namespace engine;

namespace {

// What every program reads: attributes, matrices, lighting.
constexpr const char* kVertexInputs = R"(
layout(location = 0) in vec3 cg_Position;
layout(location = 1) in vec2 cg_TexCoord;
layout(location = 2) in vec4 cg_Color;
layout(location = 3) in vec3 cg_Normal;
)";
// Put before both stages of built-in and authored programs. A light position with w above 0.5 is a
// point light, otherwise xyz is a direction towards the light. The alpha of a light's colour is
// its range: at distance 4 with range 10, 1 - 4/10 leaves 0.6 of the light. The arrays hold 8
// lights, so the count must not go beyond that.
constexpr const char* kUniforms = R"(
uniform mat4 cg_MatrixMVP;
uniform mat4 cg_MatrixM;
uniform mat4 cg_MatrixV;
uniform vec3 cg_CameraPosition;
uniform vec4 cg_Ambient;
uniform int cg_LightCount;
uniform vec4 cg_LightPosition[8];
uniform vec4 cg_LightColor[8];
uniform sampler2D _MainTex;
)";

// Normals go through the inverse transpose of the model matrix, which keeps them perpendicular to
// the surface under uneven scaling. Their length is not restored here; the lit fragment normalises
// them, and takes the face normal from screen derivatives when the mesh gives none.
constexpr const char* kBuiltinVertex = R"(
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
out vec3 v_world;
void main() {
  gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0);
  v_uv = cg_TexCoord;
  v_color = cg_Color;
  v_normal = transpose(inverse(mat3(cg_MatrixM))) * cg_Normal;
  v_world = (cg_MatrixM * vec4(cg_Position, 1.0)).xyz;
}
)";

// These inputs must match the outputs of the built-in vertex stage by name and type, or linking
// fails. Authored sources declare their own.
constexpr const char* kFragmentHead = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
in vec3 v_world;
out vec4 cg_FragColor;
)";

constexpr const char* kTexturedFragment = R"(
void main() { cg_FragColor = texture(_MainTex, v_uv) * v_color; }
)";
constexpr const char* kColorFragment = R"(
void main() { cg_FragColor = v_color; }
)";
// The texture's red channel is coverage: it scales the alpha and leaves the colour to the
// vertices.
constexpr const char* kTextFragment = R"(
void main() { cg_FragColor = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).r); }
)";
// Plain magenta, with no texture or parameter needed, so it can stand in for an authored shader
// that did not build.
constexpr const char* kErrorFragment = R"(
void main() { cg_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";
// Lambert: the scene's ambient plus each light (directional, or a point
// light fading linearly to its range); with no light, a soft default one.
constexpr const char* kLitFragment = R"(
void main() {
  vec4 base = texture(_MainTex, v_uv) * v_color;
  vec3 n = v_normal;
  if (dot(n, n) < 0.25) {
    n = cross(dFdx(v_world), dFdy(v_world));
    if (dot(n, cg_CameraPosition - v_world) < 0.0) n = -n;
  }
  n = normalize(n);
  vec3 light = cg_Ambient.rgb;
  if (cg_LightCount == 0) {
    light += vec3(max(dot(n, normalize(vec3(-0.4, 0.6, -0.7))), 0.0) * 0.8);
  }
  for (int i = 0; i < cg_LightCount; ++i) {
    vec4 p = cg_LightPosition[i];
    vec3 l = p.xyz;
    float atten = 1.0;
    if (p.w > 0.5) {
      vec3 d = p.xyz - v_world;
      float dist = length(d);
      l = dist > 1e-6 ? d / dist : vec3(0.0, 0.0, -1.0);
      atten = clamp(1.0 - dist / cg_LightColor[i].a, 0.0, 1.0);
    }
    light += cg_LightColor[i].rgb * max(dot(n, l), 0.0) * atten;
  }
  cg_FragColor = vec4(base.rgb * light, base.a);
}
)";

// An id of 0 with failed unset means not built yet; with failed set, the build was tried and is
// not tried again.
struct Program {
  GLuint id = 0;
  bool failed = false;
  // GL gives -1 for a uniform the linked program does not use, and Submit skips those.
  GLint mvp = -1, model = -1, view = -1, camera = -1, ambient = -1, light_count = -1,
        light_pos = -1, light_color = -1, main_tex = -1;
  std::unordered_map<std::string, GLint> uniforms;  // material parameters
  // A missing name is remembered as -1 too, so GL is asked once per name and program. The program
  // must be linked before the first call.
  GLint Uniform(const std::string& name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name.c_str());
    uniforms.emplace(name, loc);
    return loc;
  }
};

struct Texture {
  GLuint id = 0;
  TextureFormat format = TextureFormat::RGBA8;
  int w = 0, h = 0;
};

// With samples above 0, drawing goes to the msaa images and fbo just receives the resolved colour;
// otherwise fbo is drawn into directly. The texture member is a device handle, not a GL name.
struct Target {
  GLuint fbo = 0, depth = 0;
  DeviceTexture texture = 0;
  GLuint msaa_fbo = 0, msaa_color = 0, msaa_depth = 0;
  int w = 0, h = 0, samples = 0;
};

// One error line of a shader log: its line number in the source and the
// message. Mesa writes "0:12(5): error: ...", others "0(12) : error ...".
bool ParseLogLine(const std::string& line, int& number, std::string& message) {
  size_t i = line.find_first_not_of(" \t");
  // Reads a run of digits and moves the position past it; false when there is none. The callers
  // check the end of the line before looking at the next character.
  auto digits = [&](size_t& at, int& value) {
    size_t start = at;
    value = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
      value = value * 10 + (line[at++] - '0');
    return at > start;
  };
  int source = 0;
  if (i == std::string::npos || !digits(i, source) || i >= line.size()) return false;
  if (line[i] == ':') {
    ++i;
    int column = 0;
    if (!digits(i, number) || i >= line.size() || line[i] != '(') return false;
    ++i;
    if (!digits(i, column) || line.compare(i, 2, "):") != 0) return false;
    i += 2;
  } else if (line[i] == '(') {
    ++i;
    if (!digits(i, number) || i >= line.size() || line[i] != ')') return false;
    i = line.find(':', i);
    if (i == std::string::npos) return false;
    ++i;
  } else {
    return false;
  }
  size_t text = line.find_first_not_of(" \t", i);
  message = text == std::string::npos ? std::string() : line.substr(text);
  return true;
}

// A shader's or a program's info log.
std::string InfoLog(GLuint id, bool program) {
  // The reported length counts the closing zero and is 0 when there is no log. At least one byte
  // is kept, and the string is then cut at the first zero.
  GLint n = 0;
  program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &n) : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &n);
  std::string log(static_cast<size_t>(std::max(n, 1)), '\0');
  program ? glGetProgramInfoLog(id, n, nullptr, log.data())
          : glGetShaderInfoLog(id, n, nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  return log;
}

// Returns 0 on failure with the shader already deleted and its messages in log; on success log is
// left alone.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = InfoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Takes over both shaders, whether linking works or not, so callers must not delete them
// afterwards.
GLuint Link(GLuint vs, GLuint fs, std::string& log) {
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute locations take effect at linking, so they have to be set before it. They match the
  // vertex layout set up in Create.
  glBindAttribLocation(p, 0, "cg_Position");
  glBindAttribLocation(p, 1, "cg_TexCoord");
  glBindAttribLocation(p, 2, "cg_Color");
  glBindAttribLocation(p, 3, "cg_Normal");
  glLinkProgram(p);
  // GL keeps an attached shader until its program is deleted, so these calls just give up our hold
  // on them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    log = InfoLog(p, true);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A framebuffer of renderbuffers: colour (RGBA8) and, when asked, depth;
// multisampled when `samples` > 0.
void MakeRenderbufferTarget(int w, int h, int samples, bool with_depth, GLuint& fbo, GLuint& color,
                            GLuint& depth) {
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  // A sample count of 0 gives ordinary single-sampled storage, so one path serves both kinds.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  depth = 0;
  // The new framebuffer stays bound on return, with or without depth; BeginPass binds the one it
  // needs.
  if (!with_depth) return;
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// GL ignores renderbuffer name 0, and the names are zeroed at the end, so calling this on an empty
// or already deleted target does nothing.
void DeleteRenderbufferTarget(GLuint& fbo, GLuint& color, GLuint& depth) {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  GLuint rbs[] = {color, depth};
  glDeleteRenderbuffers(2, rbs);
  fbo = color = depth = 0;
}

void FindUniforms(Program& p) {
  p.mvp = glGetUniformLocation(p.id, "cg_MatrixMVP");
  p.model = glGetUniformLocation(p.id, "cg_MatrixM");
  p.view = glGetUniformLocation(p.id, "cg_MatrixV");
  p.camera = glGetUniformLocation(p.id, "cg_CameraPosition");
  p.ambient = glGetUniformLocation(p.id, "cg_Ambient");
  p.light_count = glGetUniformLocation(p.id, "cg_LightCount");
  p.light_pos = glGetUniformLocation(p.id, "cg_LightPosition");
  p.light_color = glGetUniformLocation(p.id, "cg_LightColor");
  p.main_tex = glGetUniformLocation(p.id, "_MainTex");
}

}  // namespace

// The device's GL objects and cached state. Slot 0 of textures and targets is a placeholder, so
// real handles start at 1. The back reference gives access to the device's statistics,
// destination, sample limit and shader library.
struct GlDevice::Impl {
  GlDevice& device;
  std::vector<Texture> textures{1};  // [0]: none
  // Slots of destroyed textures, reused last in, first out before the vector grows.
  std::vector<uint32_t> free_textures;
  std::vector<Target> targets{1};
  std::vector<uint32_t> free_targets;
  Program builtin[static_cast<int>(BuiltinProgram::Count)];
  // Map entries do not move when others are added, so pointers handed out by Authored stay good.
  std::unordered_map<std::string, Program> authored;  // by name and keywords
  // A member so that building the key for each authored packet reuses its memory.
  std::string variant_key;
  GLuint white = 0;  // a 1x1 white texture for packets without one
  GLuint vao = 0, vbo = 0, ebo = 0;
  // Allocated bytes of the two buffers; they grow and do not shrink.
  size_t vbo_size = 0, ebo_size = 0;
  // The frame: an offscreen image (and a multisampled one when asked).
  GLuint frame_fbo = 0, frame_color = 0, frame_depth = 0;
  GLuint msaa_fbo = 0, msaa_color = 0, msaa_depth = 0;
  int frame_w = 0, frame_h = 0, frame_samples = 0;
  // Sizes the images were really made with, compared with the frame's to decide on a rebuild.
  int offscreen_w = 0, offscreen_h = 0, msaa_w = 0, msaa_h = 0, msaa_samples = 0;
  bool frame_read_ok = false;
  FrameDestination drawn_to = FrameDestination::Offscreen;
  // The pass.
  DeviceTarget pass_target = 0;
  // Also the scissor for packets without a clip of their own.
  PixelRect viewport;
  // Cached GL state.
  GLuint bound_program = 0;
  // -1 is unknown: it differs from each real value, so the next setter call reaches GL.
  int blend = -1, depth_test = -1, depth_write = -1, cull = -1;
  std::vector<uint8_t> row;

  explicit Impl(GlDevice& d) : device(d) {}

  // Null for 0, for an unknown handle and for a destroyed texture. The pointer goes into the
  // vector, so it must not be kept while textures are created.
  Texture* Tex(DeviceTexture t) {
    return t > 0 && t < textures.size() && textures[t].id ? &textures[t] : nullptr;
  }

  // Takes ownership of the GL name; it is deleted by DestroyTexture or with the device.
  DeviceTexture NewTexture(GLuint id, TextureFormat format, int w, int h) {
    uint32_t slot;
    if (!free_textures.empty()) {
      slot = free_textures.back();
      free_textures.pop_back();
    } else {
      slot = static_cast<uint32_t>(textures.size());
      textures.emplace_back();
    }
    textures[slot] = {id, format, w, h};
    ++device.stats_.texturesCreated;
    return slot;
  }

  // A built-in program, built on first use (start-up builds only what the
  // first frame draws).
  Program& Builtin(BuiltinProgram which) {
    // Several kinds share a program: the textured ones use Sprite's and lines use Unlit's, so each
    // distinct program is compiled once.
    switch (which) {
      case BuiltinProgram::UnlitTexture:
      case BuiltinProgram::Ui:
      case BuiltinProgram::Particles:
        which = BuiltinProgram::Sprite;
        break;
      case BuiltinProgram::Lines:
        which = BuiltinProgram::Unlit;
        break;
      default:
        break;
    }
    Program& prog = builtin[static_cast<int>(which)];
    if (prog.id || prog.failed) return prog;
    const char* body = kTexturedFragment;
    if (which == BuiltinProgram::Unlit) body = kColorFragment;
    if (which == BuiltinProgram::Lit) body = kLitFragment;
    if (which == BuiltinProgram::Text) body = kTextFragment;
    if (which == BuiltinProgram::Error) body = kErrorFragment;
    const std::string head = std::string("#version 330 core\n") + kUniforms;
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, head + kVertexInputs + kBuiltinVertex, log);
    // Each step runs only if the one before it worked, so log holds the messages of the step that
    // failed.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, head + kFragmentHead + body, log) : 0;
    GLuint p = f ? Link(v, f, log) : 0;
    if (!p) {
      // Link has already let go of both shaders if it was reached, so the vertex shader is left
      // over just when the fragment stage did not compile.
      if (v && !f) glDeleteShader(v);
      Log::Errorf("drawing: a built-in program does not build: ", log);
      // Remembered so that the error is logged once and not for each packet that asks for this
      // program.
      prog.failed = true;
      return prog;
    }
    prog.id = p;
    FindUniforms(prog);
    ++device.stats_.programsBuilt;
    return prog;
  }

  // Logs each line that gives a source line number. Other text is logged only while nothing has
  // been reported yet, and an empty log still gives one general message, so a failed build is not
  // silent.
  void LogShaderErrors(const ShaderLibrary::Entry& e, const std::string& stage,
                       const std::string& log) {
    std::string where = e.path.empty() ? e.name : e.path;
    size_t start = 0;
    bool any = false;
    while (start < log.size()) {
      size_t nl = log.find('\n', start);
      std::string line =
          log.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      start = nl == std::string::npos ? log.size() : nl + 1;
      int number;
      std::string message;
      if (ParseLogLine(line, number, message)) {
        Log::Errorf("shader \"", e.name, "\" (", stage, "): ", where, ":", number, ": ", message);
        any = true;
      } else if (!line.empty() && line.find_first_not_of(" \t") != std::string::npos && !any) {
        Log::Errorf("shader \"", e.name, "\" (", stage, "): ", where, ": ", line);
        any = true;
      }
    }
    if (!any) Log::Errorf("shader \"", e.name, "\" (", stage, "): ", where, ": does not build");
  }

  // The program of an authored shader with a material's keywords.
  Program* Authored(const std::string& name, const Material* material) {
    // The keywords follow the name, separated by newlines: "Water" with FOG and WAVES gives
    // "Water\nFOG\nWAVES". Each combination is a program of its own.
    variant_key.assign(name);
    if (material)
      for (const std::string& k : material->shaderKeywords()) {
        variant_key.push_back('\n');
        variant_key.append(k);
      }
    auto it = authored.find(variant_key);
    if (it != authored.end()) return it->second.failed ? nullptr : &it->second;
    Program& prog = authored[variant_key];
    // Marked as failed first, so that each early return below leaves a remembered failure; the
    // mark is removed once linking has worked. A broken variant is therefore logged once and
    // returns null from then on.
    prog.failed = true;
    ShaderLibrary::Entry entry;
    std::string source, error;
    if (!device.library_ || !device.library_->Find(name, entry)) {
      Log::Errorf("shader \"", name, "\": not registered");
      return nullptr;
    }
    if (!ShaderLibrary::ReadSource(entry, source, error)) {
      Log::Errorf("shader \"", name, "\": ", error);
      return nullptr;
    }
    std::string defines;
    if (material)
      for (const std::string& k : material->shaderKeywords()) defines += "#define " + k + "\n";
    // One source serves both stages, told apart by a VERTEX or FRAGMENT define. The version line
    // has to come first in GLSL.
    auto stage_source = [&](const char* stage) {
      std::string s = "#version 330 core\n#define ";
      s += stage;
      s += "\n" + defines + kUniforms;
      // Attributes are declared for the vertex stage alone; the fragment stage cannot take them as
      // inputs.
      if (std::strcmp(stage, "VERTEX") == 0) s += kVertexInputs;
      // Restarts line counting after the generated head, so that errors name lines of the author's
      // source.
      s += "#line 1\n";
      s += source;
      return s;
    };
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, stage_source("VERTEX"), log);
    if (!v) {
      LogShaderErrors(entry, "vertex", log);
      return nullptr;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, stage_source("FRAGMENT"), log);
    if (!f) {
      glDeleteShader(v);
      LogShaderErrors(entry, "fragment", log);
      return nullptr;
    }
    GLuint p = Link(v, f, log);
    if (!p) {
      LogShaderErrors(entry, "link", log);
      return nullptr;
    }
    prog.id = p;
    prog.failed = false;
    FindUniforms(prog);
    ++device.stats_.programsBuilt;
    return &prog;
  }

  void SetBlend(BlendMode mode) {
    if (blend == static_cast<int>(mode)) return;
    blend = static_cast<int>(mode);
    switch (mode) {
      case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75. Using the source alpha for both would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds light scaled by the source alpha and leaves the alpha of the target as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
  }

  void SetDepth(bool test, bool write) {
    if (depth_test != test) {
      test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      depth_test = test;
    }
    if (depth_write != write) {
      glDepthMask(write ? GL_TRUE : GL_FALSE);
      depth_write = write;
    }
  }

  void SetCull(bool on) {
    if (cull == on) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    cull = on;
  }

  // Forgets what is known of GL's state without changing it, so the next use of each setting is
  // sent again.
  void ResetStateCache() {
    bound_program = 0;
    blend = depth_test = depth_write = cull = -1;
  }

  void DeleteFrameImages() {
    DeleteRenderbufferTarget(frame_fbo, frame_color, frame_depth);
    DeleteRenderbufferTarget(msaa_fbo, msaa_color, msaa_depth);
    offscreen_w = offscreen_h = msaa_w = msaa_h = msaa_samples = 0;
  }

  // Kept as long as the size stays the same; a resize deletes the old images and makes new ones
  // with depth.
  void MakeOffscreen(int w, int h) {
    if (frame_fbo && offscreen_w == w && offscreen_h == h) return;
    DeleteRenderbufferTarget(frame_fbo, frame_color, frame_depth);
    MakeRenderbufferTarget(w, h, 0, true, frame_fbo, frame_color, frame_depth);
    offscreen_w = w;
    offscreen_h = h;
  }

  void MakeMultisampled(int w, int h, int samples) {
    if (msaa_fbo && msaa_w == w && msaa_h == h && msaa_samples == samples) return;
    DeleteRenderbufferTarget(msaa_fbo, msaa_color, msaa_depth);
    MakeRenderbufferTarget(w, h, samples, true, msaa_fbo, msaa_color, msaa_depth);
    msaa_w = w;
    msaa_h = h;
    msaa_samples = samples;
  }

  // The framebuffer frame target 0 draws into now.
  GLuint FrameDrawBuffer() const {
    if (frame_samples > 0) return msaa_fbo;
    return device.destination_ == FrameDestination::Window ? 0 : frame_fbo;
  }

  GLuint TargetDrawBuffer(DeviceTarget t) {
    if (t == 0) return FrameDrawBuffer();
    if (t >= targets.size()) return FrameDrawBuffer();
    Target& tg = targets[t];
    return tg.samples > 0 ? tg.msaa_fbo : tg.fbo;
  }

  // Replaces the contents of both buffers with this batch, so its packets must be drawn before the
  // next upload. The vertex array is bound first because it records the index buffer binding.
  void Upload(const PacketBatch& batch) {
    size_t vbytes = batch.vertices.size() * sizeof(Vertex);
    size_t ibytes = batch.indices.size() * sizeof(uint32_t);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (vbytes > vbo_size) {
      // Growing at least doubles the store: from 1000 bytes, a batch of 1200 gives 2000 and one of
      // 5000 gives 5000. This keeps slowly growing batches from resizing every time.
      vbo_size = std::max(vbytes, vbo_size * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_size), nullptr, GL_STREAM_DRAW);
    } else {
      // A fresh store each time, so the driver need not wait for the last draw.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_size), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), batch.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    if (ibytes > ebo_size) ebo_size = std::max(ibytes, ebo_size * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ebo_size), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes),
                    batch.indices.data());
  }

  // Needs the program to be in use, since GL sets uniforms on the current one. Parameters the
  // shader does not have are skipped.
  void SetMaterialUniforms(Program& p, const Material& m, TextureResolver& resolver,
                           DeviceTexture main) {
    for (const auto& [name, v] : m.floats()) {
      GLint loc = p.Uniform(name);
      if (loc >= 0) glUniform1f(loc, v);
    }
    for (const auto& [name, v] : m.vectors()) {
      GLint loc = p.Uniform(name);
      if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
    }
    for (const auto& [name, c] : m.colors()) {
      GLint loc = p.Uniform(name);
      if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
    }
    // "_Color" is white unless set.
    if (!m.colors().count("_Color")) {
      // Uniforms keep their values in the program between draws, so without this the colour of an
      // earlier material would remain.
      GLint loc = p.Uniform("_Color");
      if (loc >= 0) glUniform4f(loc, 1, 1, 1, 1);
    }
    // Unit 0 belongs to the packet's texture. Extra textures take units 1 to 15, and those beyond
    // are left out.
    int unit = 1;
    for (const auto& [name, tex] : m.textures()) {
      // The packet's own texture takes precedence; the material's is bound only when the packet
      // has none.
      if (name == "_MainTex" && main) continue;
      GLint loc = p.Uniform(name);
      if (loc < 0 || unit >= 16) continue;
      Texture* t = Tex(resolver.Resolve(tex.get()));
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, t ? t->id : white);
      glUniform1i(loc, unit);
      ++unit;
    }
    // Submit binds the next packet's texture to the active unit and expects that to be 0.
    glActiveTexture(GL_TEXTURE0);
  }
};

// Returns null with a message when the context is not desktop OpenGL 3.3 or newer, or when the
// first program does not build. Otherwise it sets up the vertex layout, the white texture and the
// fixed state that drawing relies on.
std::unique_ptr<GlDevice> GlDevice::Create(FrameDestination destination, std::string* error) {
  // The version comes as major times ten plus minor, so 3.3 is 33.
  int version = epoxy_gl_version();
  if (version < 33 || epoxy_is_desktop_gl() == 0) {
    const char* v = version > 0 ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
    if (error)
      *error = std::string("OpenGL 3.3 core is needed; this context offers ") +
               (v ? std::string("OpenGL ") + v : std::string("no OpenGL"));
    return nullptr;
  }
  std::unique_ptr<GlDevice> d(new GlDevice(destination));
  d->version_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  d->renderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glGetIntegerv(GL_MAX_SAMPLES, &d->max_samples_);
  Impl& m = *d->impl_;
  // Building one program now shows at start-up whether the driver accepts the shared shader text;
  // the others wait until they are used.
  if (!m.Builtin(BuiltinProgram::Sprite).id) {
    if (error) *error = "the built-in shaders do not build on " + d->renderer_;
    return nullptr;
  }
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glEnableVertexAttribArray(0);
  // The pointer call records the buffer bound at that moment, so vbo must be bound before it.
  // Upload replaces the store but keeps the buffer's name, so this layout remains valid.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Colours are four bytes, normalised so that the shader sees 255 as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, nx)));
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m.white);
  glBindTexture(GL_TEXTURE_2D, m.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Rows may have any byte length: a single-channel row 5 pixels wide is 5 bytes, and GL's default
  // alignment of 4 would read it as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LESS);
  glEnable(GL_SCISSOR_TEST);
  return d;
}

GlDevice::GlDevice(FrameDestination destination)
    : destination_(destination), impl_(std::make_unique<Impl>(*this)) {}

// Colour textures of targets sit in the texture list and go with the first loop, so the target
// loop frees just framebuffers and renderbuffers.
GlDevice::~GlDevice() {
  Impl& m = *impl_;
  for (Texture& t : m.textures)
    if (t.id) glDeleteTextures(1, &t.id);
  for (Target& t : m.targets) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    DeleteRenderbufferTarget(t.msaa_fbo, t.msaa_color, t.msaa_depth);
  }
  for (auto& [k, p] : m.authored)
    if (p.id) glDeleteProgram(p.id);
  for (Program& p : m.builtin)
    if (p.id) glDeleteProgram(p.id);
  m.DeleteFrameImages();
  if (m.white) glDeleteTextures(1, &m.white);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
}

// Starts all counters at zero except the live textures, which are counted from the slots in use at
// this moment.
void GlDevice::ResetFrameStats() {
  int live = 0;
  for (const Texture& t : impl_->textures) live += t.id != 0;
  stats_ = {};
  stats_.liveTextures = live;
}

// Sizes below 1 are raised to 1. Without pixels the contents are undefined unless clear is set,
// which uploads zeros.
DeviceTexture GlDevice::CreateTexture(const TextureSpec& spec, const uint8_t* pixels) {
  Impl& m = *impl_;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  bool r8 = spec.format == TextureFormat::R8;
  int w = std::max(spec.width, 1), h = std::max(spec.height, 1);
  std::vector<uint8_t> zeros;
  if (!pixels && spec.clear) {
    zeros.assign(static_cast<size_t>(w) * h * (r8 ? 1 : 4), 0);
    pixels = zeros.data();
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, w, h, 0, r8 ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  // There are no mipmap levels, so the minifying filter must be one that needs none; with GL's
  // default the texture would be incomplete and sample as black.
  GLint filter = spec.smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = spec.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return m.NewTexture(id, spec.format, w, h);
}

void GlDevice::UpdateTexture(DeviceTexture t, int x, int y, int w, int h, const uint8_t* pixels,
                             int stride) {
  Texture* tex = impl_->Tex(t);
  if (!tex || w <= 0 || h <= 0) return;
  bool r8 = tex->format == TextureFormat::R8;
  glBindTexture(GL_TEXTURE_2D, tex->id);
  // GL wants the row length in pixels, not bytes: a stride of 256 is 64 RGBA pixels or 256
  // single-channel ones. A stride of 0 means rows packed at the width w.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / (r8 ? 1 : 4));
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The setting is global, so it is put back to packed rows for later uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  ++stats_.textureUploads;
}

void GlDevice::DestroyTexture(DeviceTexture t) {
  Impl& m = *impl_;
  Texture* tex = m.Tex(t);
  if (!tex) return;
  glDeleteTextures(1, &tex->id);
  *tex = {};
  // The slot can be given to the next texture made, so the old handle must not be used again. A
  // second call before that finds an id of 0 and does nothing.
  m.free_textures.push_back(t);
}

// Colour goes into a texture so that materials can sample it. The sample count is cut to what the
// driver offers: 8 asked with a limit of 4 gives 4.
DeviceTarget GlDevice::CreateTarget(const TargetSpec& spec) {
  Impl& m = *impl_;
  Target tg;
  tg.w = std::max(spec.width, 1);
  tg.h = std::max(spec.height, 1);
  tg.samples = std::min(spec.samples, max_samples_);
  TextureSpec ts;
  ts.width = tg.w;
  ts.height = tg.h;
  ts.clear = true;
  tg.texture = CreateTexture(ts, nullptr);
  glGenFramebuffers(1, &tg.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, tg.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         m.textures[tg.texture].id, 0);
  // A multisampled target gets its depth buffer with the msaa images below, so the resolve
  // framebuffer goes without one.
  if (spec.depth && tg.samples == 0) {
    glGenRenderbuffers(1, &tg.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, tg.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tg.w, tg.h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, tg.depth);
  }
  if (tg.samples > 0) {
    glGenFramebuffers(1, &tg.msaa_fbo);
    glGenRenderbuffers(1, &tg.msaa_color);
    glGenRenderbuffers(1, &tg.msaa_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, tg.msaa_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, tg.samples, GL_RGBA8, tg.w, tg.h);
    glBindRenderbuffer(GL_RENDERBUFFER, tg.msaa_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, tg.samples, GL_DEPTH_COMPONENT24, tg.w, tg.h);
    glBindFramebuffer(GL_FRAMEBUFFER, tg.msaa_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, tg.msaa_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, tg.msaa_depth);
  }
  uint32_t slot;
  if (!m.free_targets.empty()) {
    slot = m.free_targets.back();
    m.free_targets.pop_back();
  } else {
    slot = static_cast<uint32_t>(m.targets.size());
    m.targets.emplace_back();
  }
  m.targets[slot] = tg;
  ++stats_.targetsCreated;
  return slot;
}

DeviceTexture GlDevice::TargetTexture(DeviceTarget t) {
  Impl& m = *impl_;
  return t > 0 && t < m.targets.size() ? m.targets[t].texture : 0;
}

void GlDevice::DestroyTarget(DeviceTarget t) {
  Impl& m = *impl_;
  // The frame itself cannot be destroyed, and a cleared fbo shows that the slot is already free,
  // so it does not enter the free list twice.
  if (t == 0 || t >= m.targets.size() || !m.targets[t].fbo) return;
  Target& tg = m.targets[t];
  glDeleteFramebuffers(1, &tg.fbo);
  if (tg.depth) glDeleteRenderbuffers(1, &tg.depth);
  DeleteRenderbufferTarget(tg.msaa_fbo, tg.msaa_color, tg.msaa_depth);
  DestroyTexture(tg.texture);
  tg = {};
  m.free_targets.push_back(t);
}

// Prepares the images for this size and sample count, then sets the fixed state again and drops
// the cache, so that GL changes made between frames do no harm. Nothing is cleared here; that is
// up to the passes.
void GlDevice::BeginFrame(int width, int height, int samples) {
  Impl& m = *impl_;
  m.frame_w = std::max(width, 1);
  m.frame_h = std::max(height, 1);
  m.frame_samples = std::min(samples, max_samples_);
  if (destination_ == FrameDestination::Offscreen) m.MakeOffscreen(m.frame_w, m.frame_h);
  if (m.frame_samples > 0) m.MakeMultisampled(m.frame_w, m.frame_h, m.frame_samples);
  m.ResetStateCache();
  glBindVertexArray(m.vao);
  glEnable(GL_SCISSOR_TEST);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LESS);
}

void GlDevice::BeginPass(const PassSpec& pass) {
  Impl& m = *impl_;
  m.pass_target = pass.target;
  glBindFramebuffer(GL_FRAMEBUFFER, m.TargetDrawBuffer(pass.target));
  m.viewport = pass.viewport;
  glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
  // Clearing obeys the scissor, so a pass clears its own viewport and leaves the rest of the
  // target.
  glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
  GLbitfield bits = 0;
  if (pass.clearColor) {
    glClearColor(pass.color.r, pass.color.g, pass.color.b, pass.color.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) {
    // GL skips a depth clear while depth writes are off, so they are turned on first. The depth
    // test keeps its known value, and an unknown one becomes off.
    m.SetDepth(m.depth_test == 1, true);
    glClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  ++stats_.passes;
}

// Uploads the whole batch once, then draws its packets in the order given, without sorting.
void GlDevice::Submit(const PacketBatch& batch, TextureResolver& textures) {
  Impl& m = *impl_;
  if (batch.packets.empty()) return;
  m.Upload(batch);
  stats_.vertices += static_cast<int>(batch.vertices.size());
  glActiveTexture(GL_TEXTURE0);
  // Uniforms every program of this batch shares are set when a program is
  // first used in it.
  uint64_t seen = 0;  // builtin programs set up in this batch
  const Program* last_authored = nullptr;
  for (const RenderPacket& k : batch.packets) {
    if (k.indexCount == 0) continue;
    Program* p = nullptr;
    if (k.shader) {
      p = m.Authored(*k.shader, k.material);
      // A shader that is missing or does not build shows as magenta instead of vanishing.
      if (!p) p = &m.Builtin(BuiltinProgram::Error);
    } else {
      p = &m.Builtin(k.builtin);
    }
    if (!p->id) continue;
    if (m.bound_program != p->id) {
      glUseProgram(p->id);
      m.bound_program = p->id;
    }
    bool fresh = true;
    if (!k.shader) {
      // The bit is for the kind asked for, so Sprite and Ui, which share a program, each set it up
      // once with the same values.
      uint64_t bit = 1ull << static_cast<int>(k.builtin);
      fresh = (seen & bit) == 0;
      seen |= bit;
    } else {
      // Just the last authored program is remembered: with A, B, A the shared values are sent
      // three times.
      fresh = last_authored != p;
      last_authored = p;
    }
    if (fresh) {
      if (p->view >= 0) glUniformMatrix4fv(p->view, 1, GL_FALSE, batch.view.m);
      if (p->camera >= 0)
        glUniform3f(p->camera, batch.cameraPosition.x, batch.cameraPosition.y,
                    batch.cameraPosition.z);
      if (p->ambient >= 0)
        glUniform4f(p->ambient, batch.lighting.ambient.r, batch.lighting.ambient.g,
                    batch.lighting.ambient.b, batch.lighting.ambient.a);
      if (p->light_count >= 0) glUniform1i(p->light_count, batch.lighting.count);
      if (batch.lighting.count > 0) {
        // GL takes positions and colours as two arrays, so the lights are split up here. The count
        // must not exceed kMaxLights, the size of both arrays.
        float pos[kMaxLights * 4], col[kMaxLights * 4];
        for (int i = 0; i < batch.lighting.count; ++i) {
          const Light4& l = batch.lighting.lights[i];
          std::memcpy(pos + i * 4, &l.position, sizeof(float) * 4);
          std::memcpy(col + i * 4, &l.colour, sizeof(float) * 4);
        }
        if (p->light_pos >= 0) glUniform4fv(p->light_pos, batch.lighting.count, pos);
        if (p->light_color >= 0) glUniform4fv(p->light_color, batch.lighting.count, col);
      }
      if (p->main_tex >= 0) glUniform1i(p->main_tex, 0);
    }
    if (p->mvp >= 0) glUniformMatrix4fv(p->mvp, 1, GL_FALSE, batch.matrices[k.clipMatrix].m);
    if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, batch.matrices[k.modelMatrix].m);
    Texture* tex = m.Tex(k.texture);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : m.white);
    if (k.shader && k.material) m.SetMaterialUniforms(*p, *k.material, textures, k.texture);
    m.SetBlend(k.blend);
    m.SetDepth(k.depthTest, k.depthWrite);
    m.SetCull(k.cullBack);
    // The scissor test stays on, so a packet without a clip has to set the whole viewport again,
    // or it would inherit the clip of the packet before it.
    const PixelRect& s = k.clipped ? k.scissor : m.viewport;
    glScissor(s.x, s.y, s.width, s.height);
    // The offset is in bytes with 4 per index: a packet starting at index 6 reads from byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(k.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(k.firstIndex) * 4));
    ++stats_.drawCalls;
    ++stats_.packets;
  }
}

void GlDevice::EndPass() {
  Impl& m = *impl_;
  DeviceTarget t = m.pass_target;
  // The frame's own image is left until EndFrame, so several passes can add to it before it is
  // resolved.
  if (t == 0 || t >= m.targets.size()) return;
  Target& tg = m.targets[t];
  if (tg.samples == 0) return;
  // Resolve the multisampled image into the texture materials sample.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, tg.msaa_fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, tg.fbo);
  // Blits obey the scissor as well, and the last packet's clip would cut the copy short.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, tg.w, tg.h, 0, 0, tg.w, tg.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glEnable(GL_SCISSOR_TEST);
}

// Copies a multisampled frame to its destination, then binds the window's framebuffer. Presenting
// the window is left to the caller.
void GlDevice::EndFrame() {
  Impl& m = *impl_;
  if (m.frame_samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msaa_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                      destination_ == FrameDestination::Window ? 0 : m.frame_fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m.frame_w, m.frame_h, 0, 0, m.frame_w, m.frame_h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.drawn_to = destination_;
  // An offscreen frame can be read back from now on; a window frame cannot.
  m.frame_read_ok = destination_ == FrameDestination::Offscreen;
}

// Waits until the GL commands issued so far have completed.
void GlDevice::Finish() { glFinish(); }

// The GL name, or 0 for no such texture. The device still owns it, so the caller must not delete
// it.
unsigned GlDevice::NativeTexture(DeviceTexture t) const {
  const Impl& m = *impl_;
  return t > 0 && t < m.textures.size() ? m.textures[t].id : 0;
}

// Call it after EndFrame, when the offscreen image holds the resolved frame. On failure the
// outputs are left alone; on success rgba holds packed rows, top row first.
bool GlDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (!m.frame_read_ok || !m.frame_fbo) {
    Log::Error("drawing: no offscreen frame to read");
    return false;
  }
  width = m.frame_w;
  height = m.frame_h;
  size_t row_bytes = static_cast<size_t>(width) * 4;
  rgba.resize(row_bytes * height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frame_fbo);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows are bottom first.
  m.row.resize(row_bytes);
  // Swaps rows from the outside in: with 5 rows, 0 and 4 then 1 and 3 change places, and the
  // middle one stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + row_bytes * y;
    uint8_t* b = rgba.data() + row_bytes * (height - 1 - y);
    std::memcpy(m.row.data(), a, row_bytes);
    std::memcpy(a, b, row_bytes);
    std::memcpy(b, m.row.data(), row_bytes);
  }
  return true;
}

}  // namespace platform

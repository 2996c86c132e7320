/*
 * Copies a frame the renderer has already built into passes, each with its own vertices, indices
 * and list of runs, a run being a stretch of indices drawn in one call. The constructor also makes
 * two shader programs, one vertex array and an offscreen colour target. Draw then replays the
 * passes in order, uploading each pass's data again before its draws. The GL context must be
 * current for construction, drawing and destruction. Textures are borrowed from the device by GL
 * name, so they must still exist whenever Draw runs.
 */
#include "bench/render/minimal_gl.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace bench {
namespace {

GLuint Program(const char* fragment_body) {
  // The attribute locations are fixed in the source, so one vertex array serves both programs.
  const char* vs = R"(#version 330 core
layout(location = 0) in vec3 p; layout(location = 1) in vec2 t; layout(location = 2) in vec4 c;
uniform mat4 mvp; out vec2 uv; out vec4 col;
void main() { gl_Position = mvp * vec4(p, 1.0); uv = t; col = c; })";
  auto compile = [](GLenum stage, const char* src) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint prog = glCreateProgram();
  glAttachShader(prog, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fragment_body));
  glLinkProgram(prog);
  return prog;
}

}  // namespace

MinimalGl::MinimalGl(const engine::FrameRenderer& renderer, platform::GlDevice& device, int w,
                     int h)
    : w_(w), h_(h) {
  for (size_t i = 0; i < renderer.passCount(); ++i) {
    const engine::PacketBatch& b = renderer.passBatch(i);
    Pass p;
    p.vertices = b.vertices;
    p.indices = b.indices;
    p.clear = renderer.passSpec(i).clearColor;
    p.color = renderer.passSpec(i).color;
    // A packet joins the last run only if texture and text flag match and its indices follow on
    // directly: a run with first 0 and count 6 takes in a packet at index 6 and grows to 12.
    // Anything else starts a new run, which keeps the painting order.
    for (const engine::RenderPacket& k : b.packets) {
      bool text = k.builtin == engine::BuiltinProgram::Text;
      unsigned tex = device.NativeTexture(k.texture);
      // One draw per texture: runs of the same texture are merged.
      if (!p.runs.empty() && p.runs.back().texture == tex && p.runs.back().text == text &&
          p.runs.back().first + p.runs.back().count == k.firstIndex)
        p.runs.back().count += k.indexCount;
      else
        p.runs.push_back({tex, text, k.firstIndex, k.indexCount, b.matrices[k.clipMatrix]});
    }
    passes_.push_back(std::move(p));
  }
  program_ = Program(R"(#version 330 core
in vec2 uv; in vec4 col; uniform sampler2D tex; out vec4 o;
void main() { o = texture(tex, uv) * col; })");
  // The red channel of a text texture is coverage: it scales the vertex alpha, and the colour
  // comes from the vertex alone.
  text_program_ = Program(R"(#version 330 core
in vec2 uv; in vec4 col; uniform sampler2D tex; out vec4 o;
void main() { o = vec4(col.rgb, col.a * texture(tex, uv).r); })");
  mvp_ = glGetUniformLocation(program_, "mvp");
  text_mvp_ = glGetUniformLocation(text_program_, "mvp");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The element buffer binding is stored in the vertex array, so it has to be made while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  using V = engine::Vertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, u)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, r)));
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

MinimalGl::~MinimalGl() {
  glDeleteProgram(program_);
  glDeleteProgram(text_program_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &color_);
}

void MinimalGl::Draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w_, h_);
  // A scissor left on by other code would also limit glClear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  for (const Pass& p : passes_) {
    if (p.clear) {
      glClearColor(p.color.r, p.color.g, p.color.b, p.color.a);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // Tested after the clear, because a pass without draws may still have to clear.
    if (p.runs.empty()) continue;
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(p.vertices.size() * sizeof(engine::Vertex)),
                 p.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.indices.size() * 4),
                 p.indices.data(), GL_STREAM_DRAW);
    for (const Run& r : p.runs) {
      glUseProgram(r.text ? text_program_ : program_);
      glUniformMatrix4fv(r.text ? text_mvp_ : mvp_, 1, GL_FALSE, r.clip.m);
      glBindTexture(GL_TEXTURE_2D, r.texture);
      // The offset is in bytes and an index takes 4, so first 6 becomes 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * 4));
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bench

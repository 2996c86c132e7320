#pragma once
// The floor to compare the device against: a minimal batched OpenGL program
// that draws the very same quads (the vertex and index data of a frame the
// frame renderer built) with one upload and one draw call per texture, a
// two-line shader and no state tracking.
#include <cstdint>
#include <vector>

#include "engine/render/frame_renderer.h"
#include "platform/render_gl/gl_device.h"

namespace bench {

class MinimalGl {
 public:
  // Copies the frame `renderer` built last; textures are `device`'s.
  MinimalGl(const engine::FrameRenderer& renderer, platform::GlDevice& device, int w, int h);
  ~MinimalGl();
  void Draw();

 private:
  struct Run {
    unsigned texture;
    bool text;
    uint32_t first, count;
    engine::Matrix4x4 clip;
  };
  struct Pass {
    std::vector<engine::Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Run> runs;
    bool clear;
    engine::Color color;
  };
  std::vector<Pass> passes_;
  unsigned program_ = 0, text_program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fbo_ = 0, color_ = 0;
  int mvp_ = -1, text_mvp_ = -1;
  int w_, h_;
};

}  // namespace bench

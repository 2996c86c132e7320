#pragma once
// Writes geometry into a pass's packet batch, in drawing order: each piece of
// geometry names its draw state, and consecutive pieces with the same state
// share one packet (so sprites, UI images and glyphs of one texture, program
// and blend become one draw call).
#include <cstdint>
#include <string>

#include "engine/render/device.h"

namespace engine {

class PacketWriter {
 public:
  void Begin(PacketBatch& batch);
  PacketBatch& batch() { return *batch_; }

  // Sets the state of the geometry that follows.
  void SetState(const DrawState& state) { state_ = state; }
  const DrawState& state() const { return state_; }
  uint16_t AddMatrix(const Matrix4x4& m);

  // Adds `count` vertices and returns them to fill; `base` is the first's
  // index. The indices that follow (Index/Triangle/Quad) use it.
  Vertex* Vertices(int count, uint32_t& base);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // A quad from its four corners: bottom-left, bottom-right, top-right, top-left.
  void Quad(const Vertex corners[4]);
  // Starts a new packet even when the state repeats (drawing order must break).
  void Break() { open_ = false; }
  // Drawing order of the packets that follow.
  void SetSortKey(uint32_t key) { sort_key_ = key; }

 private:
  RenderPacket& Current();
  PacketBatch* batch_ = nullptr;
  DrawState state_;
  bool open_ = false;
  uint32_t sort_key_ = 0;
};

// Colour bytes of a vertex.
inline void SetColor(Vertex& v, Color c) {
  auto b = [](float x) {
    x = x < 0 ? 0 : x > 1 ? 1 : x;
    return static_cast<uint8_t>(x * 255.f + 0.5f);
  };
  v.r = b(c.r);
  v.g = b(c.g);
  v.b = b(c.b);
  v.a = b(c.a);
}

inline Vertex MakeVertex(float x, float y, float z, float u, float v, Color c) {
  Vertex out{x, y, z, u, v, 0, 0, 0, 255, 0, 0, -1};
  SetColor(out, c);
  return out;
}

}  // namespace engine

/*
 * Appends vertices, indices and packets to the batch given to Begin, which must be called first. A
 * packet is a run of consecutive indices, so Triangle and Quad first let Current choose or open
 * the packet, then append their indices and lengthen its run.
 */
#include "engine/render/packet_writer.h"

namespace engine {

void PacketWriter::Begin(PacketBatch& batch) {
  batch_ = &batch;
  open_ = false;
  sort_key_ = 0;
  state_ = {};
}

uint16_t PacketWriter::AddMatrix(const Matrix4x4& m) {
  batch_->matrices.push_back(m);
  return static_cast<uint16_t>(batch_->matrices.size() - 1);
}

RenderPacket& PacketWriter::Current() {
  auto& packets = batch_->packets;
  if (open_ && !packets.empty()) {
    RenderPacket& p = packets.back();
    if (p.DrawsLike(state_)) return p;
  }
  RenderPacket p;
  static_cast<DrawState&>(p) = state_;
  p.firstIndex = static_cast<uint32_t>(batch_->indices.size());
  p.indexCount = 0;
  // The key is read only when a packet opens; a key set while geometry still joins an open packet
  // waits for the next one.
  p.sortKey = sort_key_;
  packets.push_back(p);
  open_ = true;
  return packets.back();
}

Vertex* PacketWriter::Vertices(int count, uint32_t& base) {
  auto& v = batch_->vertices;
  base = static_cast<uint32_t>(v.size());
  v.resize(v.size() + static_cast<size_t>(count));
  // The pointer holds only until more vertices are added, since growing the vector may move its
  // storage.
  return v.data() + base;
}

void PacketWriter::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  RenderPacket& p = Current();
  batch_->indices.insert(batch_->indices.end(), {a, b, c});
  p.indexCount += 3;
}

void PacketWriter::Quad(const Vertex corners[4]) {
  uint32_t base;
  Vertex* v = Vertices(4, base);
  for (int i = 0; i < 4; ++i) v[i] = corners[i];
  RenderPacket& p = Current();
  // Both triangles share the diagonal from the first corner to the third: base 8 gives 8, 9, 10
  // and 8, 10, 11.
  batch_->indices.insert(batch_->indices.end(),
                         {base, base + 1, base + 2, base, base + 2, base + 3});
  p.indexCount += 6;
}

}  // namespace engine

/*
 * Derives normals and bounds from a mesh's vertex and index lists, filters bad triangles, and
 * stores and blends shape frames. AddBlendShapeFrame enforces the rising weights that
 * ApplyBlendShapes later relies on, and blending writes to the caller's vectors, leaving the mesh
 * at rest. MeshFilter::mesh copies a shared mesh before handing it out for editing.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/log/log.h"

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds = {};
}

void Mesh::RecalculateNormals() {
  // Every sum starts from zero, so old normals have no influence and the list again matches the
  // vertices.
  normals.assign(vertices.size(), Vector3{});
  int n = static_cast<int>(vertices.size());
  // Testing t + 2 skips an incomplete last triangle: with 7 indices the loop runs for t = 0 and 3
  // and leaves index 6 alone.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // The cross product is left at its full length, twice the triangle's area, so larger faces
    // pull a shared vertex's normal more strongly.
    Vector3 fn = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += fn;
    normals[b] += fn;
    normals[c] += fn;
  }
  for (auto& v : normals) v = v.Normalized();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex, not from zero, keeps the box of a mesh far from the origin from
  // stretching back to it.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const auto& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // Centre and half size: x running from 2 to 6 gives centre 4 and extent 2.
  bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

int Mesh::DropInvalidTriangles() {
  int n = static_cast<int>(vertices.size()), dropped = 0;
  std::vector<int> kept;
  kept.reserve(triangles.size());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  // One or two leftover indices count as one dropped triangle, so 8 indices with two valid
  // triangles return 1.
  dropped += static_cast<int>(triangles.size() % 3 != 0);
  triangles.swap(kept);
  return dropped;
}

bool Mesh::AddBlendShapeFrame(const std::string& shape, float weight,
                              const std::vector<Vector3>& dv, const std::vector<Vector3>& dn) {
  // Checked before the shape is looked up or made, so a refused frame leaves no empty shape
  // behind. Normal offsets may be left out altogether.
  if (dv.size() != vertices.size() || (!dn.empty() && dn.size() != vertices.size())) {
    Log::Errorf("mesh ", name, ": blend shape ", shape, " has ", dv.size(), " offsets for ",
                vertices.size(), " vertices; not added");
    return false;
  }
  int index = GetBlendShapeIndex(shape);
  if (index < 0) {
    shapes_.push_back({shape, {}});
    index = blendShapeCount() - 1;
  }
  auto& frames = shapes_[index].frames;
  // Equal weights are refused as well: ApplyBlendShapes divides by the difference between
  // neighbouring weights.
  if (!frames.empty() && weight <= frames.back().weight) {
    Log::Errorf("mesh ", name, ": blend shape ", shape,
                " frame weights must rise; frame not added");
    return false;
  }
  frames.push_back({weight, dv, dn});
  return true;
}

std::string Mesh::GetBlendShapeName(int index) const {
  return index >= 0 && index < blendShapeCount() ? shapes_[index].name : std::string();
}

int Mesh::GetBlendShapeIndex(const std::string& shape) const {
  for (int i = 0; i < blendShapeCount(); ++i)
    if (shapes_[i].name == shape) return i;
  return -1;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
  return index >= 0 && index < blendShapeCount() ? static_cast<int>(shapes_[index].frames.size())
                                                 : 0;
}

float Mesh::GetBlendShapeFrameWeight(int index, int frame) const {
  if (frame < 0 || frame >= GetBlendShapeFrameCount(index)) return 0;
  return shapes_[index].frames[frame].weight;
}

void Mesh::ApplyBlendShapes(const std::vector<float>& weights, std::vector<Vector3>& out_v,
                            std::vector<Vector3>* out_n) const {
  out_v = vertices;
  if (out_n) *out_n = normals;
  size_t nv = vertices.size();
  auto add = [&](const Frame& f, float k) {
    if (k == 0) return;
    for (size_t i = 0; i < nv; ++i) out_v[i] += f.dv[i] * k;
    // Normals move only when the frame has normal offsets and the mesh has one normal for each
    // vertex.
    if (out_n && !f.dn.empty() && out_n->size() == nv)
      for (size_t i = 0; i < nv; ++i) (*out_n)[i] += f.dn[i] * k;
  };
  // The shorter list sets the end: surplus weights are ignored, and shapes without a weight stay
  // at rest.
  for (int s = 0; s < blendShapeCount() && s < static_cast<int>(weights.size()); ++s) {
    float w = weights[s];
    const auto& frames = shapes_[s].frames;
    if (w == 0 || frames.empty()) continue;
    // Up to the first frame, or with a single one, offsets scale in proportion from rest without a
    // limit: one frame at 100 and a weight of 150 apply 1.5 times its offsets. A frame at weight 0
    // adds nothing here, which avoids dividing by zero.
    if (frames.size() == 1 || w <= frames[0].weight) {
      add(frames[0], frames[0].weight != 0 ? w / frames[0].weight : 0.f);
      continue;
    }
    // Between two frames: blend their offsets.
    size_t k = 1;
    while (k + 1 < frames.size() && w > frames[k].weight) ++k;
    const Frame &a = frames[k - 1], &b = frames[k];
    // With frames at 50 and 100 and w = 80, t is 30 / 50 = 0.6, so 40% of the first is added to
    // 60% of the second. Past the last frame t exceeds 1 and the line is extended: w = 120 gives
    // -0.4 and 1.4.
    float t = (w - a.weight) / (b.weight - a.weight);
    add(a, 1 - t);
    add(b, t);
  }
  if (out_n)
    for (auto& n : *out_n) n = n.Normalized();
}

Mesh& MeshFilter::mesh() {
  // With no mesh set, the object gets a new empty one under its own name, so the returned
  // reference is valid.
  if (!shared_) {
    shared_ = Mesh::Make(gameObject().name());
    owned_ = true;
  } else if (!owned_) {
    // The copy replaces the shared pointer, so edits do not reach other holders of the old mesh,
    // and sharedMesh() returns the copy from now on.
    shared_ = std::make_shared<Mesh>(*shared_);
    owned_ = true;
  }
  return *shared_;
}

}  // namespace engine

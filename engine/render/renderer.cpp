/*
 * Works out world-space boxes for sprites, meshes, lines, trails and text, and handles what
 * renderers share: joining the registry, choosing a sorting layer and owning a material. Sprites,
 * meshes and text send a local box through TransformBounds, while lines and trails box their world
 * points and widen the result by half the strip's width. A skinned mesh boxes its deformed
 * vertices, so asking for its bounds can trigger a rebake. Without a sprite or mesh the box has
 * zero size and sits at the object's position.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/render_service.h"
#include "engine/render/sorting_layer.h"

namespace engine {

// Absolute values keep a rotation's negative terms from cancelling positive ones, so the box
// reaches its farthest corner. A box with extents (1, 1, 0) turned 45 degrees about z gets x and y
// extents of about 1.41.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  // Extents of a transformed box: |M| applied to the extents.
  e.x = std::fabs(m.at(0, 0)) * local.extents.x + std::fabs(m.at(0, 1)) * local.extents.y +
        std::fabs(m.at(0, 2)) * local.extents.z;
  e.y = std::fabs(m.at(1, 0)) * local.extents.x + std::fabs(m.at(1, 1)) * local.extents.y +
        std::fabs(m.at(1, 2)) * local.extents.z;
  e.z = std::fabs(m.at(2, 0)) * local.extents.x + std::fabs(m.at(2, 1)) * local.extents.y +
        std::fabs(m.at(2, 2)) * local.extents.z;
  return {c, e};
}

namespace {
Bounds PointsBounds(const std::vector<Vector3>& pts) {
  // Without points there is no pts[0] to start from, so the result is a default box.
  if (pts.empty()) return {};
  Vector3 lo = pts[0], hi = pts[0];
  for (const auto& v : pts) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
Bounds Grow(Bounds b, float by) {
  b.extents += Vector3{by, by, by};
  return b;
}
}  // namespace

// --- Renderer ---

void Renderer::SetSortingLayerID(int id) {
  // An empty name is how the registry reports an unknown id, so the stored id is one that was
  // known when it was set.
  if (SortingLayer::IDToName(id).empty()) {
    Log::Errorf("renderer on ", name(), ": no sorting layer with id ", id, "; using Default");
    id = SortingLayer::DefaultId();
  }
  sorting_layer_id_ = id;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sorting_layer_id_); }

void Renderer::SetSortingLayerName(const std::string& layer) {
  int id = SortingLayer::NameToID(layer);
  if (id < 0) {
    Log::Errorf("renderer on ", name(), ": no sorting layer named \"", layer, "\"; using Default");
    id = SortingLayer::DefaultId();
  }
  sorting_layer_id_ = id;
}

// Copy on first write: a shared material is cloned once, so edits through the returned reference
// don't reach other renderers using it. SetSharedMaterial clears the flag, so the next call clones
// again, while a material given to SetMaterial counts as owned and is edited in place.
Material& Renderer::material() {
  if (!material_) {
    material_ = Material::Make();
    own_material_ = true;
  } else if (!own_material_) {
    material_ = std::make_shared<Material>(*material_);
    material_->SetName(material_->name() + " (Instance)");
    own_material_ = true;
  }
  return *material_;
}

void Renderer::OnEnable() {
  gameObject().engine().GetService<RenderService>().Add(*this);
  // Runs after registration, so an override can count on Add having been called.
  OnRendererEnabled();
}

void Renderer::OnDisable() {
  if (service_) service_->Remove(*this);
}

// --- SpriteRenderer ---

Bounds SpriteRenderer::localBounds() const {
  if (!sprite_) return {};
  Vector2 size = sprite_->worldSize();
  Vector2 pivot = sprite_->pivot();
  // The pivot is the local origin, so the box centre shifts away from it. With size (2, 1), pivot
  // (0, 0) puts the centre at (1, 0.5), and pivot (0.5, 0.5) puts it at the origin.
  return {Vector3{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0},
          Vector3{size.x / 2, size.y / 2, 0}};
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return {transform().position(), {}};
  return TransformBounds(transform().localToWorldMatrix(), localBounds());
}

// --- MeshRenderer ---

const Mesh* MeshRenderer::mesh() const {
  auto* f = GetComponent<MeshFilter>();
  return f && f->sharedMesh() ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (!m) return {transform().position(), {}};
  return TransformBounds(transform().localToWorldMatrix(), m->bounds);
}

// --- SkinnedMeshRenderer ---

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr m) {
  mesh_ = std::move(m);
  // Weights are indexed by shape, so values set for the previous mesh are dropped and each new
  // shape starts at 0.
  weights_.assign(mesh_ ? mesh_->blendShapeCount() : 0, 0.f);
  dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < static_cast<int>(weights_.size()) ? weights_[index] : 0.f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  int count = mesh_ ? mesh_->blendShapeCount() : 0;
  if (index < 0 || index >= count) {
    Log::Errorf("skinned mesh on ", name(), ": no blend shape ", index, " (the mesh has ", count,
                ")");
    return;
  }
  // The mesh may have gained shapes since it was assigned; the new ones start at 0.
  if (static_cast<int>(weights_.size()) < count) weights_.resize(count, 0.f);
  weight = mathf::Clamp(weight, 0.f, 100.f);
  // Compared after clamping, so setting 150 on a weight already at 100 causes no rebake.
  if (weights_[index] != weight) {
    weights_[index] = weight;
    dirty_ = true;
  }
}

void SkinnedMeshRenderer::Refresh() const {
  if (!mesh_) {
    baked_v_.clear();
    baked_n_.clear();
    return;
  }
  // The bake is reused only while no weight has changed and both the mesh pointer and its vertex
  // count match the last bake.
  if (!dirty_ && baked_for_ == mesh_.get() && baked_count_ == mesh_->vertices.size()) return;
  mesh_->ApplyBlendShapes(weights_, baked_v_, &baked_n_);
  baked_for_ = mesh_.get();
  baked_count_ = mesh_->vertices.size();
  dirty_ = false;
}

// The reference is to the cache itself, so its contents change with the next rebake.
const std::vector<Vector3>& SkinnedMeshRenderer::deformedVertices() const {
  Refresh();
  return baked_v_;
}

const std::vector<Vector3>& SkinnedMeshRenderer::deformedNormals() const {
  Refresh();
  return baked_n_;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (!mesh_) {
    out.Clear();
    return;
  }
  // Must come before the copies below, which read the cached vertices and normals. No transform is
  // applied, so the output stays in the mesh's own space.
  Refresh();
  out.name = mesh_->name;
  out.vertices = baked_v_;
  out.normals = baked_n_;
  out.uv = mesh_->uv;
  out.colors = mesh_->colors;
  out.triangles = mesh_->triangles;
  out.RecalculateBounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
  if (!mesh_) return {transform().position(), {}};
  return TransformBounds(transform().localToWorldMatrix(), PointsBounds(deformedVertices()));
}

// --- LineRenderer ---

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index < 0 || index >= positionCount()) {
    Log::Errorf("line on ", name(), ": position ", index, " out of range (count ", positionCount(),
                ")");
    return;
  }
  positions_[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3{};
}

Vector3 LineRenderer::WorldPosition(int index) const {
  Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> w;
  w.reserve(positions_.size());
  for (int i = 0; i < positionCount(); ++i) w.push_back(WorldPosition(i));
  // The wider end sets the margin for the whole line: widths 0.1 and 0.4 with multiplier 2 give
  // 0.8, so the box grows by 0.4 on each side.
  float width = std::max(startWidth, endWidth) * widthMultiplier;
  return Grow(PointsBounds(w), width * 0.5f);
}

// --- TrailRenderer ---

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[index].position : Vector3{};
}

float TrailRenderer::PointAge(int index) const {
  // A bad index or a non-positive lifetime counts as fully aged, which also avoids dividing by
  // zero.
  if (index < 0 || index >= positionCount() || time <= 0) return 1.f;
  return mathf::Clamp01(static_cast<float>((now_ - points_[index].born) / time));
}

void TrailRenderer::Step(double now) {
  now_ = now;
  // Expiry comes before the emitting test, so a trail that has stopped emitting still fades out.
  // With time 5, a point born at 2 goes at 7.
  std::erase_if(points_, [&](const Point& p) { return now - p.born >= time; });
  if (!emitting) return;
  Vector3 here = transform().position();
  // Spacing is measured from the newest surviving point, so slow movement adds up until it reaches
  // minVertexDistance. Once every point has expired, a new one is placed even if the object hasn't
  // moved.
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
  std::vector<Vector3> w;
  for (const auto& p : points_) w.push_back(p.position);
  // An empty trail is boxed around the object rather than the world origin.
  if (w.empty()) w.push_back(transform().position());
  return Grow(PointsBounds(w), std::max(startWidth, endWidth) * widthMultiplier * 0.5f);
}

// --- TextMesh ---

Bounds TextMesh::bounds() const {
  // An estimate: 0.6 em a character on the longest line.
  size_t longest = 0, cur = 0, lines = 1;
  for (char ch : text) {
    if (ch == '\n') {
      ++lines;
      cur = 0;
      continue;
    }
    // Skips UTF-8 continuation bytes, so a two-byte letter counts as one character.
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++cur);
  }
  float px = static_cast<float>(effectiveFontSize());
  float w = longest * px * 0.6f * worldPerPixel(),
        h = lines * px * 1.2f * lineSpacing * worldPerPixel();
  // Anchors are listed row by row, three to a row, so the remainder is the column and the quotient
  // the row. UpperLeft (0) centres the box at (w/2, -h/2), MiddleCenter (4) at the origin and
  // LowerRight (8) at (-w/2, h/2).
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  Vector3 c{(0.5f - col * 0.5f) * w, (row * 0.5f - 0.5f) * h, 0};
  return TransformBounds(transform().localToWorldMatrix(), {c, {w / 2, h / 2, 0}});
}

}  // namespace engine

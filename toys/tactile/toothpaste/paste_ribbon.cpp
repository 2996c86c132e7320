/*
 * Turns a material's cut-off into a strip mesh that follows a path. Each late update reads the
 * cut-off, converts it to a share of the path and, when that share differs from the last one
 * built, cuts a new strip and hands it to the mesh filter. Start runs the same step once, so the
 * strip is there before the first late update.
 */
#include "toys/tactile/toothpaste/paste_ribbon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace toys::toothpaste {

using engine::Vector3;

float PasteRibbon::ShownShare(float cutoff) { return std::clamp(1 - cutoff, 0.f, 1.f); }

engine::MeshPtr PasteRibbon::Strip(const std::vector<Vector3>& path, float share, float width,
                                   engine::Color edge, engine::Color middle) {
  auto mesh = engine::Mesh::Make("PasteRibbon");
  // A path without length would divide by zero below, so it also yields an empty mesh.
  if (path.size() < 2 || share <= 0) return mesh;
  std::vector<float> at(path.size(), 0);  // length along the path
  for (size_t i = 1; i < path.size(); ++i) at[i] = at[i - 1] + (path[i] - path[i - 1]).Magnitude();
  float total = at.back();
  if (total <= 0) return mesh;
  float end = total * std::min(share, 1.f);
  // The points up to `end`, the last one cut between two path points.
  std::vector<Vector3> points{path[0]};
  std::vector<float> us{0};
  for (size_t i = 1; i < path.size(); ++i) {
    // With points at lengths 0, 2 and 4 and a share of 0.75, end is 3: the first two stay and the
    // cut falls at t = 0.5 of the last segment.
    if (at[i] < end) {
      points.push_back(path[i]);
      us.push_back(at[i] / total);
      continue;
    }
    float t = (end - at[i - 1]) / std::max(at[i] - at[i - 1], 1e-6f);
    points.push_back(path[i - 1] + (path[i] - path[i - 1]) * t);
    // Texture x stays relative to the whole path, not the cut strip, so it matches the shader's
    // own cut.
    us.push_back(end / total);
    break;
  }
  // Three vertices across each point (edge, middle, edge), in the xy plane.
  for (size_t i = 0; i < points.size(); ++i) {
    // The last point has no next one and reuses the segment before it.
    Vector3 d = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    Vector3 n = len > 0 ? Vector3{-d.y / len, d.x / len, 0} : Vector3{0, 1, 0};
    Vector3 half = n * (width * 0.5f);
    mesh->vertices.push_back(points[i] + half);
    // The middle is lifted towards the camera, giving the strip a ridge.
    mesh->vertices.push_back(points[i] + Vector3{0, 0, -width * 0.2f});
    mesh->vertices.push_back(points[i] - half);
    for (float v : {1.f, 0.5f, 0.f}) mesh->uv.push_back({us[i], v});
    mesh->colors.insert(mesh->colors.end(), {edge, middle, edge});
  }
  for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
    int a = 3 * i, b = 3 * (i + 1);
    // The strip's left edge is vertex 0 of each point, so one winding faces -z
    // (the camera) all along, however the path turns.
    for (int k = 0; k < 2; ++k) {
      mesh->triangles.insert(mesh->triangles.end(), {a + k, b + k, a + k + 1});
      mesh->triangles.insert(mesh->triangles.end(), {a + k + 1, b + k, b + k + 1});
    }
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

void PasteRibbon::Start() {
  if (path.size() < 2) engine::Log::Errorf("PasteRibbon on '", gameObject().name(), "': no path");
  if (!material) engine::Log::Errorf("PasteRibbon on '", gameObject().name(), "': no material");
  if (auto* r = GetComponent<engine::MeshRenderer>(); r && material) r->SetSharedMaterial(material);
  LateUpdate();
}

void PasteRibbon::LateUpdate() {
  float share = material ? ShownShare(material->GetFloat(cutoffName)) : 0.f;
  // The initial -1 lies outside 0..1, forcing the first build; later changes to path, width or
  // colours alone do not trigger one.
  if (share != shown_) Rebuild(share);
}

void PasteRibbon::Rebuild(float share) {
  shown_ = share;
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) return;
  filter->SetSharedMesh(Strip(path, share, width, edgeColor, middleColor));
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->SetEnabled(share > 0);
}

}  // namespace toys::toothpaste

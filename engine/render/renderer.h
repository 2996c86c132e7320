#pragma once
// Things a camera draws: sprites, meshes (plain and with blend shapes), lines,
// trails, particle systems (particles.h) and 3D text. Each is a Behaviour:
// enabled on an active object, it is in the engine's render registry
// (RenderService) and a camera's DrawList can pick it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderService;

enum class RendererKind { Sprite, Mesh, SkinnedMesh, Line, Trail, Particles, Text };

// World-space axis-aligned bounds of local bounds under a matrix.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

class Renderer : public Behaviour {
 public:
  explicit Renderer(RendererKind kind) : kind_(kind) {}
  RendererKind kind() const { return kind_; }

  // Sorting: layer (by name or id, see SortingLayer), then order within it.
  int sortingLayerID() const { return sorting_layer_id_; }
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  // An unknown name is a logged error and leaves "Default".
  void SetSortingLayerName(const std::string& name);
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  // The shared material, and this renderer's own copy made on first use.
  const MaterialPtr& sharedMaterial() const { return material_; }
  void SetSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    own_material_ = false;
  }
  Material& material();
  void SetMaterial(MaterialPtr m) {
    material_ = std::move(m);
    own_material_ = true;
  }

  // World-space bounds.
  virtual Bounds bounds() const = 0;
  // Registration sequence, the last tie-breaker of drawing order.
  uint64_t sequence() const { return sequence_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void OnRendererEnabled() {}

 private:
  friend class RenderService;
  RendererKind kind_;
  int sorting_layer_id_ = 1;
  int sorting_order_ = 0;
  MaterialPtr material_;
  bool own_material_ = false;
  uint64_t sequence_ = 0;
  int registry_slot_ = -1;
  RenderService* service_ = nullptr;
};

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) {}
  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
  // The sprite's name, or "" without one.
  std::string spriteName() const { return sprite_ ? sprite_->name() : std::string(); }
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  // Bounds in the object's space (from the sprite's size and pivot).
  Bounds localBounds() const;
  Bounds bounds() const override;

 private:
  SpritePtr sprite_;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  // The mesh of the object's MeshFilter, or null.
  const Mesh* mesh() const;
  Bounds bounds() const override;
};

// A mesh whose blend-shape weights (0..100) deform it on the CPU.
class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}
  const MeshPtr& sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr m);
  float GetBlendShapeWeight(int index) const;
  // Weights are clamped to 0..100; an index with no shape is a logged error.
  void SetBlendShapeWeight(int index, float weight);
  // The deformed mesh (vertices, normals, and the rest copied).
  void BakeMesh(Mesh& out) const;
  // The deformed vertices and normals, recomputed only after a change.
  const std::vector<Vector3>& deformedVertices() const;
  const std::vector<Vector3>& deformedNormals() const;
  Bounds bounds() const override;

 private:
  void Refresh() const;
  MeshPtr mesh_;
  std::vector<float> weights_;
  mutable std::vector<Vector3> baked_v_, baked_n_;
  mutable bool dirty_ = true;
  mutable const Mesh* baked_for_ = nullptr;
  mutable size_t baked_count_ = 0;
};

// A polyline drawn as a strip of the given widths and colours.
class LineRenderer : public Renderer {
 public:
  LineRenderer() : Renderer(RendererKind::Line) {}
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(n > 0 ? n : 0); }
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> p) { positions_ = std::move(p); }
  const std::vector<Vector3>& positions() const { return positions_; }
  // Point i in world space.
  Vector3 WorldPosition(int index) const;

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool loop = false;
  bool useWorldSpace = true;
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }

  Bounds bounds() const override;

 private:
  std::vector<Vector3> positions_;
};

// A strip following the object, each point fading after `time` seconds.
class TrailRenderer : public Renderer {
 public:
  TrailRenderer() : Renderer(RendererKind::Trail) {}
  float time = 5.f;
  float startWidth = 0.1f;
  float endWidth = 0.f;
  float widthMultiplier = 1.f;
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  float minVertexDistance = 0.1f;
  bool emitting = true;
  // Removes every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  // Age of point i, 0..1 of `time` (0 newest).
  float PointAge(int index) const;
  // Adds the object's position when it has moved, drops expired points.
  void Step(double now);

  Bounds bounds() const override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Point> points_;  // oldest first
  double now_ = 0;
};

// Text in the world, facing the camera's plane.
class TextMesh : public Renderer {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  enum class Alignment { Left, Center, Right };
  enum class Style { Normal, Bold };
  TextMesh() : Renderer(RendererKind::Text) {}
  std::string text;
  int fontSize = 0;  // 0: 13
  // World height of a line of text at font size 10.
  float characterSize = 1.f;
  Color color = Color::White();
  Anchor anchor = Anchor::UpperLeft;
  Alignment alignment = Alignment::Left;
  Style fontStyle = Style::Normal;
  float lineSpacing = 1.f;

  int effectiveFontSize() const { return fontSize > 0 ? fontSize : 13; }
  // World units per font pixel.
  float worldPerPixel() const { return characterSize * 0.1f; }
  Bounds bounds() const override;
};

}  // namespace engine

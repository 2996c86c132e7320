#pragma once
// Meshes: vertices, normals, texture coordinates, colours and triangles, with
// blend shapes (named frames of vertex offsets). MeshFilter holds the mesh an
// object draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;   // empty: white
  std::vector<int> triangles;  // three indices a triangle, clockwise seen from the front
  Bounds bounds;

  static std::shared_ptr<Mesh> Make(std::string name = "Mesh") {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
  }

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  void Clear();
  // Smooth normals: each vertex gets the normalised sum of its faces' normals.
  void RecalculateNormals();
  void RecalculateBounds();
  // Drops triangles that name a vertex that does not exist; returns how many.
  int DropInvalidTriangles();

  // Blend shapes. Each frame holds per-vertex offsets reached at its weight.
  int blendShapeCount() const { return static_cast<int>(shapes_.size()); }
  // Adds a frame to the named shape (made when new). Offsets must match the
  // vertex count; a mismatch is a logged error and nothing is added.
  bool AddBlendShapeFrame(const std::string& shape, float weight,
                          const std::vector<Vector3>& delta_vertices,
                          const std::vector<Vector3>& delta_normals = {});
  std::string GetBlendShapeName(int index) const;
  int GetBlendShapeIndex(const std::string& shape) const;
  int GetBlendShapeFrameCount(int index) const;
  float GetBlendShapeFrameWeight(int index, int frame) const;
  void ClearBlendShapes() { shapes_.clear(); }
  // Vertices (and normals) with the weights (0..100 per shape) applied.
  void ApplyBlendShapes(const std::vector<float>& weights, std::vector<Vector3>& out_vertices,
                        std::vector<Vector3>* out_normals = nullptr) const;

 private:
  struct Frame {
    float weight;
    std::vector<Vector3> dv, dn;
  };
  struct Shape {
    std::string name;
    std::vector<Frame> frames;  // by rising weight
  };
  std::vector<Shape> shapes_;
};
using MeshPtr = std::shared_ptr<Mesh>;

// The mesh an object draws. mesh() gives this object its own copy on first
// use; sharedMesh is the one it was given.
class MeshFilter : public Component {
 public:
  const MeshPtr& sharedMesh() const { return shared_; }
  void SetSharedMesh(MeshPtr m) {
    shared_ = std::move(m);
    owned_ = false;
  }
  Mesh& mesh();
  void SetMesh(MeshPtr m) {
    shared_ = std::move(m);
    owned_ = true;
  }

 private:
  MeshPtr shared_;
  bool owned_ = false;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Unit-sized meshes (cube 1, sphere diameter 1, capsule 1 x 2, plane 10 x 10
// facing up, quad 1 x 1 facing -z), and objects that show them.
class Primitives {
 public:
  static MeshPtr GetMesh(PrimitiveType type);  // shared, made once
  static MeshPtr Build(PrimitiveType type);    // a fresh copy
  // An object named after the type with a MeshFilter and a MeshRenderer.
  static GameObject& Create(Scene& scene, PrimitiveType type, Transform* parent = nullptr);
};

}  // namespace engine

#pragma once
// SoftSpriteMeshLink: draws a soft body as a textured mesh laid over its
// masses, showing one of several sprites.
//
// The mesh has a vertex on every point mass (plus one in the middle when the
// body has no internal masses), triangulated once over the rest shape, and
// texture coordinates that stretch the sprite over the rest outline's bounds.
// Each LateUpdate the vertices follow the masses. The mesh is drawn by the
// object's MeshFilter and MeshRenderer (added when missing) with a material
// of its own.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

class SoftBody;
class SoftBody2D;

class SoftSpriteMeshLink : public Behaviour {
 public:
  // The sprites to choose from, and the one shown at start.
  std::vector<SpritePtr> sprites;
  int initialSprite = 0;
  // The body to follow; unset: the SoftBody2D on this object or a parent.
  SoftBody2D* body = nullptr;
  std::string shader = "Unlit/Texture";
  Color color = Color::White();

  // Shows sprite `index`; an index with no sprite is a logged error and
  // changes nothing.
  void SelectSprite(int index);
  int selectedSprite() const { return selected_; }
  const MaterialPtr& material() const { return material_; }
  // The mesh as last laid over the masses (empty before the first update).
  const Mesh& mesh() const { return *mesh_; }
  // Lays the mesh over the masses now (done every LateUpdate).
  void Refresh();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void BuildTopology(const SoftBody& body);
  void ApplySprite();

  MeshPtr mesh_ = Mesh::Make("SoftBodyMesh");
  MaterialPtr material_;
  std::vector<TexturePtr> textures_;
  int selected_ = -1;
  uint64_t built_revision_ = 0;
  const SoftBody* built_for_ = nullptr;
  bool center_vertex_ = false;
};

// Triangles (three indexes each, clockwise) over points, kept where their
// middle lies inside `outline`; by the empty-circle rule, so no triangle is
// needlessly thin. Used for the link's mesh.
std::vector<int> TriangulateInside(const std::vector<Vector2>& points,
                                   const std::vector<Vector2>& outline);

}  // namespace engine

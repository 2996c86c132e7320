#pragma once
// The slime's mesh: each vertex springs back to its rest position with a
// damped velocity; a press pulls the vertices toward the pressed point.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace slime {

class MeshDeformer : public engine::Behaviour {
 public:
  // The deformer of the scene, set on creation.
  static inline engine::Ref<MeshDeformer> instance;

  float springForce = 20;
  float damping = 5;
  // The object's own mesh, taken at start.
  engine::Mesh* deformingMesh = nullptr;
  std::vector<engine::Vector3> originalVertices;
  std::vector<engine::Vector3> displacedVertices;
  std::vector<engine::Vector3> vertexVelocities;
  float _uniformScale = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Pulls every vertex toward the world point `point` (scaled frame time).
  void AddDeformingForce(engine::Vector3 point, float force);

  // One frame of one vertex: the spring toward `rest`, the damping, the move.
  static void UpdateVertex(engine::Vector3 rest, engine::Vector3& displaced,
                           engine::Vector3& velocity, float spring, float damping, float dt,
                           float scale);
  // The velocity a force at local point `point` adds to a vertex at `displaced`.
  static engine::Vector3 ForceVelocity(engine::Vector3 displaced, engine::Vector3 point,
                                       float force, float dt, float scale);

 private:
  bool warned_scale_ = false;
};

}  // namespace slime

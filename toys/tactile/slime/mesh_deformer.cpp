/*
 * Simulates each vertex as a damped spring around its rest position. Start fills three arrays that
 * share one vertex index: rest, displaced and velocity. AddDeformingForce changes velocities only;
 * Update turns them into positions and writes those to the mesh, so a press shows once a later
 * Update has run. Both do nothing while deformingMesh is null.
 */
#include "toys/tactile/slime/mesh_deformer.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace slime {

using engine::Vector3;

void MeshDeformer::Awake() { instance = this; }

void MeshDeformer::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void MeshDeformer::Start() {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter || !filter->sharedMesh()) {
    engine::Log::Error("MeshDeformer: the object has no mesh to deform");
    return;
  }
  deformingMesh = &filter->mesh();
  originalVertices = deformingMesh->vertices;
  displacedVertices = originalVertices;
  vertexVelocities.assign(originalVertices.size(), Vector3{});
}

void MeshDeformer::UpdateVertex(Vector3 rest, Vector3& displaced, Vector3& velocity, float spring,
                                float damping, float dt, float scale) {
  // Scale 2, spring 10, no damping and dt 0.1 with a vertex 1 from rest: the displacement counts
  // as 2, the velocity becomes -2, and the move of -2 * 0.05 leaves the vertex at 0.9.
  Vector3 displacement = (displaced - rest) * scale;
  velocity -= displacement * (spring * dt);
  velocity *= 1.f - damping * dt;
  displaced += velocity * (dt / scale);
}

Vector3 MeshDeformer::ForceVelocity(Vector3 displaced, Vector3 point, float force, float dt,
                                    float scale) {
  Vector3 v = (displaced - point) * (scale * 0.8f);
  // The 0.1 keeps the divisor above zero at the pressed point itself, where the result is zero.
  // The pull peaks where |v| is about 0.32, the root of 0.1, and the negative factor turns it
  // toward the point.
  return v * (dt * force / (v.SqrMagnitude() + 0.1f) * -0.5f);
}

void MeshDeformer::Update() {
  if (!deformingMesh) return;
  _uniformScale = transform().localScale().x;
  // UpdateVertex divides by the scale, so zero would put infinities or NaN into the stored
  // vertices.
  if (_uniformScale == 0 || !std::isfinite(_uniformScale)) {
    if (!warned_scale_) {
      engine::Log::Warningf("MeshDeformer: the object's x scale is ", _uniformScale,
                            "; its vertices are left as they are");
      warned_scale_ = true;
    }
    return;
  }
  float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < displacedVertices.size(); ++i)
    UpdateVertex(originalVertices[i], displacedVertices[i], vertexVelocities[i], springForce,
                 damping, dt, _uniformScale);
  deformingMesh->vertices = displacedVertices;
  deformingMesh->RecalculateNormals();
}

void MeshDeformer::AddDeformingForce(Vector3 point, float force) {
  if (!deformingMesh) return;
  // The vertices are in local space, so the world point has to be converted before distances are
  // taken.
  point = transform().InverseTransformPoint(point);
  float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < displacedVertices.size(); ++i)
    vertexVelocities[i] += ForceVelocity(displacedVertices[i], point, force, dt, _uniformScale);
}

}  // namespace slime

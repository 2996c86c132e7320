// Meshes: blend shapes, normals, bounds and primitives.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Checks mesh data by exact vertex positions: blend shapes, recalculated normals and bounds, the
// built-in primitives, and copying before an edit. Most tests start from this one triangle, whose
// corners run clockwise as seen from -z, with normals and bounds already computed. Blend shapes
// are added to the mesh, but their weights belong to the skinned renderer, which bakes the result
// into another mesh and leaves the shared one alone.
MeshPtr Triangle() {
  auto m = Mesh::Make("Tri");
  m->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m->triangles = {0, 1, 2};
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

class MeshTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
};

// A weight is a percentage of the frame's offset. At 50 the push of 2 moves the first vertex by 1;
// at 25 the lift of 4 raises the second from y = 1 to y = 2.
TEST_F(MeshTest, BlendShapeWeightsMoveVerticesInProportion) {
  auto m = Triangle();
  // One offset per vertex is required, also for vertices that stay in place.
  ASSERT_TRUE(m->AddBlendShapeFrame("Push", 100, {{0, 0, 2}, {0, 0, 0}, {0, 0, 0}}));
  ASSERT_TRUE(m->AddBlendShapeFrame("Lift", 100, {{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}));
  auto& smr = scene.Create("Pop").AddComponent<SkinnedMeshRenderer>();
  smr.SetSharedMesh(m);
  EXPECT_EQ(m->GetBlendShapeIndex("Lift"), 1);

  struct Row {
    float push, lift;
    Vector3 v0, v1;
  };
  const Row rows[] = {{0, 0, {0, 0, 0}, {0, 1, 0}},
                      {50, 0, {0, 0, 1}, {0, 1, 0}},
                      {100, 25, {0, 0, 2}, {0, 2, 0}},
                      {150, -10, {0, 0, 2}, {0, 1, 0}}};  // clamped to 0..100
  for (const Row& r : rows) {
    // Weights stay on the renderer between rows, so both are set on each pass.
    smr.SetBlendShapeWeight(0, r.push);
    smr.SetBlendShapeWeight(1, r.lift);
    Mesh baked;
    smr.BakeMesh(baked);
    SCOPED_TRACE(::testing::Message() << r.push << "/" << r.lift);
    EXPECT_EQ(baked.vertices[0], r.v0);
    EXPECT_EQ(baked.vertices[1], r.v1);
    EXPECT_EQ(baked.vertices[2], (Vector3{1, 0, 0}));
    EXPECT_EQ(smr.deformedVertices(), baked.vertices);
  }
  // The last row asked for 150 and -10. The stored weights themselves are clamped, not only the
  // result.
  EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(1), 0);
  // The shared mesh itself is never changed.
  EXPECT_EQ(m->vertices[0], (Vector3{0, 0, 0}));
}

// Two frames under one name form a single shape. Weight 25 is halfway to the frame at 50, so half
// of (2, 0, 0). Weight 75 is halfway between the two frames, so the mean of (2, 0, 0) and (4, 2,
// 0), which is (3, 1, 0).
TEST_F(MeshTest, FramesBlendBetweenTheirWeights) {
  auto m = Triangle();
  ASSERT_TRUE(m->AddBlendShapeFrame("S", 50, {{2, 0, 0}, {}, {}}));
  ASSERT_TRUE(m->AddBlendShapeFrame("S", 100, {{4, 2, 0}, {}, {}}));
  std::vector<Vector3> v;
  m->ApplyBlendShapes({25}, v);
  EXPECT_EQ(v[0], (Vector3{1, 0, 0}));
  m->ApplyBlendShapes({75}, v);
  EXPECT_EQ(v[0], (Vector3{3, 1, 0}));
}

TEST_F(MeshTest, BadBlendShapeInputIsRefusedWithALoggedError) {
  LogCapture log;
  auto m = Triangle();
  // One offset for three vertices. The frame is refused as a whole and leaves no empty shape
  // behind, as the count shows.
  EXPECT_FALSE(m->AddBlendShapeFrame("Short", 100, {{1, 0, 0}}));
  EXPECT_EQ(m->blendShapeCount(), 0);
  auto& smr = scene.Create("S").AddComponent<SkinnedMeshRenderer>();
  smr.SetSharedMesh(m);
  smr.SetBlendShapeWeight(3, 50);
  EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(3), 0);
  // One error for the short frame and one for setting weight 3 on a mesh without shapes. Reading
  // that weight adds none.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(MeshTest, NormalsFaceTheViewerOfAClockwiseTriangleAndBoundsFollowVertices) {
  auto m = Triangle();
  // The cross product of the edges (0, 1, 0) and (1, 0, 0) is (0, 0, -1), towards a viewer on the
  // negative z side.
  EXPECT_EQ(m->normals[0], (Vector3{0, 0, -1}));
  // No triangle uses this vertex, yet the bounds include it: they follow the vertices, not the
  // faces.
  m->vertices.push_back({3, -1, 5});
  m->RecalculateBounds();
  EXPECT_EQ(m->bounds.min(), (Vector3{0, -1, 0}));
  EXPECT_EQ(m->bounds.max(), (Vector3{3, 1, 5}));
  // The index is out of range and also begins an incomplete triple. It counts as one dropped
  // triangle, and the valid one remains.
  m->triangles.push_back(7);
  EXPECT_EQ(m->DropInvalidTriangles(), 1);
  EXPECT_EQ(m->triangles.size(), 3u);
}

// Sizes come from the bounds. The winding is checked from the indices, not from the stored
// normals, so a flipped face is found even when its normals look right.
TEST_F(MeshTest, PrimitivesAreClosedOutwardFacingShapesOfUnitSize) {
  struct Row {
    PrimitiveType type;
    Vector3 size;
  };
  const Row rows[] = {{PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
                      {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                      {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
  for (const Row& r : rows) {
    MeshPtr m = Primitives::GetMesh(r.type);
    SCOPED_TRACE(m->name);
    Vector3 size = m->bounds.size();
    EXPECT_NEAR(size.x, r.size.x, 1e-3f);
    EXPECT_NEAR(size.y, r.size.y, 1e-3f);
    EXPECT_NEAR(size.z, r.size.z, 1e-3f);
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    // Every face's winding normal points away from the centre (or up/back for flat ones).
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
      Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
              c = m->vertices[m->triangles[t + 2]];
      Vector3 n = Vector3::Cross(b - a, c - a);
      // Triangles without area, such as those that may meet at a pole, have no direction to test.
      if (n.SqrMagnitude() < 1e-12f) continue;
      // For the solid shapes the middle of a face, seen from the origin, serves as the outward
      // direction. This works because they are convex and centred on the origin.
      Vector3 out = r.type == PrimitiveType::Plane  ? Vector3{0, 1, 0}
                    : r.type == PrimitiveType::Quad ? Vector3{0, 0, -1}
                                                    : (a + b + c) / 3.f;
      EXPECT_GT(Vector3::Dot(n, out), 0) << "triangle " << t / 3;
    }
  }
  GameObject& cube = Primitives::Create(scene, PrimitiveType::Cube);
  EXPECT_EQ(cube.name(), "Cube");
  ASSERT_NE(cube.GetComponent<MeshRenderer>(), nullptr);
  // Comparing pointers shows that the object uses the one mesh that GetMesh hands out, not a copy.
  EXPECT_EQ(cube.GetComponent<MeshRenderer>()->mesh(),
            Primitives::GetMesh(PrimitiveType::Cube).get());
}

TEST_F(MeshTest, MeshFilterCopiesTheSharedMeshBeforeAnEdit) {
  auto shared = Triangle();
  auto& f = scene.Create("M").AddComponent<MeshFilter>();
  f.SetSharedMesh(shared);
  // Asking for mesh() replaces the filter's shared mesh with a copy, so the write shows in the
  // filter but not in the triangle passed in.
  f.mesh().vertices[0] = {9, 9, 9};
  EXPECT_EQ(shared->vertices[0], (Vector3{0, 0, 0}));
  EXPECT_EQ(f.sharedMesh()->vertices[0], (Vector3{9, 9, 9}));
}

}  // namespace
}  // namespace engine

/*
 * Runs the soft-body components and the sprite mesh inside a test engine, advancing simulated time
 * and comparing transforms, bodies and meshes. The helpers build a static floor and a falling
 * jelly, or a jelly with a mesh link, and the tests then move, disable or fling them. The first
 * group covers the transform sync, the fixed step and collision events. The second checks mesh
 * winding, coverage, the middle vertex, concave outlines and sprite selection.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/softbody2d/softbody2d.h"
#include "engine/softbody2d/sprite_mesh_link.h"
#include "engine/testing/harness.h"
#include "soft_test_util.h"

namespace engine {
namespace {

using namespace softtest;
using testing::Harness;
using testing::HarnessOptions;

HarnessOptions AtFps(double fps) {
  HarnessOptions o;
  o.frame_dt = 1.0 / fps;
  return o;
}

GameObject& AddBody(Scene& scene, const std::string& name, Vector3 at, SoftBodyDef def,
                    float angle = 0) {
  Engine::BuildScope scope(Engine::Current());
  GameObject& go = scene.Create(name);
  // The pose is set before the component is added because the body takes its starting position and
  // angle from the transform when it is built.
  go.transform().SetPosition(at);
  go.transform().SetEulerAngles({0, 0, angle});
  go.AddComponent<SoftBody2D>().def = std::move(def);
  return go;
}

SoftBody& BodyOf(GameObject& go) { return go.GetComponent<SoftBody2D>()->body(); }

// A jelly dropped on a floor and flung once, as the engine runs it.
struct Scene2D {
  // Member order matters: the scene comes from the harness and both objects from the scene, and
  // members are initialised in the order they are declared.
  Harness h;
  Scene& scene;
  GameObject& floor;
  GameObject& jelly;
  explicit Scene2D(HarnessOptions o = {})
      : h(o),
        scene(h.engine().CreateScene("T")),
        floor(AddBody(scene, "Floor", {0, -4.5f, 0}, StaticBox({20, 1}))),
        jelly(AddBody(scene, "Jelly", {0, 0, 2}, Jelly(), 15)) {}
  SoftWorld& world() { return h.engine().GetService<SoftBodyService>().world(); }
};

TEST(SoftBodyComponents, TheTransformFollowsTheBodyInTheFixedStep) {
  Scene2D s;
  SoftBody& b = BodyOf(s.jelly);
  EXPECT_EQ(b.position(), Vector2(0, 0));
  EXPECT_NEAR(b.angle(), 15.f, 1e-4f);
  EXPECT_EQ(s.world().bodyCount(), 2);
  s.h.Advance(0.5);
  // Half a second at 0.02 s a step makes 25 steps.
  EXPECT_EQ(s.world().stepCount(), 25u);
  Vector3 p = s.jelly.transform().position();
  // Exact comparison is meant: the push copies x and y straight from the body.
  EXPECT_EQ(p.x, b.position().x);
  EXPECT_EQ(p.y, b.position().y);
  EXPECT_LT(p.y, -0.5f);
  EXPECT_EQ(p.z, 2.f);  // depth kept
  // Compared as a wrapped difference, since the two angles may differ by full turns.
  EXPECT_NEAR(mathf::DeltaAngle(s.jelly.transform().eulerAngles().z, b.angle()), 0.f, 1e-3f);
  // The floor stays where it was put.
  EXPECT_EQ(s.floor.transform().position(), Vector3(0, -4.5f, 0));
}

TEST(SoftBodyComponents, MovingTheObjectByCodeMovesTheBody) {
  Scene2D s;
  s.h.Advance(0.2);
  SoftBody& b = BodyOf(s.jelly);
  Vector2 before = b.pointMass(0).position;
  Vector2 was = b.position();
  s.jelly.transform().SetPosition({3, 4, 2});
  s.h.Advance(0.02);
  // Each mass must shift by the same amount as the centre, which goes from was.x to 3. The
  // tolerance leaves room for the one step that runs after the move.
  EXPECT_NEAR(b.pointMass(0).position.x, before.x + 3 - was.x, 0.1f);
  EXPECT_GT(b.position().y, 3.5f);
  // The floor moved by code carries its outline.
  s.floor.transform().SetPosition({0, -6, 0});
  s.h.Advance(0.02);
  // The floor is 1 high, so with its centre at -6 the top corner lies at -5.5. A static body is
  // not moved by the step, hence the tight tolerance.
  EXPECT_NEAR(BodyOf(s.floor).pointMass(2).position.y, -5.5f, 1e-5f);
}

TEST(SoftBodyComponents, EqualSimulatedTimeGivesEqualResultsAtAnyFrameRate) {
  // Returns the final mass positions with the step count packed in as one last entry, so a single
  // vector comparison covers both.
  auto run = [](double fps) {
    Scene2D s(AtFps(fps));
    SoftBody& b = BodyOf(s.jelly);
    // A fling from inside a fixed step, where a pull's release comes from.
    s.h.Advance(1.0);
    b.AddForceAtLocalPoint({6000, 4000}, {-1.5f, 0});
    s.h.Advance(2.0);
    std::vector<Vector2> out;
    for (const auto& m : b.pointMasses()) out.push_back(m.position);
    out.push_back({static_cast<float>(s.world().stepCount()), 0});
    return out;
  };
  std::vector<Vector2> at30 = run(30), at60 = run(60), at144 = run(144);
  // Three seconds at 50 steps a second. At 30 fps a frame holds 1.67 steps on average and at 144
  // fps many frames hold none, yet the totals and the positions must match exactly.
  EXPECT_EQ(at30.back().x, 150.f);
  EXPECT_EQ(at30, at60);
  EXPECT_EQ(at30, at144);
}

TEST(SoftBodyComponents, ADisabledObjectLeavesTheWorldAndComesBackAsItWas) {
  Scene2D s;
  s.h.Advance(0.3);
  // The reference stays valid through the disable and enable below: OnDisable only unregisters the
  // body, and OnEnable builds one only if there is none.
  SoftBody& b = BodyOf(s.jelly);
  Vector2 where = b.position();
  s.jelly.SetActive(false);
  EXPECT_EQ(s.world().bodyCount(), 1);
  s.h.Advance(0.5);
  // The position must be untouched, not just close, since a body outside the world is not stepped.
  EXPECT_EQ(b.position(), where);
  s.jelly.SetActive(true);
  EXPECT_EQ(s.world().bodyCount(), 2);
  s.h.Advance(0.1);
  EXPECT_LT(b.position().y, where.y);
}

TEST(SoftBodyComponents, CollisionEventsArriveInsideTheFixedStep) {
  Scene2D s;
  SoftBody& b = BodyOf(s.jelly);
  std::vector<uint64_t> starts, hits;
  // Recorded at the start of each step, so the size of this list is the number of steps run.
  s.world().stepStarting.AddListener([&] { starts.push_back(s.world().stepCount()); });
  b.collision.AddListener([&](SoftContactList& list) {
    EXPECT_TRUE(s.h.engine().time().inFixedStep);
    EXPECT_FALSE(list.empty());
    hits.push_back(s.world().stepCount());
  });
  s.h.Advance(1.0);
  EXPECT_EQ(starts.size(), 50u);
  ASSERT_FALSE(hits.empty());
  // The jelly starts well above the floor, so a hit within the first 10 steps (0.2 s) would be a
  // false contact.
  EXPECT_GT(hits.front(), 10u);
}

// ---- Sprite-mesh link ------------------------------------------------------------

SpritePtr Square(const std::string& name, Color c) {
  SpriteRecipe r;
  r.fill = c;
  return Sprite::Make(name, r);
}

GameObject& LinkedJelly(Scene& scene, SoftBodyDef def, std::vector<SpritePtr> sprites) {
  Engine::BuildScope scope(Engine::Current());
  GameObject& go = scene.Create("Jelly");
  go.AddComponent<SoftBody2D>().def = std::move(def);
  auto& link = go.AddComponent<SoftSpriteMeshLink>();
  link.sprites = std::move(sprites);
  // Picks the second sprite, so a test can tell the chosen index from the default 0. With an empty
  // sprite list Awake skips the index check and logs nothing.
  link.initialSprite = 1;
  return go;
}

// Signed sum: clockwise triangles count as negative, so a correctly wound mesh gives minus its
// area. A triangle wound the other way would cancel part of the total.
float Area(const Mesh& m) {
  float a = 0;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    Vector2 p0 = m.vertices[m.triangles[t]], p1 = m.vertices[m.triangles[t + 1]],
            p2 = m.vertices[m.triangles[t + 2]];
    a += plane::Cross(p1 - p0, p2 - p0) / 2;
  }
  return a;
}

TEST(SoftSpriteMeshLink, LaysAClockwiseMeshOverTheMassesForEitherWinding) {
  // The outline's own winding must not reach the mesh, whose triangles come out clockwise in both
  // cases.
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    Harness h;
    Scene& scene = h.engine().CreateScene("T");
    AddBody(scene, "Floor", {0, -4.5f, 0}, StaticBox({20, 1}));
    GameObject& go = LinkedJelly(scene, Jelly(1.5f, clockwise), {});
    h.Advance(1.0);
    auto& link = *go.GetComponent<SoftSpriteMeshLink>();
    SoftBody& b = BodyOf(go);
    const Mesh& m = link.mesh();
    ASSERT_EQ(m.vertexCount(), b.pointMassCount());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_GE(m.triangles.size(), 3u * 24);
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
      Vector2 p0 = m.vertices[m.triangles[t]], p1 = m.vertices[m.triangles[t + 1]],
              p2 = m.vertices[m.triangles[t + 2]];
      EXPECT_LT(plane::Cross(p1 - p0, p2 - p0), 0.f) << "triangle " << t / 3;
    }
    // The mesh covers the outline once (no holes, no overlaps).
    std::vector<Vector2> outline;
    // Taken in the body's frame while the mesh is in the object's. Moving or turning a shape
    // leaves its area alone, so the two areas can still be compared.
    for (int i = 0; i < b.edgeMassCount(); ++i)
      outline.push_back(b.WorldToLocal(b.pointMass(i).position));
    // A hole would make the mesh area smaller than the outline's and an overlap would make it
    // larger, so equal areas rule out either on its own.
    EXPECT_NEAR(-Area(m), std::fabs(plane::SignedArea(outline)), 0.02f);
    // Vertices sit on the masses.
    Transform& t = go.transform();
    // Mass i owns vertex i; taking the vertex back to world space undoes the conversion made in
    // Refresh.
    for (int i = 0; i < b.pointMassCount(); ++i) {
      Vector3 w = t.TransformPoint(m.vertices[i]);
      EXPECT_NEAR(w.x, b.pointMass(i).position.x, 1e-4f);
      EXPECT_NEAR(w.y, b.pointMass(i).position.y, 1e-4f);
    }
    // The texture spans the rest outline's bounds.
    for (Vector2 uv : m.uv) {
      EXPECT_GE(uv.x, -1e-5f);
      EXPECT_LE(uv.x, 1 + 1e-5f);
    }
    EXPECT_EQ(go.GetComponent<MeshRenderer>()->mesh(), &m);
  }
}

TEST(SoftSpriteMeshLink, ABodyWithoutInternalMassesGetsAMiddleVertex) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  SoftBodyDef def;
  // Twelve edge masses and no internal ones, so the middle vertex is the thirteenth, at index 12,
  // and each of the 12 edges forms one triangle with it.
  def.shape = ClosedShape::Circle(1, 12);
  GameObject& go = LinkedJelly(scene, def, {});
  h.Frame();
  const Mesh& m = go.GetComponent<SoftSpriteMeshLink>()->mesh();
  EXPECT_EQ(m.vertexCount(), 13);
  EXPECT_EQ(m.triangles.size(), 3u * 12);  // a fan round the middle
  EXPECT_NEAR(m.vertices[12].x, 0.f, 1e-4f);
}

TEST(SoftSpriteMeshLink, TriangulatesAConcaveOutlineInsideIt) {
  // An L made of a 2 x 2 square without its upper right 1 x 1 quarter, so its area is 3. The
  // triangle (2,1), (1,2), (1,1) lies in the notch with its centre at (1.33, 1.33), and must be
  // left out.
  std::vector<Vector2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<Vector2> points = ell;
  points.push_back({0.5f, 0.5f});
  std::vector<int> tris = TriangulateInside(points, ell);
  ASSERT_EQ(tris.size() % 3, 0u);
  float area = 0;
  for (size_t t = 0; t < tris.size(); t += 3) {
    Vector2 a = points[tris[t]], b = points[tris[t + 1]], c = points[tris[t + 2]];
    EXPECT_TRUE(plane::PointInPolygon((a + b + c) / 3.f, ell));
    area -= plane::Cross(b - a, c - a) / 2;  // clockwise: negative
  }
  // The centroid checks alone would pass with triangles missing; the full area shows that the L is
  // filled.
  EXPECT_NEAR(area, 3.f, 1e-4f);
}

TEST(SoftSpriteMeshLink, ShowsTheSelectedSprite) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  std::vector<SpritePtr> sprites{Square("red", Color::Red()), Square("green", Color::Green()),
                                 Square("blue", Color::Blue())};
  GameObject& go = LinkedJelly(scene, Jelly(), sprites);
  h.Frame();
  auto& link = *go.GetComponent<SoftSpriteMeshLink>();
  // Gives the sprite behind the material's texture, or null when the texture is missing or of
  // another type.
  auto texture_sprite = [&] {
    auto* t = dynamic_cast<Texture2D*>(link.material()->mainTexture().get());
    return t ? t->sprite() : nullptr;
  };
  EXPECT_EQ(go.GetComponent<MeshRenderer>()->sharedMaterial(), link.material());
  EXPECT_EQ(link.selectedSprite(), 1);
  EXPECT_EQ(texture_sprite(), sprites[1]);
  link.SelectSprite(2);
  EXPECT_EQ(texture_sprite(), sprites[2]);
  {
    LogCapture log;
    // One past the last index and one below the first: each logs an error and leaves sprite 2
    // selected and shown.
    link.SelectSprite(3);
    link.SelectSprite(-1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
  }
  EXPECT_EQ(link.selectedSprite(), 2);
  EXPECT_EQ(texture_sprite(), sprites[2]);
  link.color = Color::Yellow();
  // The colour is a plain field that Refresh copies to the material, so it shows only after
  // another frame, whereas SelectSprite acts at once.
  h.Frame();
  EXPECT_EQ(link.material()->color(), Color::Yellow());
}

}  // namespace
}  // namespace engine

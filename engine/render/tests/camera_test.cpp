// Camera conversions between world, viewport, screen and rays.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Checks a camera's coordinate conversions against each other and against hand-worked values, then
// how cameras are found, sized and ordered. A parameterised suite sends fixed screen points
// through world and viewport space and back, and compares the rays with the same points. The plain
// tests pin down absolute numbers, which round trips alone would miss, since two opposite errors
// can cancel out. Both fixtures start a portrait harness of 1080 by 1920 and one empty scene, and
// the tests add their own cameras.
testing::HarnessOptions Options(int width, int height, double dt = 1.0 / 60.0, uint64_t seed = 1) {
  testing::HarnessOptions o;
  o.screen_width = width;
  o.screen_height = height;
  o.frame_dt = dt;
  o.seed = seed;
  return o;
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// One camera set-up for the parameterised suite. The rect is given in fractions of the screen, so
// {0.5, 0, 0.5, 1} is the right half, starting at pixel 540 of 1080.
struct CameraCase {
  const char* name;
  bool ortho;
  // Half the view height in world units when ortho is true, otherwise the field of view in
  // degrees.
  float size_or_fov;
  Vector3 position;
  Vector3 euler;
  Rect rect;
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {
 protected:
  // Must stay above scene: members are initialised in order of declaration, and scene is taken
  // from this harness's engine.
  testing::Harness h{Options(1080, 1920)};
  Scene& scene = h.engine().CreateScene("T");
};

// Starts from screen points and takes the world point w as the common reference for the other
// conversions. A case fails if any of the paths between screen, viewport and world disagrees with
// the rest.
TEST_P(CameraConversions, RoundTripAndRaysPassThroughThePoint) {
  const CameraCase& c = GetParam();
  auto& cam = scene.Create("Cam").AddComponent<Camera>();
  cam.orthographic = c.ortho;
  if (c.ortho)
    cam.orthographicSize = c.size_or_fov;
  else
    cam.fieldOfView = c.size_or_fov;
  cam.rect = c.rect;
  cam.transform().SetPosition(c.position);
  cam.transform().SetEulerAngles(c.euler);

  // x and y are pixels, z is the depth. For the half-screen cases some points lie outside the
  // camera's rect, such as x = 10 when the rect starts at 540, so the conversions have to carry on
  // past the edges without clamping.
  const Vector3 screens[] = {{10, 20, 5}, {540, 960, 10}, {1000, 1800, 3}, {300, 1500, 25}};
  for (Vector3 s : screens) {
    SCOPED_TRACE(::testing::Message() << c.name << " screen " << s.x << "," << s.y << "," << s.z);
    Vector3 w = cam.ScreenToWorldPoint(s);
    // The tolerance is in pixels, with values up to 1800, so it is wider than the one for viewport
    // fractions below.
    ExpectNear(cam.WorldToScreenPoint(w), s, 2e-2f);
    Vector3 vp = cam.ScreenToViewportPoint(s);
    ExpectNear(cam.ViewportToScreenPoint(vp), s);
    ExpectNear(cam.ViewportToWorldPoint(vp), w, 1e-3f);
    ExpectNear(cam.WorldToViewportPoint(w), vp, 1e-4f);
    // The depth is the distance along the view axis.
    EXPECT_NEAR(Vector3::Dot(w - cam.transform().position(), cam.transform().forward()), s.z,
                1e-3f);
    // The ray through the screen point meets the world point.
    Ray ray = cam.ScreenPointToRay(s);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.f, 1e-4f);
    Vector3 to = w - ray.origin;
    float along = Vector3::Dot(to, ray.direction);
    // A perspective ray starts on the near plane, so this holds only for depths beyond it. A
    // smaller depth added to the table would put w behind the origin.
    EXPECT_GT(along, 0);
    ExpectNear(ray.GetPoint(along), w, 2e-3f);
    Ray vray = cam.ViewportPointToRay(vp);
    ExpectNear(vray.origin, ray.origin);
    ExpectNear(vray.direction, ray.direction);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraConversions,
    ::testing::Values(
        CameraCase{"ortho", true, 5, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        CameraCase{"ortho moved rotated", true, 7.5f, {3, -2, -10}, {10, 20, 30}, {0, 0, 1, 1}},
        CameraCase{"ortho half rect", true, 4, {0, 1, -5}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}},
        CameraCase{"perspective", false, 60, {0, 1, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        CameraCase{"perspective looking down", false, 45, {2, 8, -3}, {60, -30, 0}, {0, 0, 1, 1}},
        CameraCase{"perspective split", false, 75, {0, 0, 0}, {0, 90, 0}, {0, 0.5f, 1, 0.5f}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
      // must be unique: "ortho half rect" becomes "ortho_half_rect".
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

class CameraTest : public ::testing::Test {
 protected:
  testing::Harness h{Options(1080, 1920)};
  Scene& scene = h.engine().CreateScene("T");
};

// With size 5 the view is 10 units high, and the width follows from the aspect: 5 * 1080 / 1920 =
// 2.8125 units on either side of the centre. The camera stands at z = -10, so depth 10 is the
// plane z = 0.
TEST_F(CameraTest, OrthographicMapsTheScreenEdgesToTheSizeAndAspect) {
  auto& cam = scene.Create("Cam").AddComponent<Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 5;
  cam.transform().SetPosition({0, 0, -10});
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.f / 1920.f);
  EXPECT_EQ(cam.pixelWidth(), 1080);
  EXPECT_EQ(cam.pixelHeight(), 1920);
  ExpectNear(cam.ScreenToWorldPoint({540, 960, 10}), {0, 0, 0});
  ExpectNear(cam.ScreenToWorldPoint({1080, 1920, 10}), {5 * 1080.f / 1920.f, 5, 0});
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {-5 * 1080.f / 1920.f, -5, 0});
  ExpectNear(cam.WorldToScreenPoint({0, 5, 0}), {540, 1920, 10});
  ExpectNear(cam.ScreenToViewportPoint({270, 480, 0}), {0.25f, 0.25f, 0});
  // 1920 pixels cover 2 * 5 = 10 units, which gives 192 pixels per unit.
  EXPECT_FLOAT_EQ(cam.PixelsPerUnitAt(10), 1920.f / 10.f);
}

TEST_F(CameraTest, PerspectiveSpreadsByTheFieldOfView) {
  // A square screen makes the aspect 1, so the view reaches equally far sideways and upwards. The
  // expected values below depend on that.
  h.engine().screen().width = 800;
  h.engine().screen().height = 800;
  auto& cam = scene.Create("Cam").AddComponent<Camera>();
  cam.fieldOfView = 90;
  // At distance d the view is 2d high for a 90 degree field of view.
  ExpectNear(cam.WorldToViewportPoint({2, 2, 2}), {1, 1, 2});
  // At depth 1 the half width is tan(45 degrees) = 1, so x = -1 is the left edge and y = 0 the
  // middle.
  ExpectNear(cam.WorldToViewportPoint({-1, 0, 1}), {0, 0.5f, 1});
  Ray r = cam.ScreenPointToRay({400, 400, 0});
  ExpectNear(r.direction, {0, 0, 1});
  EXPECT_NEAR(r.origin.z, cam.nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, TargetTextureGivesThePixelSizeAndMainNeedsTheTag) {
  auto& a = scene.Create("A").AddComponent<Camera>();
  auto& b = scene.Create("B").AddComponent<Camera>();
  // Two enabled cameras exist, but neither carries the tag, so there is no fallback to the first
  // one.
  EXPECT_EQ(Camera::main(), nullptr);
  b.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &b);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  // Disabling removes the camera from the main lookup, even with its tag, and from the list of
  // cameras.
  b.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&a});
  a.targetTexture = RenderTexture::Make(256, 128);
  EXPECT_EQ(a.pixelWidth(), 256);
  EXPECT_EQ(a.pixelHeight(), 128);
  EXPECT_FLOAT_EQ(a.aspect(), 2.f);
  // An aspect set by hand wins over the 256 / 128 = 2 that the texture gives.
  a.SetAspect(0.5f);
  EXPECT_FLOAT_EQ(a.aspect(), 0.5f);
}

// Lower depth draws first. The cameras a and c share depth 2, so their order shows that ties keep
// the order of creation.
TEST_F(CameraTest, CamerasDrawInDepthOrder) {
  auto& a = scene.Create("A").AddComponent<Camera>();
  auto& b = scene.Create("B").AddComponent<Camera>();
  auto& c = scene.Create("C").AddComponent<Camera>();
  a.depth = 2;
  b.depth = -1;
  c.depth = 2;
  auto order = h.engine().GetService<RenderService>().CamerasByDepth();
  EXPECT_EQ(order, (std::vector<Camera*>{&b, &a, &c}));
}

}  // namespace
}  // namespace engine

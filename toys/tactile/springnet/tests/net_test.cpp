// The net: how it is built, how springs and nodes move it, the pointer on
// nodes, the obstacles, and resets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "toys/tactile/springnet/tests/springnet_test_util.h"

namespace springnet::test {
namespace {

using engine::Color;
using engine::Vector3;

// Collects error messages for as long as it lives. The sink holds this object's address, so the
// object must stay where it was built, and the destructor has to remove the sink before the list
// goes away.
struct LogCapture {
  LogCapture() {
    id = engine::Log::AddSink([this](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~LogCapture() { engine::Log::RemoveSink(id); }
  int id = 0;
  std::vector<std::string> errors;
};

// The spring count is the vertical links, the horizontal links and two diagonals per cell: for 20
// x 10 that is 180 + 190 + 342 = 712. The diagonals are therefore in springs as well as in
// diagonalSprings. A single row or column has no cells, so it gets neither diagonals nor quads.
TEST(NetBuild, GridSizesGiveNodesSpringsAndQuads) {
  struct Case {
    int x, y, nodes, springs, diagonals, quads;
  } cases[] = {{20, 10, 200, 712, 342, 171},
               {3, 2, 6, 11, 4, 2},
               {1, 1, 1, 0, 0, 0},
               {5, 1, 5, 4, 0, 0},
               {1, 4, 4, 3, 0, 0}};
  for (const Case& c : cases) {
    Sandbox s;
    s.Build(c.x, c.y);
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
    EXPECT_EQ(s.manager->nodeCount(), c.nodes);
    EXPECT_EQ(static_cast<int>(s.manager->springs.size()), c.springs);
    EXPECT_EQ(static_cast<int>(s.manager->diagonalSprings.size()), c.diagonals);
    EXPECT_EQ(static_cast<int>(s.manager->quads.size()), c.quads);
    EXPECT_EQ(c.springs, (c.y - 1) * c.x + c.y * (c.x - 1) + 2 * (c.y - 1) * (c.x - 1));
  }
}

TEST(NetBuild, TheDefaultNetHangsFromItsPinnedTopRow) {
  Sandbox s;
  s.Start();  // the sliders start at 20 columns, 10 rows
  ASSERT_EQ(s.manager->nodeCount(), 200);
  EXPECT_EQ(s.Node(0, 0).gameObject().name(), "Node0 0");
  EXPECT_EQ(s.Node(3, 7).gameObject().name(), "Node3 7");
  // Columns are 0.5 apart and centred by column count, so x runs from -5 at column 0 to 4.5 at
  // column 19.
  for (int j = 0; j < 20; ++j) {
    NodeScrypt& top = s.Node(0, j);
    EXPECT_TRUE(top.isAnchor);
    EXPECT_FLOAT_EQ(top.transform().position().y, 8.25f);
    EXPECT_FLOAT_EQ(top.transform().position().x, (j - 10) * 0.5f);
    EXPECT_EQ(top.sprite->color, (Color{0, 0, 1, 1}));
    EXPECT_FALSE(s.Node(1, j).isAnchor);
  }
  EXPECT_EQ(s.Node(1, 0).sprite->color, (Color{1, 1, 1, 1}));
  // Each spring starts 10 % stretched; the names carry both ends.
  SpringScript& first = *s.manager->springs[0];
  // The first spring runs from column 1 to column 0, so its node1 is the right-hand one. The
  // spring tests below rely on this when they check the signs of forces.
  EXPECT_EQ(first.gameObject().name(), "spring: 0 1 - 0 0");
  EXPECT_NEAR(first.restingSize, 0.5f * 0.9090909f, 1e-5f);
  EXPECT_FALSE(s.Find("Wall").activeSelf());
  EXPECT_FALSE(s.Find("Circle").activeSelf());
  // The rows below sag under gravity; the top row stays.
  s.h->Advance(2);
  EXPECT_LT(s.Node(9, 10).transform().position().y, 6.0f);
  EXPECT_FLOAT_EQ(s.Node(0, 10).transform().position().y, 8.25f);
}

TEST(NetBuild, AGridBelowOneByOneBuildsNothingAndLogsWhy) {
  // Declared before the sandbox, so it is already listening when the net is built and is destroyed
  // after the sandbox.
  LogCapture log;
  Sandbox s;
  // Build writes the manager's size directly and ignores the sliders; the lower minimum is for the
  // start from the panel further down, which needs the slider to hold 0.
  s.settings->horizontalNodes->SetMinValue(0);
  s.Build(0, 5);
  EXPECT_EQ(s.manager->nodeCount(), 0);
  EXPECT_TRUE(s.manager->springs.empty());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("0 x 5"), std::string::npos);
  // Started from the panel, the panel stays up.
  s.settings->horizontalNodes->SetValueWithoutNotify(0);
  // updateSettings hides the panel only if the manager holds nodes after loadScene, so a refused
  // grid leaves the sliders in view.
  s.settings->updateSettings();
  EXPECT_TRUE(s.Find("SettingsPanel").activeSelf());
}

// Both nodes of a 2 x 1 net are in the pinned top row, so the spring stays 0.5 long and the test
// can change its state through restingSize alone. Equal lengths count as not stretched, and an
// excess of 1e-5 is already enough for red.
TEST(Springs, AtRestGreenAHairLongerRed) {
  Sandbox s;
  s.Build(2, 1);
  s.h->Frame();
  SpringScript& spring = *s.manager->springs[0];
  spring.restingSize = 0.5f;
  spring.DrawLine();
  EXPECT_EQ(spring.line->startColor, (Color{0, 1, 0, 1}));
  spring.restingSize = 0.5f - 1e-5f;
  spring.DrawLine();
  EXPECT_EQ(spring.line->startColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(spring.line->endColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(spring.line->GetPosition(1), spring.node2->transform().position());
}

TEST(Springs, PullTowardsRestAndDampTheClosingSpeed) {
  Sandbox s;
  s.Build(2, 1);
  NodeScrypt& a = s.Node(0, 1);
  NodeScrypt& b = s.Node(0, 0);
  // The only row is built pinned, and a pinned node takes no force, so both ends must be freed
  // before their forces can be compared.
  a.isAnchor = b.isAnchor = false;
  SpringScript& spring = *s.manager->springs[0];
  // ApplyForces adds to what a node has already gathered, so the forces are cleared before every
  // call to leave one spring's share alone.
  a.force = b.force = {};
  // Stretched, still: pulled together.
  spring.ApplyForces();
  EXPECT_LT(a.force.x, 0);
  EXPECT_FLOAT_EQ(a.force.x, -b.force.x);
  // At rest length, moving apart: the damping pulls against the motion.
  spring.restingSize = 0.5f;
  // With the rest length equal to the 0.5 between the nodes the stretch term is zero, and whatever
  // force appears comes from the damping.
  a.force = b.force = {};
  a.velocity = {1, 0, 0};
  spring.ApplyForces();
  EXPECT_LT(a.force.x, 0);
  EXPECT_GT(b.force.x, 0);
  // Moving together: pushed apart.
  a.force = b.force = {};
  a.velocity = {-1, 0, 0};
  spring.ApplyForces();
  EXPECT_GT(a.force.x, 0);
  // A pinned node takes none.
  a.force = b.force = {};
  // Node a still moves towards b, so the spring does produce a force here; b stays at zero because
  // of its pin and not because there was nothing to apply.
  b.isAnchor = true;
  spring.ApplyForces();
  EXPECT_EQ(b.force, Vector3{});
  EXPECT_NE(a.force, Vector3{});
}

// Each limit is checked by its result. The pushed force (3e5, 4e5) is 5e5 long and is cut to
// 100000 with its direction kept.
TEST(Nodes, ForceAccelerationAndSpeedAreClamped) {
  Sandbox s;
  // The second row is needed because row 0 is pinned; the node under test is the free one below
  // it.
  s.Build(1, 2);
  NodeScrypt& n = s.Node(1, 0);
  n.applyForce({3e5f, 4e5f, 0});
  EXPECT_NEAR(n.force.Magnitude(), 100000, 1);
  n.Step(0.02f);
  // The acceleration has its own limit of 1000. Over 0.02 s that adds a speed of 20, and the step
  // then multiplies by 0.99, leaving 19.8.
  EXPECT_NEAR(n.acceleration.Magnitude(), 1000, 1e-2f);
  EXPECT_NEAR(n.velocity.Magnitude(), 20 * 0.99f, 1e-3f);
  // Each push adds 20, so the speed passes 100 on the sixth step and stays capped for the rest.
  // The factor 0.99 is applied after the cap, which is why the speed settles at 99 and not at 100.
  for (int i = 0; i < 10; ++i) {
    n.applyForce({3e5f, 4e5f, 0});
    n.Step(0.02f);
  }
  EXPECT_NEAR(n.velocity.Magnitude(), 100 * 0.99f, 1e-3f);
  // A mass not above 0 counts as 1; gravity is a quarter of 9.8 per unit of mass.
  n.mass = -2;
  // beginSim has to run again for the new mass to count: it corrects the mass first and derives
  // gravity from the corrected value, 1 * -9.8 / 4 = -2.45.
  n.beginSim();
  EXPECT_FLOAT_EQ(n.mass, 1);
  EXPECT_FLOAT_EQ(n.gravity.y, -2.45f);
  n.toggleGravity(false);
  EXPECT_EQ(n.gravity, Vector3{});
}

TEST(Nodes, APressDragsANodeAndClearsItsForceTheRightButtonPinsIt) {
  Sandbox s;
  s.Start();
  NodeScrypt& n = s.Node(5, 4);
  s.h->Frame();
  engine::Vector2 at = s.ScreenOf(n);
  // A force that gravity and the springs would not leave by chance, so that finding zero
  // afterwards shows the press cleared it.
  n.force = {50, 50, 0};
  s.h->PointerDown(at);
  s.h->Frame();
  EXPECT_TRUE(n.isMoved);
  EXPECT_EQ(n.force, Vector3{});
  engine::Vector2 to = at + engine::Vector2{200, -300};
  s.h->PointerMove(to);
  s.h->Frames(3);
  // The node is expected exactly under the pointer, with no offset kept from where it was grabbed.
  Vector3 want = s.camera->ScreenToWorldPoint({to.x, to.y, 0});
  EXPECT_NEAR(n.transform().position().x, want.x, 1e-3f);
  EXPECT_NEAR(n.transform().position().y, want.y, 1e-3f);
  s.h->PointerUp(to);
  s.h->Frame();
  EXPECT_FALSE(n.isMoved);
  EXPECT_EQ(n.force, Vector3{});
  // The right button over a pinned node frees it (white), and again pins it (blue).
  NodeScrypt& top = s.Node(0, 4);
  auto& in = s.h->engine().inputInjector();
  // Goes through the raw input injector, where button 1 is the right one. The screen position is
  // looked up on every click because the freed node falls between the two. Press and release get a
  // frame each so that both are seen as separate events.
  auto right_click = [&] {
    in.MouseMove(s.ScreenOf(top));
    in.MouseButton(1, true);
    s.h->Frame();
    in.MouseButton(1, false);
    s.h->Frame();
  };
  right_click();
  EXPECT_FALSE(top.isAnchor);
  EXPECT_FALSE(top.isMoved);
  EXPECT_EQ(top.sprite->color, (Color{1, 1, 1, 1}));
  right_click();
  EXPECT_TRUE(top.isAnchor);
  EXPECT_EQ(top.sprite->color, (Color{0, 0, 1, 1}));
  // Taken after the second click, so it is the place where the node was pinned again and not its
  // original one. The exact comparison a second later shows that a pin stops all motion.
  Vector3 pinned_at = top.transform().position();
  EXPECT_LT(pinned_at.y, 8.25f);  // it had begun to fall
  s.h->Advance(1);
  EXPECT_EQ(top.transform().position(), pinned_at);
}

// Physics advances in fixed steps, so four simulated seconds hold the same steps at 30, 60 or 144
// frames a second. The results must then match bit for bit, and a tolerance would hide physics
// that had slipped into per-frame code.
TEST(NetMotion, EqualSimulatedTimeEndsAtTheSamePositionsAtAnyFrameRate) {
  std::vector<std::vector<Vector3>> runs;
  std::vector<double> step_times;
  for (int fps : {30, 60, 144}) {
    Sandbox s(1.0 / fps);
    // Setting the sliders without a notification is enough, because the start button reads their
    // values directly.
    s.settings->horizontalNodes->SetValueWithoutNotify(8);
    s.settings->verticalNodes->SetValueWithoutNotify(6);
    s.h->Press("StartButton");
    // Four seconds of frames from the start of the run.
    while (s.h->engine().time().frameCount < static_cast<uint64_t>(4 * fps)) s.h->Frame();
    step_times.push_back(s.h->engine().time().fixedTime);
    runs.emplace_back();
    // Rows are appended one after another, so a node lands at row * 8 + column, and index 20 below
    // is row 2, column 4.
    for (auto& row : s.manager->nodeMatrix)
      for (auto& n : row) runs.back().push_back(n->transform().position());
  }
  // Checked first, since runs that had simulated different lengths of time could not be compared.
  for (double t : step_times) EXPECT_NEAR(t, 4.0, 1e-6);
  // The net moved, and every run is in the same place.
  EXPECT_GT(std::fabs(runs[0][20].y - 7.25f), 0.05f);  // row 2 started at 7.25
  for (size_t r = 1; r < runs.size(); ++r)
    for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[r][i], runs[0][i]) << i;
}

// All three cases describe the same 3 x 0.8 rectangle in world space. The clockwise points and the
// mirrored scale both reverse the winding, so normals that took no account of it would point
// inwards and push nodes the wrong way.
TEST(Obstacles, TheWallPushesAnInsideNodeOutAlongItsShallowestEdgeForEitherWinding) {
  struct Case {
    const char* what;
    std::vector<engine::Vector2> points;
    Vector3 scale;
  } cases[] = {
      {"counter-clockwise",
       {{-1.5f, -0.4f}, {1.5f, -0.4f}, {1.5f, 0.4f}, {-1.5f, 0.4f}},
       {1, 1, 1}},
      {"clockwise", {{-1.5f, 0.4f}, {1.5f, 0.4f}, {1.5f, -0.4f}, {-1.5f, -0.4f}}, {1, 1, 1}},
      {"mirrored", {{-1.5f, -0.4f}, {1.5f, -0.4f}, {1.5f, 0.4f}, {-1.5f, 0.4f}}, {-1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox s;
    s.Build(1, 2);
    engine::GameObject& wall_go = s.ShowAtOrigin("Wall");
    wall_go.transform().SetLocalScale(c.scale);
    Wall& wall = *wall_go.GetComponent<Wall>();
    wall.collider->SetPoints(c.points);
    // Needed by hand after SetPoints: Update compares only the transform, so a change in the
    // collider's own points would go unnoticed.
    wall.setWorldPoints();
    NodeScrypt& n = s.Node(1, 0);
    struct Probe {
      Vector3 at, fix;
    } probes[] = {{{0.2f, 0.3f, 0}, {0, 0.1f, 0}},      // nearest the top edge
                  {{0.2f, -0.35f, 0}, {0, -0.05f, 0}},  // the bottom one
                  {{1.3f, 0, 0}, {0.2f, 0, 0}},         // the right end
                  {{0, 0.5f, 0}, {}},                   // above: outside
                  {{1.6f, 0.1f, 0}, {}}};               // beyond the end
    // The expected move is the distance to the chosen side: from y 0.3 to the top at 0.4 is 0.1
    // up, and from x 1.3 to the end at 1.5 is 0.2 right.
    for (const Probe& p : probes) {
      n.transform().SetPosition(p.at);
      Vector3 fix = wall.checkCollision(n);
      EXPECT_NEAR(fix.x, p.fix.x, 1e-5f) << p.at.x << ", " << p.at.y;
      EXPECT_NEAR(fix.y, p.fix.y, 1e-5f) << p.at.x << ", " << p.at.y;
    }
    // In a step: pushed out and slowed by 30 %; outside, untouched.
    n.isAnchor = false;
    // Without gravity or gathered force, only the step's 0.99 factor and the wall can change the
    // speed. The node rises to about 0.31, is still inside, and is put on the top edge at 0.4.
    n.force = {};
    n.gravity = {};
    n.transform().SetPosition({0.2f, 0.3f, 0});
    n.velocity = {0, 0.5f, 0};
    n.Step(0.02f);
    EXPECT_NEAR(n.transform().position().y, 0.4f, 1e-5f);
    EXPECT_NEAR(n.velocity.y, 0.5f * 0.99f * 0.7f, 1e-5f);
    n.transform().SetPosition({0.2f, 0.6f, 0});
    n.velocity = {0, 0.5f, 0};
    n.Step(0.02f);
    EXPECT_NEAR(n.velocity.y, 0.5f * 0.99f, 1e-5f);
  }
}

TEST(Obstacles, TheCircleMovesAnInsideNodeToItsRim) {
  Sandbox s;
  s.Build(1, 2);
  engine::GameObject& circle_go = s.ShowAtOrigin("Circle");
  CircleCollision& circle = *circle_go.GetComponent<CircleCollision>();
  EXPECT_FLOAT_EQ(circle.Radius, 1);
  NodeScrypt& n = s.Node(1, 0);
  // The node is 0.5 from the centre in the direction (0.6, 0.8), so on a rim of radius 1 it lands
  // at exactly those coordinates.
  n.transform().SetPosition({0.3f, 0.4f, 0});
  n.velocity = {1, 0, 0};
  circle.checkCollision(n);
  EXPECT_NEAR(n.transform().position().x, 0.6f, 1e-5f);
  EXPECT_NEAR(n.transform().position().y, 0.8f, 1e-5f);
  EXPECT_NEAR(n.velocity.x, 0.7f, 1e-6f);
  // Outside (a corner of its square, past its rim): untouched.
  n.transform().SetPosition({0.8f, 0.8f, 0});
  // Both offsets are below 1, so the quick box test lets the node through; its distance of about
  // 1.13 then rules it out.
  circle.checkCollision(n);
  EXPECT_EQ(n.transform().position(), (Vector3{0.8f, 0.8f, 0}));
  EXPECT_NEAR(n.velocity.x, 0.7f, 1e-6f);
}

TEST(Obstacles, APressDragsTheWallAndItsPointsFollow) {
  Sandbox s;
  s.Start();
  engine::GameObject& wall_go = s.Find("Wall");
  wall_go.SetActive(true);
  s.h->Frames(2);
  Wall& wall = *wall_go.GetComponent<Wall>();
  // Pressing at the wall's own centre avoids a jump, because a dragged obstacle puts its centre
  // under the pointer.
  Vector3 at = s.camera->WorldToScreenPoint(wall_go.transform().position());
  s.h->PointerDown({at.x, at.y});
  s.h->Frame();
  EXPECT_TRUE(wall.isMoved);
  s.h->PointerMove({at.x, at.y + 200});
  s.h->Frames(2);
  Vector3 want = s.camera->ScreenToWorldPoint({at.x, at.y + 200, 0});
  EXPECT_NEAR(wall_go.transform().position().y, want.y, 1e-4f);
  // Corner 2 lies 0.4 above the centre. Finding it there shows that Update rebuilt the stored
  // points after the drag, without a call from the test.
  EXPECT_NEAR(wall.worldPoints[2].y, want.y + 0.4f, 1e-4f);
  s.h->PointerUp({at.x, at.y + 200});
  s.h->Frame();
  EXPECT_FALSE(wall.isMoved);
}

TEST(Toggles, FollowTheirArgumentAndResetLeavesNothingBehind) {
  Sandbox s;
  s.Start();
  s.manager->renderNode(false);
  // These calls set a state and do not flip it, so repeating one must change nothing.
  s.manager->renderNode(false);  // twice: still hidden
  EXPECT_FALSE(s.Node(2, 2).sprite->enabled());
  s.manager->renderNode(true);
  EXPECT_TRUE(s.Node(2, 2).sprite->enabled());
  s.manager->renderSpring(false);
  s.manager->renderSpring(false);
  EXPECT_FALSE(s.manager->springs[5]->hasLines);
  EXPECT_FALSE(s.manager->springs[5]->line->enabled());
  s.manager->renderQuad(false);
  EXPECT_FALSE(s.manager->quads[0]->gameObject().activeSelf());
  // Takes no argument, unlike the others: this one call turns the flag from true to false.
  s.manager->enableDiagonal();
  EXPECT_FALSE(s.manager->diagonalEnabled);
  EXPECT_FALSE(s.manager->diagonalSprings[0]->gameObject().activeSelf());

  // A reset builds the net anew; the toggles' switches are put back.
  s.manager->resetSim();
  s.h->Frame();
  EXPECT_EQ(s.manager->nodeCount(), 200);
  // The counts include inactive objects, so the hidden diagonals are part of the 712. Anything
  // left over from the old net would push them above a single net's numbers.
  EXPECT_EQ(engine::CountObjectsOfType<NodeScrypt>(true), 200);
  EXPECT_EQ(engine::CountObjectsOfType<SpringScript>(true), 712);
  EXPECT_EQ(engine::CountObjectsOfType<ViewScript>(true), 171);
  // Diagonals stay off as the toggle left them; the rest shows again.
  EXPECT_FALSE(s.manager->diagonalSprings[0]->gameObject().activeSelf());
  EXPECT_TRUE(s.manager->springs[0]->hasLines);
  auto* nodes_toggle = s.Find("NodesToggle").GetComponent<engine::Toggle>();
  auto* wall_toggle = s.Find("WallToggle").GetComponent<engine::Toggle>();
  EXPECT_TRUE(nodes_toggle->isOn());
  EXPECT_FALSE(wall_toggle->isOn());
}

}  // namespace
}  // namespace springnet::test

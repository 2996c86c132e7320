/*
 * Simulates a hanging net of point masses joined by damped springs. GameManager2 makes the nodes
 * first, then the springs and quads that refer to them, and last calls beginSim on the nodes. Once
 * fixed time has passed one second, springs add forces to their end nodes, and each free node
 * turns its sum into velocity and position, then resets the sum to gravity. Lines and quads only
 * read node positions, in LateUpdate, so hiding them does not alter the motion.
 */
#include "toys/tactile/springnet/net.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/mesh.h"
#include "engine/time/time.h"
#include "toys/tactile/springnet/obstacles.h"
#include "toys/tactile/springnet/ui_manager.h"

namespace springnet {

using engine::Color;
using engine::Time;
using engine::Vector3;

namespace {
// Compares squares, so the root is taken only for a vector that is too long, and a zero vector is
// never divided by its length.
Vector3 ClampLength(Vector3 v, float max) {
  float m2 = v.SqrMagnitude();
  if (m2 > max * max) return v * (max / std::sqrt(m2));
  return v;
}
}  // namespace

// ---- NodeScrypt ----------------------------------------------------------------------

void NodeScrypt::Start() {
  if (!camera) camera = engine::Camera::main();
  if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
  ColourByPin();
  drawNode();
}

void NodeScrypt::beginSim() {
  position = transform().position();
  // Written as a negation so that NaN is caught along with zero and negative masses; Step divides
  // by this value.
  if (!(mass > 0)) mass = 1;
  // A force, not an acceleration: a quarter of 9.8 times the mass, or -2.45 for mass 1. Step
  // divides the mass out again, so heavy and light nodes fall alike.
  gravity = {0, mass * -9.8f * 0.25f, 0};
}

// The running sum is limited, not each contribution, so once the limit is hit the order in which
// springs act can affect the result.
void NodeScrypt::applyForce(Vector3 newForce) { force = ClampLength(force + newForce, maxForce); }

void NodeScrypt::changeAnchor() {
  isAnchor = !isAnchor;
  ColourByPin();
}

void NodeScrypt::ColourByPin() {
  if (sprite) sprite->color = isAnchor ? Color{0, 0, 1, 1} : Color{1, 1, 1, 1};
}

void NodeScrypt::drawNode() {
  // Turns off the picture alone; the node still moves, pulls on its springs and can be grabbed.
  if (sprite) sprite->SetEnabled(draw);
}

void NodeScrypt::toggleGravity(bool change) {
  gravity = change ? Vector3{0, mass * -9.8f * 0.25f, 0} : Vector3{};
}

Vector3 NodeScrypt::PointerWorld() const {
  // Without a camera the node's own position is returned, so a drag leaves it where it is.
  engine::Camera* cam = camera ? camera.get() : engine::Camera::main();
  if (!cam) return transform().position();
  return cam->ScreenToWorldPoint(engine::Input::mousePosition());
}

void NodeScrypt::FixedUpdate() {
  if (Time::fixedTime() < 1) return;
  Step(Time::fixedDeltaTime());
}

void NodeScrypt::Step(float h) {
  position = transform().position();
  // A held node follows the pointer on the z = 0 plane and skips the integration. Spring forces
  // keep adding up in force meanwhile, until OnPointerUp clears them.
  if (isMoved) {
    Vector3 p = PointerWorld();
    position = {p.x, p.y, 0};
    transform().SetPosition(position);
    return;
  }
  if (isAnchor) return;
  acceleration = ClampLength(force / mass, 10 * maxSpeed);
  // Velocity is updated before it moves the position, which keeps springs steadier than the
  // reverse order. The 0.99 applies per step, not per second: 100 steps leave about 37% of the
  // speed, so a different fixed step also changes the drag.
  velocity = ClampLength(velocity + acceleration * h, maxSpeed) * 0.99f;
  position = position + velocity * h;
  transform().SetPosition(position);
  if (walls && walls->activeInHierarchy())
    if (Wall* wall = walls->GetComponent<Wall>()) {
      // The wall returns a correction and leaves applying it to this code. Only one longer than
      // 0.00001 units counts as contact and costs 30% of the speed.
      Vector3 fix = wall->checkCollision(*this);
      position = position + fix;
      if (fix.SqrMagnitude() >= 1e-10f) velocity = velocity * 0.7f;
      transform().SetPosition(position);
    }
  if (Cirlces && Cirlces->activeInHierarchy())
    if (CircleCollision* circle = Cirlces->GetComponent<CircleCollision>())
      circle->checkCollision(*this);
  // Must stay last: the springs add to this before the next step, and starting from gravity rather
  // than zero keeps the weight in the sum.
  force = gravity;
}

void NodeScrypt::OnPointerDown(engine::PointerEventData& e) {
  if (e.button == engine::InputButton::Right) {
    changeAnchor();
    return;
  }
  if (e.button != engine::InputButton::Left) return;
  isMoved = true;
  force = {};
  Vector3 p = PointerWorld();
  position = {p.x, p.y, 0};
  transform().SetPosition(position);
}

void NodeScrypt::OnPointerUp(engine::PointerEventData& e) {
  if (e.button != engine::InputButton::Left) return;
  isMoved = false;
  // Drops the pull gathered during the drag, which would otherwise fling the node on release.
  force = {};
}

// ---- SpringScript --------------------------------------------------------------------

void SpringScript::Awake() {
  if (!line) line = GetComponent<engine::LineRenderer>();
}

void SpringScript::startPlay(float startSize, float newSpringStrength) {
  hasLines = true;
  // Both nodes must be placed by now. A startSize of 0.9 gives neighbours 0.5 apart a rest length
  // of 0.45, so the net begins under tension.
  if (node1 && node2)
    restingSize =
        Vector3::Distance(node1->transform().position(), node2->transform().position()) * startSize;
  springStrength = newSpringStrength;
}

void SpringScript::FixedUpdate() {
  if (Time::fixedTime() <= 1) return;
  ApplyForces();
}

void SpringScript::ApplyForces() {
  NodeScrypt* a = node1.get();
  NodeScrypt* b = node2.get();
  if (!a || !b) return;
  Vector3 d = a->position - b->position;
  float length = d.Magnitude();
  // d is not normalised, so the force also grows with the length, and coinciding nodes give zero
  // without a division. With strength 10, rest 0.45 and length 0.5, s is -0.5 and the pull is
  // 0.25.
  float s = -springStrength * (length - restingSize);
  // Damping: ends moving apart give a positive dot product and so a force drawing them together,
  // and the reverse when they close in.
  float c = Vector3::Dot(a->velocity - b->velocity, d) * (-springStrength / 100);
  Vector3 f = d * s + d * c;
  if (!a->isAnchor) a->applyForce(f);
  if (!b->isAnchor) b->applyForce(-f);
}

void SpringScript::LateUpdate() { DrawLine(); }

void SpringScript::DrawLine() {
  engine::LineRenderer* l = line.get();
  if (!l) return;
  if (!hasLines) {
    if (l->enabled()) l->SetEnabled(false);
    return;
  }
  NodeScrypt* a = node1.get();
  NodeScrypt* b = node2.get();
  if (!a || !b) return;
  if (!l->enabled()) l->SetEnabled(true);
  // The nodes' positions as their last step left them (kept with their transforms).
  Vector3 pa = a->position, pb = b->position;
  if (l->positionCount() != 2) l->SetPositionCount(2);
  l->SetPosition(0, pa);
  l->SetPosition(1, pb);
  Color c = Vector3::Distance(pa, pb) > restingSize ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
  l->SetColor(c);
}

// ---- ViewScript ----------------------------------------------------------------------

void ViewScript::Awake() {
  // Two triangles, then the same two wound the other way, so the quad shows from both sides.
  // Corners 0 and 1 are left and right in the lower row, 2 and 3 in the row above.
  tri = {0, 2, 1, 2, 3, 1, 1, 2, 0, 1, 3, 2};
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
  mesh_ = engine::Mesh::Make("NetQuad");
  filter->SetMesh(mesh_);
}

void ViewScript::addNodes(const std::array<NodeScrypt*, 4>& newNodes) {
  nodes.assign(newNodes.begin(), newNodes.end());
  UpdateMesh();
}

void ViewScript::setColor(float r, float b) {
  if (auto* renderer = GetComponent<engine::MeshRenderer>())
    renderer->material().SetColor(Color{r, 0.4f, b, 0.5f});
}

void ViewScript::LateUpdate() { UpdateMesh(); }

void ViewScript::UpdateMesh() {
  if (nodes.empty() || !mesh_) return;
  mesh_->vertices.resize(nodes.size());
  // A node that is gone leaves its corner at the last known place.
  for (size_t i = 0; i < nodes.size(); ++i)
    if (NodeScrypt* n = nodes[i].get()) mesh_->vertices[i] = n->position;
  if (mesh_->triangles.size() != tri.size()) mesh_->triangles.assign(tri.begin(), tri.end());
  mesh_->RecalculateBounds();
}

// ---- GameManager2 --------------------------------------------------------------------

int GameManager2::nodeCount() const {
  int n = 0;
  for (const auto& row : nodeMatrix) n += static_cast<int>(row.size());
  return n;
}

SpringScript& GameManager2::MakeSpring(int k, int i, int k2, int i2, bool diagonal) {
  engine::GameObject& go = engine::Instantiate(springPrefab);
  // A diagonal is named after its left neighbour's coordinates.
  int name_row = diagonal ? k : k2;
  int name_col = diagonal ? i - 1 : i2;
  go.SetName("spring: " + std::to_string(k) + " " + std::to_string(i) + " - " +
             std::to_string(name_row) + " " + std::to_string(name_col));
  auto* spring = go.GetComponent<SpringScript>();
  if (!spring) spring = &go.AddComponent<SpringScript>();
  spring->node1 = nodeMatrix[k][i];
  spring->node2 = nodeMatrix[k2][i2];
  spring->startPlay(springSize, springStrength);
  // springs holds the diagonals too; diagonalSprings is a second list for switching them, so
  // ClearNet destroys through springs alone.
  springs.push_back(spring);
  if (diagonal) {
    diagonalSprings.push_back(spring);
    if (!diagonalEnabled) go.SetActive(false);
  }
  return *spring;
}

void GameManager2::ClearNet() {
  for (auto& q : quads)
    if (q) engine::Object::Destroy(&q->gameObject());
  for (auto& s : springs)
    if (s) engine::Object::Destroy(&s->gameObject());
  for (auto& row : nodeMatrix)
    for (auto& n : row)
      if (n) engine::Object::Destroy(&n->gameObject());
  quads.clear();
  springs.clear();
  diagonalSprings.clear();
  nodeMatrix.clear();
}

void GameManager2::loadScene() {
  // A net already built is taken down first, so a second build never leaves
  // the old one behind.
  if (!nodeMatrix.empty()) ClearNet();
  if (x < 1 || y < 1) {
    engine::Log::Error("GameManager2: a net of " + std::to_string(x) + " x " + std::to_string(y) +
                       " nodes cannot be built; nothing was made");
    return;
  }
  if (!nodeObj || !springPrefab || !quadPrefab) {
    engine::Log::Error("GameManager2: the node, spring or quad template is missing");
    return;
  }
  // The full grid is filled before any spring is made, because one diagonal reaches down to row k
  // + 1.
  nodeMatrix.assign(static_cast<size_t>(y),
                    std::vector<engine::Ref<NodeScrypt>>(static_cast<size_t>(x)));
  for (int i = 0; i < y; ++i)
    for (int j = 0; j < x; ++j) {
      // Whole-number halves centre the grid: 20 by 10 gives x from -5 to 4.5 and y from 8.25 down
      // to 6.
      Vector3 p{(j - x / 2) * 0.5f, (y / 2 - i) * 0.25f + 7, 0};
      engine::GameObject& go = engine::Instantiate(nodeObj, p, engine::Quaternion{});
      go.SetName("Node" + std::to_string(i) + " " + std::to_string(j));
      auto* node = go.GetComponent<NodeScrypt>();
      if (!node) node = &go.AddComponent<NodeScrypt>();
      node->walls = wall;
      node->Cirlces = Circle;
      nodeMatrix[i][j] = node;
    }
  for (int k = 0; k < y; ++k)
    for (int i = 0; i < x; ++i) {
      // Each node links up, left and to both left diagonals, so no pair is joined twice; a 2 by 2
      // net gets six springs and one quad. Row 0 has nothing above it and is pinned instead.
      if (k > 0)
        MakeSpring(k, i, k - 1, i, false);
      else
        nodeMatrix[k][i]->isAnchor = true;
      if (i > 0) {
        MakeSpring(k, i, k, i - 1, false);
        if (k > 0) {
          MakeSpring(k, i, k - 1, i - 1, true);
          engine::GameObject& go = engine::Instantiate(quadPrefab, Vector3{}, engine::Quaternion{});
          auto* quad = go.GetComponent<ViewScript>();
          if (!quad) quad = &go.AddComponent<ViewScript>();
          quad->addNodes({nodeMatrix[k][i - 1].get(), nodeMatrix[k][i].get(),
                          nodeMatrix[k - 1][i - 1].get(), nodeMatrix[k - 1][i].get()});
          quad->setColor(static_cast<float>(i) / static_cast<float>(x),
                         static_cast<float>(k) / static_cast<float>(y));
          quads.push_back(quad);
        }
        if (k != y - 1) MakeSpring(k, i, k + 1, i - 1, true);
      }
    }
  for (auto& row : nodeMatrix)
    for (auto& n : row) n->beginSim();
  if (wall) wall->SetActive(false);
  if (Circle) Circle->SetActive(false);
}

void GameManager2::resetSim() {
  ClearNet();
  if (auto* ui = GetComponent<UIManager>())
    ui->updateSettings();
  else
    loadScene();
}

void GameManager2::enableDiagonal() {
  // The flag outlasts a rebuild, since MakeSpring checks it for new diagonals.
  diagonalEnabled = !diagonalEnabled;
  for (auto& s : diagonalSprings)
    if (s) s->gameObject().SetActive(diagonalEnabled);
}

void GameManager2::renderQuad(bool render) {
  for (auto& q : quads)
    if (q) q->gameObject().SetActive(render);
}

void GameManager2::renderNode(bool render) {
  for (auto& row : nodeMatrix)
    for (auto& n : row)
      if (n) {
        n->draw = render;
        n->drawNode();
      }
}

void GameManager2::renderSpring(bool render) {
  for (auto& s : springs)
    if (s) {
      s->hasLines = render;
      s->DrawLine();
    }
}

void GameManager2::changeGravity(bool render) {
  for (auto& row : nodeMatrix)
    for (auto& n : row)
      if (n) n->toggleGravity(render);
}

}  // namespace springnet

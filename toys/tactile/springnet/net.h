#pragma once
// The soft net of the mass-spring sandbox: a grid of point masses (NodeScrypt)
// joined by springs (SpringScript), with a coloured quad (ViewScript) between
// each four neighbours, built and reset by GameManager2.
//
// Every physics step each spring adds its force to its two nodes and each
// node integrates the force it gathered since its last step (explicit Euler
// with the speed and force limits), then answers the wall and the circle, and
// starts gathering again from its gravity. So the net moves the same for the
// same simulated time at any frame rate. Drawing (spring lines, quads)
// follows once a frame.
#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"

namespace springnet {

class Wall;
class CircleCollision;

// One point mass of the net.
class NodeScrypt : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
 public:
  engine::Vector3 position, velocity, acceleration, force;
  float mass = 1;  // taken as 1 when not above 0
  bool isAnchor = false;
  engine::Ref<engine::GameObject> walls;
  engine::Ref<engine::GameObject> Cirlces;
  engine::Ref<engine::Camera> camera;
  bool draw = true;
  bool isMoved = false;
  float maxSpeed = 100;
  float maxForce = 100000;
  engine::Vector3 gravity;
  // The node's sprite, coloured by its pin state.
  engine::Ref<engine::SpriteRenderer> sprite;

  void beginSim();
  void applyForce(engine::Vector3 newForce);
  void changeAnchor();
  void drawNode();
  void toggleGravity(bool change);
  // One physics step of `h` seconds.
  void Step(float h);

  void Start() override;
  void FixedUpdate() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  void ColourByPin();
  engine::Vector3 PointerWorld() const;
};

// One spring between two nodes.
class SpringScript : public engine::Behaviour {
 public:
  engine::Ref<NodeScrypt> node1, node2;
  float restingSize = 0;
  bool hasLines = true;
  float springStrength = 0;
  engine::Ref<engine::LineRenderer> line;

  void startPlay(float startSize, float newSpringStrength);
  // Adds the spring's force to its nodes (a pinned node takes none).
  void ApplyForces();
  // The line from node 1 to node 2, red while stretched, else green.
  void DrawLine();

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
};

// A coloured quad over four nodes: bottom-left, bottom-right, top-left, top-right.
class ViewScript : public engine::Behaviour {
 public:
  std::vector<engine::Ref<NodeScrypt>> nodes;
  std::array<int, 12> tri{};

  void addNodes(const std::array<NodeScrypt*, 4>& newNodes);
  void setColor(float r, float b);
  // Lays the mesh over the nodes (done every frame).
  void UpdateMesh();

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::MeshPtr mesh_;
};

// Builds the net from its settings and holds it; the global toggles.
class GameManager2 : public engine::Behaviour {
 public:
  engine::Prefab nodeObj, springPrefab, quadPrefab;
  std::vector<std::vector<engine::Ref<NodeScrypt>>> nodeMatrix;  // [row][column], row 0 on top
  std::vector<engine::Ref<SpringScript>> springs;
  std::vector<engine::Ref<SpringScript>> diagonalSprings;
  std::vector<engine::Ref<ViewScript>> quads;
  engine::Ref<engine::GameObject> wall, Circle;
  int x = 20, y = 10;
  float springSize = 0.9090909f;
  float springStrength = 10.5f;
  bool diagonalEnabled = true;

  void loadScene();
  void resetSim();
  void enableDiagonal();
  void renderQuad(bool render);
  void renderNode(bool render);
  void renderSpring(bool render);
  void changeGravity(bool render);

  int nodeCount() const;

 private:
  SpringScript& MakeSpring(int k, int i, int k2, int i2, bool diagonal);
  void ClearNet();
};

}  // namespace springnet

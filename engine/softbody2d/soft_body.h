#pragma once
// A 2D soft body: point masses on a closed edge outline plus internal masses,
// joined by springs and held to their rest shape by shape matching.
//
// Masses are indexed edge first (0 .. edgeMassCount()-1, in outline order),
// then internal ones. Each step the world moves the masses (gravity, forces),
// satisfies the springs and pulls every mass towards where the rest shape,
// fitted to the current masses, puts it; a mass's shape multiplier scales that
// pull (0 lets it move freely). Motion relative to the body's own rigid motion
// is damped, so wobbles settle while flights and spins carry on.
//
// A dynamic body's position and angle follow its masses. A kinematic body's
// position and angle are set by code: its masses are still simulated, but they
// are pulled towards the shape at that pose, and forces and gravity do not
// act on it. A static body (floors, walls) never moves by itself; its masses
// sit on its outline. Positions are world units, angles degrees
// (counter-clockwise).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

class SoftBody;
class SoftWorld;

struct PointMass {
  Vector2 position;
  Vector2 velocity;
  float mass = 1;
  // How strongly the mass is held to the body's shape: 0 lets it move freely,
  // 1 gives the body's shape stiffness, larger values hold it harder.
  float shapeMultiplier = 1;
  // Forces gathered for the coming step.
  Vector2 force;
};

struct SoftSpring {
  int massA = 0;
  int massB = 0;
  float restLength = 0;
  float stiffness = 0;  // force per unit of stretch; 0: no spring force
  float damping = 0;    // force per unit of closing speed (both for the masses as they are)
};

// A closed outline in local space, in either winding.
class ClosedShape {
 public:
  ClosedShape() = default;
  explicit ClosedShape(std::vector<Vector2> vertices);

  const std::vector<Vector2>& vertices() const { return vertices_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  Vector2 vertex(int index) const { return vertices_[static_cast<size_t>(index)]; }
  bool clockwise() const { return clockwise_; }
  bool Contains(Vector2 local_point) const;
  // The vertices placed at a pose (angle in degrees).
  std::vector<Vector2> Transformed(Vector2 position, float angle_degrees) const;

  // `count` points on a circle, the first on the +x axis.
  static ClosedShape Circle(float radius, int count, bool clockwise = false);
  // An axis-aligned box centred on the origin, counter-clockwise from bottom-left.
  static ClosedShape Box(Vector2 size);

 private:
  std::vector<Vector2> vertices_;
  bool clockwise_ = false;
};

// How a body moves: the tunables a body keeps and that code may change
// between steps. Stiffness and damping are per unit of point mass, so the
// masses change how forces move a body, not how it wobbles.
struct SoftBodyTuning {
  float shapeStiffness = 900;  // pull per unit of distance from the shape, times the multiplier
  // 0..1: how much of the shape's pull lets the whole body squash and
  // stretch (keeping its area) instead of holding its exact outline.
  float shapeSquash = 0.3f;
  // Per second: how fast motion relative to the body's rigid motion dies out.
  float wobbleDamping = 15;
  // Per second: how fast the body's speed along the normal of a still surface
  // it presses on dies out (a landing squashes instead of bouncing).
  float contactDamping = 5;
  float linearDrag = 0;  // per second, on all motion
  float gravityScale = 1;
  float friction = 0.5f;
  float restitution = 0;  // 0..1
  // Speed limit of the body, of its rim as it spins, and of each mass as it
  // wobbles about the body's motion (so no mass is ever faster than three
  // times this).
  float maxSpeed = 60;
  bool canSleep = true;
};

// Everything a body is built from. Indexes in `springs` count edge masses
// first, then internal ones.
struct SoftBodyDef : SoftBodyTuning {
  ClosedShape shape;
  std::vector<Vector2> internal;  // internal masses, local space
  std::vector<std::pair<int, int>> springs;
  bool edgeSprings = true;  // a spring between each pair of neighbours on the edge
  bool isStatic = false;
  bool kinematic = false;
  float pointMass = 1;          // the mass of each point
  float springStiffness = 150;  // per unit of stretch (and of point mass)
  float springDamping = 10;     // per unit of closing speed (and of point mass)

  // Adds springs from every internal mass to its `nearest` nearest edge masses
  // and to every other internal mass.
  void ConnectInternal(int nearest);

  // A static outline (floor, wall).
  static SoftBodyDef Static(ClosedShape shape);
};

struct SoftContact {
  SoftBody* bodyA = nullptr;
  SoftBody* bodyB = nullptr;
  int pointMassA = -1;  // the mass of body A that met body B
  int edgeMassB1 = -1;  // the edge of body B it met, from B1 to B2 (edge indexes)
  int edgeMassB2 = -1;
  Vector2 hitPoint;  // the point of that edge the mass is pushed back to
  Vector2 normal;    // unit, out of body B
  float penetration = 0;
  float edgeT = 0;  // where hitPoint lies on the edge: 0 at B1, 1 at B2
  // Set by a collision handler: this contact gets no response.
  bool ignore = false;
};

// The contacts of one collision pass that involve one body (as A or B).
class SoftContactList {
 public:
  class Iterator {
   public:
    using value_type = SoftContact;
    using difference_type = std::ptrdiff_t;
    explicit Iterator(SoftContact* const* p = nullptr) : p_(p) {}
    SoftContact& operator*() const { return **p_; }
    SoftContact* operator->() const { return *p_; }
    Iterator& operator++() {
      ++p_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++p_;
      return old;
    }
    bool operator==(const Iterator&) const = default;

   private:
    SoftContact* const* p_;
  };

  SoftContactList() = default;
  explicit SoftContactList(std::span<SoftContact* const> contacts) : contacts_(contacts) {}
  int size() const { return static_cast<int>(contacts_.size()); }
  bool empty() const { return contacts_.empty(); }
  SoftContact& operator[](int i) const { return *contacts_[static_cast<size_t>(i)]; }
  Iterator begin() const { return Iterator(contacts_.data()); }
  Iterator end() const { return Iterator(contacts_.data() + contacts_.size()); }

 private:
  std::span<SoftContact* const> contacts_;
};

class SoftBody {
 public:
  explicit SoftBody(const SoftBodyDef& def, Vector2 position = {}, float angle_degrees = 0);
  ~SoftBody();
  SoftBody(const SoftBody&) = delete;
  SoftBody& operator=(const SoftBody&) = delete;

  // Builds the body anew at its current pose (masses at rest, still).
  void Rebuild(const SoftBodyDef& def);

  bool isStatic() const { return static_; }
  bool kinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool awake() const { return awake_; }
  // Waking restarts the rest timer; putting to sleep stops every mass.
  void SetAwake(bool awake);

  // The pose of the body's local space. Setting either moves every mass with
  // it (keeping its shape and speeds) and wakes the body.
  Vector2 position() const { return position_; }
  void SetPosition(Vector2 position);
  float angle() const { return angle_; }
  void SetAngle(float degrees);
  Vector2 LocalToWorld(Vector2 local) const;
  Vector2 WorldToLocal(Vector2 world) const;

  // Mass-weighted averages of the masses.
  Vector2 centerOfMass() const;
  Vector2 velocity() const;
  float totalMass() const { return total_mass_; }

  // Forces act during the next step, then are cleared. Kinematic and static
  // bodies ignore them. A force on the body accelerates every mass alike; a
  // force at a point also turns the body about its centre of mass.
  void AddForce(Vector2 force);
  void AddForceAtPoint(Vector2 force, Vector2 world_point);
  void AddForceAtLocalPoint(Vector2 force, Vector2 local_point);

  // Masses. An index out of range is a logged error and gives a spare mass
  // that belongs to no body.
  int pointMassCount() const { return static_cast<int>(masses_.size()); }
  int edgeMassCount() const { return edge_count_; }
  int internalMassCount() const { return pointMassCount() - edge_count_; }
  PointMass& pointMass(int index);
  const PointMass& pointMass(int index) const;
  PointMass& edgeMass(int index);
  std::span<PointMass> pointMasses() { return masses_; }
  std::span<const PointMass> pointMasses() const { return masses_; }
  // The edge mass nearest to a world point (the lowest index on ties); -1
  // when the body has no edge.
  int ClosestEdgeMass(Vector2 world_point) const;
  // Whether a world point lies inside the outline through the edge masses.
  bool ContainsPoint(Vector2 world_point) const;

  int springCount() const { return static_cast<int>(springs_.size()); }
  const SoftSpring& spring(int index) const { return springs_[static_cast<size_t>(index)]; }
  std::span<const SoftSpring> springs() const { return springs_; }
  // Sets the stiffness and damping of every spring, per unit of point mass
  // as in SoftBodyDef.
  void SetSpringConstants(float stiffness, float damping);

  // The rest outline in local space and the rest place of every mass.
  const ClosedShape& baseShape() const { return shape_; }
  bool clockwise() const { return shape_.clockwise(); }
  Vector2 restPosition(int index) const { return rest_[static_cast<size_t>(index)]; }

  // Tunables; changes act from the next step.
  SoftBodyTuning settings;

  // Raised during a step, once for each collision pass that found contacts
  // with this body, before they are answered: a handler may set their ignore
  // flags. Handlers must not add or remove bodies or change masses' count.
  Event<SoftContactList&> collision;

  // Energy for diagnostics: motion, and what the springs and the shape store.
  float KineticEnergy() const;
  float ElasticEnergy() const;

  // Bumped by Rebuild, so views of the masses know to rebuild themselves.
  uint64_t revision() const { return revision_; }
  SoftWorld* world() const { return world_; }

 private:
  friend class SoftWorld;
  struct Fit {
    Vector2 center;      // centre of the weights
    Vector2 restCenter;  // same weights over the rest places
    float angle = 0;     // degrees
  };
  void Build(const SoftBodyDef& def);
  void OrderSprings();
  // Calls fn(spring, scratch, mass a, mass b, inverse mass a, inverse mass b)
  // for every spring in solving order.
  template <typename Fn>
  void ForEachSpringInOrder(Fn fn);
  void PlaceStaticMasses();
  void UpdateBounds(bool swept);
  bool Active() const { return !static_ && awake_ && !masses_.empty(); }
  // The best rotation of the rest places onto the masses, with weights.
  Fit FitShape(const std::vector<float>& weights) const;
  void UpdatePoseFromMasses();
  void WakeByContact();

  // Step parts (called by the world).
  void Predict(float h, Vector2 gravity);
  void SolveSprings();
  void SolveShape(float h);
  void DeriveVelocities(float h);
  void DampVelocities(float h);
  // Clears forces, updates the pose; returns whether the body fell asleep.
  bool EndStep(float dt, float sleep_speed, float sleep_time);

  ClosedShape shape_;
  std::vector<Vector2> rest_;  // every mass, local
  std::vector<PointMass> masses_;
  std::vector<SoftSpring> springs_;
  int edge_count_ = 0;
  bool static_ = false;
  bool kinematic_ = false;
  bool awake_ = true;
  bool moving_ = false;  // taking part in the world's current substep
  float sleep_timer_ = 0;
  Vector2 position_;
  float angle_ = 0;
  float total_mass_ = 0;
  Vector2 rest_mass_center_;  // mass-weighted centre of the rest places
  uint64_t revision_ = 0;

  // Step scratch.
  std::vector<Vector2> previous_;       // positions at the start of the substep
  std::vector<Vector2> predicted_vel_;  // velocities before the constraints
  std::vector<float> inverse_mass_;
  struct SpringScratch {
    float lambda = 0;       // the spring's multiplier in the substep
    float weight = 0;       // sum of the inverse masses
    float compliance = -1;  // 1 / (stiffness h^2); negative: no spring force
    float damping = 0;      // share of the closing speed taken per substep
  };
  std::vector<SpringScratch> spring_scratch_;
  std::vector<int> solve_order_;               // spring indexes in solving order
  std::vector<float> weights_;                 // shape-matching weights of the substep
  std::vector<float> shares_;                  // shape-matching step fractions
  Vector2 bounds_min_, bounds_max_;            // of positions (and their path)
  std::vector<SoftContact> resting_contacts_;  // reported again while asleep

  SoftWorld* world_ = nullptr;
};

}  // namespace engine

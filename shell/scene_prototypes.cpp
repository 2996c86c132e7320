/*
 * Moves and changes a few scene objects in response to per-frame updates and physics contacts.
 * cubechase turns a held mouse button into a floor point by raycast and hands it to the
 * NavigationAgent on its own object, whose Update does the walking. The door and the fridge share
 * one entry test and keep no counter: whichever mesh object is active is their state, and an
 * accepted entry reads it to choose the next step. The missile steers in FixedUpdate until a
 * collision sets _blasted, which makes later steps return early.
 */
#include "shell/scene_prototypes.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"

namespace shell {

using engine::GameObject;
using engine::Log;
using engine::Vector2;
using engine::Vector3;

// ---- NavigationAgent ---------------------------------------------------------

void NavigationAgent::SetDestination(Vector3 destination) {
  // isStopped is left alone, so a stopped agent accepts a new destination but stays put until the
  // flag is cleared.
  destination_ = destination;
  has_path_ = true;
}

// Reads 0 as soon as Update drops the path, although the object may then still stand
// stoppingDistance away from the point.
float NavigationAgent::remainingDistance() const {
  if (!has_path_) return 0;
  Vector3 p = transform().position();
  Vector2 d{destination_.x - p.x, destination_.z - p.z};
  return d.Magnitude();
}

void NavigationAgent::Update() {
  if (!has_path_ || isStopped) return;
  Vector3 p = transform().position();
  // The y of these Vector2 values holds world z, which is why next.y is written back as z below
  // while the height p.y passes through unchanged.
  Vector2 here{p.x, p.z};
  Vector2 there{destination_.x, destination_.z};
  float left = Vector2::Distance(here, there);
  if (left <= stoppingDistance) {
    has_path_ = false;
    return;
  }
  // The check above leaves left greater than stoppingDistance, so the move is never negative. With
  // stoppingDistance 1, left 1.2 and step 0.5, the smaller value 0.2 is used and the object lands
  // on the edge.
  float step = speed * engine::Time::deltaTime();
  // Never walk into the stopping circle further than its edge.
  Vector2 next = Vector2::MoveTowards(here, there, std::min(step, left - stoppingDistance));
  transform().SetPosition(Vector3{next.x, p.y, next.y});
  // Rounding can leave the object a hair outside the edge; the small tolerance still counts that
  // as arrived.
  if (Vector2::Distance(next, there) <= stoppingDistance + 1e-5f) has_path_ = false;
}

// ---- cubechase ---------------------------------------------------------------

void cubechase::Start() { agent = GetComponent<NavigationAgent>(); }

void cubechase::Update() {
  // New grass appears only when no object with the tag is found, so the prefabs must carry the
  // "grass" tag themselves or one would be added on every update.
  if (!grassprefab.empty() && !GameObject::FindWithTag("grass")) {
    // The size is the upper bound and must be left out of the draw: three prefabs give indices 0
    // to 2.
    const engine::Prefab& pick =
        grassprefab[engine::Random::Range(0, static_cast<int>(grassprefab.size()))];
    gameObject().engine().Instantiate(pick, vec, engine::Quaternion::Identity());
  }
  NavigationAgent* a = agent.get();
  if (!a) return;
  // Runs on every update while the button is held, so the destination follows the pointer. A ray
  // that hits nothing within 100 units leaves the previous destination in place.
  if (engine::Input::GetMouseButton(0)) {
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(ray, hit, 100)) a->SetDestination(hit.point);
    }
  }
  // Release is handled before press, so if both fall in the same frame the press wins and the
  // agent keeps walking.
  if (engine::Input::GetMouseButtonUp(0)) a->isStopped = true;
  if (engine::Input::GetMouseButtonDown(0)) {
    a->isStopped = false;
    a->SetEnabled(true);
  }
}

// Destroying the eaten piece is also what lets Update place the next one, once the tag search
// comes up empty.
void cubechase::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("grass")) return;
  if (audiosource) audiosource->Play();
  if (ps) ps->Play();
  engine::Object::Destroy(&other.gameObject());
}

void cubechase::offpr() {
  if (ps) ps->Stop();
}

// ---- DoorScript and FridgeController -----------------------------------------

bool IsPlayerMesh(const engine::Collider& other) {
  // The box is looked up on the object that owns the collider, so any collider of that object
  // passes as long as its box is enabled.
  const GameObject& go = other.gameObject();
  if (!go.CompareTag("Player") || go.name() != "Mesh") return false;
  const auto* box = go.GetComponent<engine::BoxCollider>();
  return box && box->enabled();
}

namespace {

// An unset reference counts as not shown, so the door and fridge skip that look instead of
// failing.
bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
void Show(const engine::Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void DoorScript::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerMesh(other)) return;
  // The else-if chain limits an entry to one step. Separate ifs would see Mesh2 just switched on
  // and run straight through to Mesh3.
  if (Shown(Mesh1)) {
    Show(Mesh1, false);
    Show(Mesh2, true);
  } else if (Shown(Mesh2)) {
    // The handle breaks loose and falls.
    if (engine::Transform* handle = transform().Find("Handle")) {
      // The handle gets a collider as well as a body, so that it can land on things as it falls.
      // If it is missing, the look still changes below.
      handle->gameObject().AddComponent<engine::BoxCollider>();
      handle->gameObject().AddComponent<engine::Rigidbody>();
    } else {
      Log::Errorf("DoorScript on '", name(), "': no child 'Handle' to break loose");
    }
    Show(Mesh2, false);
    Show(Mesh3, true);
  }
}

void FridgeController::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerMesh(other)) return;
  if (Shown(Mesh1)) {
    Show(Mesh1, false);
    Show(Mesh2, true);
  } else if (Shown(Mesh2)) {
    Show(Mesh2, false);
    Show(Mesh3, true);
  } else if (Shown(Mesh3)) {
    // Each later visit knocks one more door loose: the bottom one, then the top.
    for (const char* part : {"BDoor", "TDoor"}) {
      engine::Transform* door = Mesh3->transform().Find(part);
      if (!door) {
        Log::Errorf("FridgeController on '", name(), "': no door part '", part, "'");
        return;
      }
      // A Rigidbody marks a door as already loose. The first visit on Mesh3 finds none on BDoor
      // and adds it, the second passes BDoor and frees TDoor, and later ones do nothing.
      if (!door->gameObject().GetComponent<engine::Rigidbody>()) {
        door->gameObject().AddComponent<engine::Rigidbody>();
        return;
      }
    }
  }
}

// ---- HomingMissile -----------------------------------------------------------

void HomingMissile::Start() {
  GameObject* player = GameObject::FindWithTag("Player");
  Target = player ? &player->transform() : nullptr;
  // Replaces whatever speed the scene or the field default gave.
  Speed = engine::Random::Range(3.f, 4.f);
  rb = GetComponent<engine::Rigidbody2D>();
  _blasted = false;
}

void HomingMissile::FixedUpdate() {
  engine::Rigidbody2D* body = rb.get();
  if (_blasted || !body) return;
  Vector3 up = transform().up();
  if (engine::Transform* target = Target.get()) {
    // Aims a little below and left of the target, a different spot each step.
    float r1 = engine::Random::Range(0.1f, 0.2f);
    float r2 = engine::Random::Range(0.1f, 0.2f);
    Vector3 tp = target->position();
    Vector2 aim{tp.x - r1, tp.y - r2};
    Vector2 d = (aim - body->position()).Normalized();
    // This is the cross product of up and the aim direction, the sine of the angle between them.
    // With up (0, 1) and the aim at (1, 0) it gives -1, so -200 at the default RotateSpeed, a
    // clockwise turn; aimed straight ahead it gives 0.
    body->SetAngularVelocity((d.y * up.x - d.x * up.y) * RotateSpeed);
  }
  // Velocity follows the current up direction whether or not there is a target, so without one the
  // missile simply flies on.
  body->SetVelocity(Vector2{up.x, up.y} * Speed);
}

void HomingMissile::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // Set first so that FixedUpdate stops driving the body while the object waits out its delayed
  // destruction; child 0 is shown and child 1 hidden for that time.
  _blasted = true;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(nullptr);
  engine::Transform& t = transform();
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(true);
  if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(false);
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  engine::Object::Destroy(&gameObject(), 2);
  if (collision.gameObject && collision.gameObject->CompareTag("Player")) {
    if (auto* sprite = collision.gameObject->GetComponent<engine::SpriteRenderer>())
      sprite->SetSprite(nullptr);
  }
}

}  // namespace shell

/*
 * Keeps a tube's stack of liquid layers and animates the tube. Init fills the stack and records
 * the resting and lifted points, so it must run with the tube in place, before a lift or pour.
 * Lifts go through MoveTo, which keeps its flight in _moveRoutine; a pour is one long routine
 * whose flights stop that one first, so the two don't fight over the position. Layer values turn
 * fractional while liquid flows and are rounded to whole units afterwards. TakeLiquid and
 * PutLiquid change the same stack without animation.
 */
#include "games/sorting/colorsort/holder_color_sort.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace GameColorSort {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The caller's rounding mode is put
// back afterwards.
float RoundHalfToEven(float v) {
  // std::nearbyint rounds in the current mode; the default is to nearest,
  // ties to even. Set it explicitly in case someone changed it.
  int mode = std::fegetround();
  if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  float r = std::nearbyint(v);
  if (mode != FE_TONEAREST) std::fesetround(mode);
  return r;
}

void HolderColorSort::Init(const std::vector<LiquidData>& datas) {
  if (Initialized) return;
  // The first entry becomes the bottom layer, as AddLiquid stacks on what is already there.
  for (const LiquidData& d : datas) AddLiquid(d.groupId, d.value);
  Vector3 p = transform().position();
  PendingPoint = Vector2{p.x, p.y} + Vector2{0, 0.5f};
  OriginalPoint = p;
  Initialized = true;
}

void HolderColorSort::AddLiquid(int groupId, float value) {
  // Taken before the new layer joins _liquids, otherwise its own size would raise its base.
  Vector2 top = GetTopPoint();
  if (!_liquidPrefab) {
    engine::Log::Errorf("HolderColorSort '", gameObject().name(), "': no layer template");
    return;
  }
  engine::GameObject& go =
      engine::Instantiate(_liquidPrefab, _content ? _content.get() : &transform());
  auto* liquid = go.GetComponent<LiquidColorSort>();
  if (!liquid) {
    engine::Log::Errorf("HolderColorSort '", gameObject().name(),
                        "': the layer template has no LiquidColorSort");
    engine::Object::Destroy(&go);
    return;
  }
  liquid->SetIsBottomLiquid(_liquids.empty());
  liquid->SetGroupId(groupId);
  go.transform().SetPosition({top.x, top.y, 0});
  liquid->SetValue(value);
  _liquids.emplace_back(liquid);
  // New layers take the tube's current drawing layer.
  if (_isFront) SetIsFront(true);
}

float HolderColorSort::PourAmount(const HolderColorSort& target) const {
  LiquidColorSort* top = TopLiquid();
  if (!top) return 0;
  // A top layer of 2 poured into a tube holding 3 of 4 moves 1. The outer max keeps an overfull
  // target from giving a negative amount. Groups are not compared here.
  return std::max(
      0.f, std::min(top->Value(), static_cast<float>(target._maxValue) - target.CurrentTotal()));
}

void HolderColorSort::TakeLiquid(float amount) {
  LiquidColorSort* top = TopLiquid();
  if (!top) return;
  // Taking 1 from 3 leaves 2 and the layer stays; taking 1 from 1 leaves 0 and the layer goes.
  float left = RoundHalfToEven(top->Value() - amount);
  if (left > 0.05f) {
    top->SetValue(left);
    return;
  }
  // The entry leaves the list before its object is destroyed, so TopLiquid and CurrentTotal stop
  // counting it; empty refs go in the same pass.
  std::erase_if(_liquids,
                [top](const engine::Ref<LiquidColorSort>& l) { return !l || l.get() == top; });
  engine::Object::Destroy(&top->gameObject());
}

void HolderColorSort::PutLiquid(int groupId, float amount) {
  LiquidColorSort* top = TopLiquid();
  if (top && top->GroupId() == groupId)
    top->SetValue(RoundHalfToEven(top->Value() + amount));
  else
    AddLiquid(groupId, amount);
  PlayClipIfCan(_putClip, kClipVolume);
}

Vector2 HolderColorSort::GetTopPoint() const {
  float height = 0;
  for (const auto& l : _liquids)
    if (l) height += l->Size();
  // Sizes totalling 2 put the next base at local y 1.88. TransformPoint makes the result follow a
  // moved or tilted tube.
  Vector3 p = transform().TransformPoint({0, 0.94f * height, 0});
  return {p.x, p.y};
}

void HolderColorSort::StartPending() {
  if (IsPending) {
    engine::Log::Errorf("HolderColorSort '", gameObject().name(),
                        "': StartPending on a tube that is already lifted (invalid operation)");
    return;
  }
  IsPending = true;
  SetIsFront(true);
  MoveTo(PendingPoint, kLiftSpeed);
  PlayClipIfCan(_popClip, kClipVolume);
}

void HolderColorSort::ClearPending() {
  IsPending = false;
  SetIsFront(false);
  MoveTo({OriginalPoint.x, OriginalPoint.y}, kLiftSpeed);
  PlayClipIfCan(_putClip, kClipVolume);
}

void HolderColorSort::SetIsFront(bool front) {
  _isFront = front;
  const char* layer = front ? "Front" : "Default";
  for (engine::SpriteRenderer* r :
       gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (r != _liquidLine.get()) r->SetSortingLayerName(layer);
}

void HolderColorSort::StopMoveIfAlready() {
  if (_moveRoutine) StopRoutine(_moveRoutine);
  _moveRoutine = {};
}

void HolderColorSort::MoveTo(Vector2 point, float speed, std::function<void()> completed) {
  // The old flight must stop before the new one starts, or both would keep setting the position.
  StopMoveIfAlready();
  _moveRoutine = StartRoutine(SimpleRoutineColorSort::RoutineEnumerator(
      MoveToEnumerator(point, speed), std::move(completed)));
}

engine::Routine HolderColorSort::MoveToEnumerator(Vector2 point, float speed) {
  // Reading the start here lets a replacing flight continue from where the tube is. At speed 5, n
  // goes from 0 to 1 in 0.2 s.
  Vector3 start = transform().position();
  // Routines are made in their own statement before they are awaited: the
  // compiler mishandles temporaries with destructors inside a co_await.
  engine::Routine move = SimpleRoutineColorSort::MoveTowardsEnumerator(
      0.f, 1.f,
      [this, start, point](float n) {
        transform().SetPosition({start.x + (point.x - start.x) * n,
                                 start.y + (point.y - start.y) * n, start.z + (0 - start.z) * n});
      },
      {}, speed);
  co_await std::move(move);
}

engine::Routine HolderColorSort::FlyTo(Vector3 point) {
  StopMoveIfAlready();
  float d = Vector3::Distance(transform().position(), point);
  // Distance 1 gives speed 5, so 0.2 s; distance 5 gives 1, raised to 3, so a flight takes about a
  // third of a second at most. Distance 0 skips the division and ends at once.
  float speed = d > 0 ? std::max(GetSpeedForDistance(d), 3.f) : 1e9f;
  engine::Routine move = MoveToEnumerator({point.x, point.y}, speed);
  co_await std::move(move);
}

engine::Routine HolderColorSort::MoveNearToHolderForTransfer(HolderColorSort* target) {
  // The tube stays on the side it comes from; with equal x it goes to the left.
  float side = transform().position().x > target->transform().position().x ? 1.f : -1.f;
  Vector3 near = target->transform().TransformPoint(
      {side * std::fabs(_transferNearOffset.x), _transferNearOffset.y, 0});
  engine::Routine fly = FlyTo(near);
  co_await std::move(fly);
}

engine::Routine HolderColorSort::ReturnToOriginalPoint() {
  engine::Routine fly = FlyTo(OriginalPoint);
  co_await std::move(fly);
}

engine::Routine HolderColorSort::Blend(Vector3 fromPos, Quaternion fromRot, Vector3 toPos,
                                       Quaternion toRot) {
  engine::Routine blend = SimpleRoutineColorSort::MoveTowardsEnumerator(
      0.f, 1.f,
      [this, fromPos, fromRot, toPos, toRot](float n) {
        n = engine::mathf::Clamp01(n);
        transform().SetPosition(Vector3::Lerp(fromPos, toPos, n));
        transform().SetRotation(Quaternion::Lerp(fromRot, toRot, n));
      },
      {}, kTiltSpeed);
  co_await std::move(blend);
}

engine::Routine HolderColorSort::MoveAndTransferLiquid(HolderColorSort* target,
                                                       std::function<void()> completed) {
  // Lets the routine end after a wait if the target has been destroyed, before the raw pointer is
  // used again.
  engine::Ref<HolderColorSort> to(target);
  IsPending = false;
  const Vector3 deliverTop = target->transform().TransformPoint({0, 5, 0});

  engine::Routine approach = MoveNearToHolderForTransfer(target);
  co_await std::move(approach);
  if (!to) co_return;

  // Tilt until the lip toward the target stands on the deliver top.
  const bool targetOnRight = target->transform().position().x > transform().position().x;
  engine::Transform* lip =
      targetOnRight ? _rightSideDeliverPoint.get() : _leftSideDeliverPoint.get();
  // A negative angle turns clockwise, toward a target on the right, and goes with the right lip.
  const float angle = targetOnRight ? -kDeliverAngle : kDeliverAngle;
  const Vector3 startPos = transform().position();
  const Quaternion startRot = transform().rotation();
  const Quaternion pourRot = Quaternion::Euler(0, 0, angle);
  const Vector3 lipPos = lip ? lip->position() : startPos;
  // Turning about the pivot swings the lip away, so the pivot moves to compensate: pourPos plus
  // the turned pivot-to-lip offset equals deliverTop. This relies on the tube starting upright.
  const Vector3 pourPos = deliverTop + pourRot * (startPos - lipPos);
  engine::Routine tilt = Blend(startPos, startRot, pourPos, pourRot);
  co_await std::move(tilt);
  if (!to) co_return;

  engine::Ref<LiquidColorSort> poured(TopLiquid());
  if (poured) {
    // Pour as much of the top layer as the target can take.
    const float amount = PourAmount(*target);
    // An empty target needs a layer that can grow, so it gets one of value 0. Otherwise its
    // present top layer grows whatever its group, so the caller must have matched the groups.
    if (target->Liquids().empty()) target->AddLiquid(poured->GroupId(), 0);
    engine::Ref<LiquidColorSort> into(target->TopLiquid());

    if (_liquidLine) {
      engine::Transform& line = _liquidLine->transform();
      Vector3 lipNow = lip ? lip->position() : transform().position();
      line.SetPosition({lipNow.x, lipNow.y, line.position().z});
      line.SetRotation(Quaternion::Identity());
      Vector3 s = line.localScale();
      // With the pivot at the top, the height difference becomes the stream's length scale: a lip
      // at y 6 over a target at y 1 gives 5.
      line.SetLocalScale({s.x, lipNow.y - target->transform().position().y, s.z});
      if (poured->Renderer()) _liquidLine->color = poured->Renderer()->color;
      _liquidLine->gameObject().SetActive(true);
    }
    if (_audio && _liquidTransferClip) {
      _audio->SetClip(_liquidTransferClip);
      // Larger pours are louder: 1 unit plays at 0.2 and 4 units at 0.8.
      _audio->SetVolume(amount / 5.f);
      _audio->Play();
    }

    // Each step is computed from these fixed starts, so errors don't add up: pouring 2 from 3 into
    // 1 shows 2 and 2 at n = 0.5.
    const float pouredStart = poured->Value();
    const float intoStart = into ? into->Value() : 0.f;
    engine::Routine flow = SimpleRoutineColorSort::MoveTowardsEnumerator(
        0.f, 1.f,
        [poured, into, pouredStart, intoStart, amount](float n) {
          n = engine::mathf::Clamp01(n);
          if (poured) poured->SetValue(pouredStart - amount * n);
          if (into) into->SetValue(intoStart + amount * n);
        },
        {}, kTiltSpeed);
    co_await std::move(flow);
    if (!to) co_return;

    // Settle on whole units; a layer poured away is removed.
    if (poured) {
      if (poured->Value() <= 0.05f) {
        std::erase_if(_liquids, [&](const engine::Ref<LiquidColorSort>& l) {
          return !l || l.get() == poured.get();
        });
        engine::Object::Destroy(&poured->gameObject());
      } else {
        poured->SetValue(RoundHalfToEven(poured->Value()));
      }
    }
    if (_audio) _audio->Stop();
    if (_liquidLine) _liquidLine->gameObject().SetActive(false);
    if (into) into->SetValue(RoundHalfToEven(into->Value()));
  }
  // Runs after both layers have settled, so the callback sees final values; it also runs when
  // there was nothing to pour.
  if (completed) completed();

  engine::Routine untilt = Blend(pourPos, pourRot, startPos, startRot);
  co_await std::move(untilt);
  engine::Routine home = ReturnToOriginalPoint();
  co_await std::move(home);
  // Left until the tube has landed, so it stays in front of the others on the way home.
  SetIsFront(false);
}

void HolderColorSort::PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const {
  if (!clip || !AudioManagerColorSort::IsSoundEnable()) return;
  engine::Camera* cam = engine::Camera::main();
  engine::AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : Vector3{}, volume);
}

LiquidColorSort* HolderColorSort::TopLiquid() const {
  // Searched from the top down, passing over refs whose layer has been destroyed.
  for (auto it = _liquids.rbegin(); it != _liquids.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

float HolderColorSort::CurrentTotal() const {
  float total = 0;
  for (const auto& l : _liquids)
    if (l) total += l->Value();
  return total;
}

// Rounding lets a fractional total such as 3.98 count as 4.
bool HolderColorSort::IsFull() const { return RoundHalfToEven(CurrentTotal()) >= _maxValue; }

}  // namespace GameColorSort
